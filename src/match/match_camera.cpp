/*
 * Covers freeze requests, pausing, the stretching of moving sprites and the camera. Pausing stops
 * the timers, the time scale and input together, and undo_pause reverses the same set. The camera
 * eases towards a target stored in the match, and hits add a one-frame push to it through
 * screen_shake.
 */
#include <glm/geometric.hpp>

#include "ball/ball.h"
#include "ball/ball_settings.h"
#include "core/global_settings.h"
#include "core/freeze_data.h"
#include "core/transforms.h"
#include "core/timers.h"
#include "frontend/button_state.h"
#include "frontend/button_window.h"
#include "frontend/fader.h"
#include "match/match.h"
#include "player/bob.h"
#include "player/character.h"
#include "player/player_input.h"
#include "match/pause_window.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"
#include "platform/time.h"
#include "progression/records.h"

void Match::start_freeze() {
    freeze_data.request(tuning.freeze_frames);
}

void Match::do_pause() {
    if (Timers::instance) Timers::instance->frozen = true;
    platform::Time::time_scale = 0.0f;
    paused = true;
    input->disabled = true;
    pause->game_object().set_active(false);
}

void Match::undo_pause() {
    paused = false;
    platform::Time::time_scale = 1.0f;
    if (Timers::instance) Timers::instance->frozen = false;
    input->disabled = false;
    pause->game_object().set_active(true);
}

void Match::start_pause_window() {
    // The pause button's visibility doubles as the permission to pause: wherever a sequence hides
    // it, this call does nothing.
    if (paused || !pause->game_object().active_in_hierarchy()) return;
    do_pause();
    pause_window->game_object().set_active(true);
    pause_window->window->game_object().set_active(true);
    pause_window->countdown->game_object().set_active(false);
    fader->fade_out_background();
}

// Centres the sprite between its last and current positions and lengthens it by the distance
// covered. Moving from (0, 0) to (0, 2) with base size (1, 1) puts it at (0, 1) with size (1, 3).
// With iron set it stays at position in its base size.
void Match::motion_blur(platform::Sprite_renderer& renderer, glm::vec2 position,
                        glm::vec2& last_position, glm::vec2 base_size) {
    const glm::vec2 d = position - last_position;
    const bool iron = ball->settings && ball->settings->iron;
    platform::Transform& t = renderer.transform();
    const glm::vec2 place = iron ? position : last_position + d * 0.5f;
    t.set_position({place.x, place.y, 0.0f});
    // Normalizing a zero vector gives no valid direction, so a sprite that has not moved keeps its
    // last one.
    if (last_position != position) Transforms::set_sprite_direction(t, glm::normalize(d));
    renderer.size = iron ? base_size : glm::vec2(base_size.x, glm::length(d) + base_size.y);
    last_position = position;
}

void Match::update_camera() {
    target_camera_position = camera_start_position;
    // On mobile, or without global settings, the target stays at the start position. Otherwise it
    // moves by a share of the figure's offset: 4 units away with a factor of 0.1 shifts it 0.4.
    // Depth is unchanged.
    if (Global_settings::instance && !Global_settings::instance->is_mobile) {
        const glm::vec3 middle = bob->character->middle->position();
        target_camera_position =
            camera_start_position + glm::vec3(middle.x - camera_start_position.x,
                                              middle.y - camera_start_position.y, 0.0f) *
                                        tuning.camera_follow_factor;
    }
    platform::Transform& t = camera->transform();
    // The upper limit keeps a long frame from overshooting: a product of 1.5 becomes 1 and lands
    // exactly on the target.
    const float fraction = glm::clamp(tuning.camera_lerp * platform::Time::delta_time, 0.0f, 1.0f);
    glm::vec3 position = t.position();
    position += (target_camera_position - position) * fraction;
    if (screen_shake != glm::vec2(0.0f)) {
        // The player may switch the shake off; the hit's push is dropped all the same.
        if (Records::screen_shake.value > 0)
            position += glm::vec3(screen_shake.x, screen_shake.y, 0.0f);
        // Cleared so that one hit pushes once; the easing of later frames brings the camera back.
        screen_shake = glm::vec2(0.0f);
    }
    t.set_position(position);
}
