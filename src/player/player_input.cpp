#include "player/player_input.h"

#include <cmath>
#include <vector>

#include "core/global_settings.h"
#include "core/require.h"
#include "core/timers.h"
#include "core/vectors.h"
#include "match/match.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/math.h"
#include "player/touch_feed.h"

namespace {

constexpr glm::vec2 zero{0.0f, 0.0f};

bool is_zero(glm::vec2 v) {
    return v.x == 0.0f && v.y == 0.0f;
}

bool touch_mode() {
    return !Global_settings::instance || Global_settings::instance->is_mobile;
}

}  // namespace

void Player_input::do_update(glm::vec2 /*bob_position*/) {
    Stick_data& s = stick_data;
    if (is_zero(s.direction)) s.direction = {-1.0f, 0.0f};
    if (platform::Input::device() != device_) follow_device();

    if (touch_mode())
        update_touch();
    else
        update_keyboard();

    if (disabled) {
        s.touched = false;
        s.drawn = false;
        s.racket_down = false;
        s.run_direction = zero;
    } else if (platform::Engine::exists()) {
        // The directions steer now; no menu focus moves with them.
        platform::Engine::get().ui().event_system().claim_directions();
    }
}

void Player_input::follow_device() {
    device_ = platform::Input::device();
    if (touch_feed || !Global_settings::instance) return;
    Global_settings::instance->is_mobile = device_ != platform::Device::keyboard;
}

bool Player_input::is_running() const {
    return !is_zero(stick_data.run_direction);
}

float Player_input::stick_radius() const {
    return match->tuning.stick_radius_inch * Match::reference_dpi;
}

// On a screen of the reference size the factors are exactly 1, so nothing is rounded there.
glm::vec2 Player_input::to_screen(glm::vec2 reference) const {
    return match->dpi > 0.0f ? reference * (match->dpi / Match::reference_dpi) : reference;
}

glm::vec2 Player_input::from_screen(glm::vec2 screen) const {
    return match->dpi > 0.0f ? screen * (Match::reference_dpi / match->dpi) : screen;
}

void Player_input::update_touch() {
    Stick_data& s = stick_data;
    const std::vector<platform::Touch>& touches =
        touch_feed ? touch_feed->touches() : platform::Input::touches();

    s.touched = false;
    const platform::Touch* chosen = nullptr;
    if (finger_index >= 0) {
        for (const platform::Touch& t : touches)
            if (t.id == finger_index) {
                chosen = &t;
                s.touched = true;
                break;
            }
    }
    // A feed's fingers are in reference pixels already; the screen's are turned into them.
    const auto at = [this](const platform::Touch& t) {
        return touch_feed ? t.position : from_screen(t.position);
    };
    if (!s.touched && !touches.empty()) {
        // A new owner: the stick is centred under it.
        chosen = &touches.front();
        finger_index = chosen->id;
        s.touched = true;
        s.center = at(*chosen);
    }

    s.position = zero;
    if (s.touched) {
        s.position = at(*chosen);
    } else if (mouse_stands_in && !touch_feed && platform::Input::mouse_button(0)) {
        s.touched = true;
        s.position = from_screen(platform::Input::mouse_position());
        if (platform::Input::mouse_button_down(0)) s.center = s.position;
        // The mouse owns no finger id; a finger that lands later takes the stick afresh.
        finger_index = -1;
    }
    s.drawn = s.touched;
    s.racket_down = false;

    const glm::vec2 pad = touch_feed ? zero : platform::Input::pad_steer();
    if (!s.touched && !is_zero(pad)) {
        // A pad's stick is the stick already; its own dead zone is behind it.
        finger_index = -1;
        s.touched = true;
        s.run_direction = platform::math::normalized(pad);
        if (!is_zero(s.run_direction)) s.direction = s.run_direction;
        return;
    }

    if (!s.touched) {
        finger_index = -1;
        s.run_direction = zero;
    } else {
        const glm::vec2 d = s.position - s.center;
        s.radius = stick_radius();
        const glm::vec2 c = platform::math::clamp_magnitude(d, s.radius);
        // Inside the ring the centre stays; beyond it the centre is dragged along so the
        // finger sits on the ring.
        s.center = s.position - c;
        const float dead_zone = match->tuning.stick_dead_zone;
        if (s.radius > 0.0f && dead_zone < glm::length(c) / s.radius) {
            s.run_direction = platform::math::normalized(c);
            s.direction = s.run_direction;
        }
    }
}

void Player_input::update_keyboard() {
    using platform::Input;
    using platform::Key;
    Stick_data& s = stick_data;
    s.touched = true;
    s.drawn = false;
    s.racket_down = Input::key_down(Key::space);

    const bool w = Input::key(Key::w), a = Input::key(Key::a), sk = Input::key(Key::s);
    glm::vec2 v = zero;
    if (w || Input::key(Key::up)) v += glm::vec2(0.0f, 1.0f);
    if (sk || Input::key(Key::down)) v += glm::vec2(0.0f, -1.0f);
    if (a || Input::key(Key::left)) v += glm::vec2(-1.0f, 0.0f);
    if (Input::key(Key::d) || Input::key(Key::right)) v += glm::vec2(1.0f, 0.0f);
    v = platform::math::normalized(v);
    // W, A and S held together (a common chord while reaching for the keys) stand still.
    if (w && a && sk) v = zero;

    if (!is_zero(v)) s.direction = v;

    if (is_zero(v)) {
        s.run_direction = zero;
    } else if (is_zero(s.run_direction) ||
               std::abs(platform::math::signed_angle(s.run_direction, v)) > 90.5f) {
        // A reversal snaps; a quarter turn or less turns smoothly.
        s.run_direction = v;
    } else {
        const int delta = Timers::instance ? Timers::instance->delta : 1;
        s.run_direction =
            Vectors::rotate_toward(s.run_direction, v, angle_speed * static_cast<float>(delta));
    }
}

void Player_input::start() {
    require(match, "Player_input::match");
    // The scene was built in the mode of the device in use; a change from here on switches.
    device_ = platform::Input::device();
}
