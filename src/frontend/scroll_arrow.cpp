/*
 * Swings the arrow's x along a sine wave while a button's press and release switch the swing off
 * and on. The keyframe callback reads stop, which update sets on a press and clears when
 * pause_timer runs out.
 */
#include "frontend/scroll_arrow.h"

#include "audio/sound_player.h"
#include "core/curves.h"
#include "frontend/button_state.h"
#include "platform/audio_source.h"
#include "platform/transform.h"

void Scroll_arrow::awake() {
    if (image) start = image->rect.anchored_position.x;
    pause_timer.stop();
    animation.next_keyframe([this](float t) {
        if (!image) return;
        const float side = start >= 0.0f ? 1.0f : -1.0f;
        image->rect.anchored_position.x = start + Curves::sine_wave(stop ? 0.0f : t) * value * side;
    });
}

void Scroll_arrow::update() {
    if (!button) return;
    if (button->down) {
        stop = true;
        pause_timer.stop();
        if (audio && audio->audio) audio->audio->play();
    }
    if (button->click && audio) audio->queue_second();
    if (pause_timer.elapsed_this_frame()) stop = false;
    const bool pausing = pause_timer.start_time >= 0 && !pause_timer.elapsed();
    // Runs after the elapsed check has cleared stop, so a finished pause is not started over.
    if (!button->is_down && !pausing && stop) pause_timer.start(pause_time);
    if (image) image->set_local_scale(glm::vec3(button->is_down ? down_scale : 1.0f));
}
