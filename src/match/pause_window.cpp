/*
 * Plays the countdown that leads out of the pause as one sequence: the panel slides out, three
 * numbers follow, the background fades in and the window switches itself off. awake attaches these
 * steps and start checks the parts they use without testing them.
 */
#include "match/pause_window.h"

#include "audio/sound_player.h"
#include "core/require.h"
#include "frontend/button_window.h"
#include "frontend/fader.h"
#include "frontend/slide_in.h"
#include "platform/game_object.h"
#include "platform/text.h"

Pause_window::Pause_window() {
    animation.unscaled = true;
    start_on_enable = false;
}

void Pause_window::awake() {
    animation.unscaled = true;
    animation.start_callback = [this] { window->slide_in->do_slide_out(); };
    animation.next_keyframe({}, [this] {
        show_number(0);
        // Played with the first number only; the next two do not restart it.
        clock->play();
    });
    animation.next_keyframe({}, [this] { show_number(1); });
    animation.next_keyframe({}, [this] { show_number(2); });
    animation.next_keyframe({}, [this] { fader->fade_in_background(); });
    animation.next_keyframe({}, [this] { game_object().set_active(false); });
}

// The index is not checked and must be 0 to 2, where 0 shows "3".
void Pause_window::show_number(int index) {
    countdown->game_object().set_active(true);
    const std::string_view number = numbers[static_cast<std::size_t>(index)];
    countdown->text.assign(number.data(), number.size());
}

void Pause_window::start() {
    require(fader, "Pause_window::fader");
    require(window, "Pause_window::window");
    require(window->slide_in, "Pause_window::window->slide_in");
    require(countdown, "Pause_window::countdown");
    require(clock, "Pause_window::clock");
}
