#pragma once

#include <glm/vec2.hpp>

#include "platform/behaviour.h"
#include "platform/input.h"

class Touch_feed;
class Match;

/// The match's input reader. Once per frame, first of all the match's work, do_update turns
/// the fingers (touch mode: a floating stick, or a game controller's stick) or the keys
/// (keyboard mode: arrows or WASD to steer, space to swing) into one small record,
/// stick_data, that the player figure and the match controller read. Touch mode is on while
/// Global_settings::is_mobile is set: the scene starts in the mode of the device in use
/// (platform::Input::device), and the reader switches it whenever another device takes
/// over, so the keys take over as soon as one is pressed and the pointer as soon as it is
/// used. A pad steers in touch mode (the racket swings by itself).
///
/// The stick works in reference pixels (Match::reference_dpi to the inch), not the screen's:
/// the screen's fingers and the mouse are turned into them, so a finger's path in fractions
/// of the screen steers the same way at any pixel size of one aspect, and a built-in player
/// that speaks them steers identically. Directions are unit vectors, x right, y up.
class Player_input final : public platform::Behaviour {
public:
    /// The match it plays in (scene; required).
    Match* match = nullptr;

    /// Checks that the builder gave match; notes the device in use.
    void start() override;

    /// What the reader produces each frame.
    struct Stick_data {
        /// Stick centre, reference pixels.
        glm::vec2 center{0.0f};
        /// The finger (or mouse), reference pixels; (0, 0) when nothing touches.
        glm::vec2 position{0.0f};
        /// Stick radius in reference pixels, recomputed every frame while touched.
        float radius = 0.0f;
        /// Something owns the stick this frame; always set in keyboard mode unless disabled.
        bool touched = false;
        /// A finger or the mouse owns it: the stick's ring and knob are drawn.
        bool drawn = false;
        /// The racket key went down this frame (keyboard mode only).
        bool racket_down = false;
        /// The last non-zero steering direction; it aims the racket. Never zero after the
        /// first update (starts as left).
        glm::vec2 direction{-1.0f, 0.0f};
        /// Where to run this frame, or exactly (0, 0) to stand.
        glm::vec2 run_direction{0.0f};
    };

    /// Keyboard mode: how fast the run direction turns toward the keys, degrees per tick.
    float angle_speed = 12.0f;
    /// Touch id of the finger that owns the stick; -1 when none does.
    int finger_index = -1;
    Stick_data stick_data;
    /// Mutes the input (pause, highscore show); the owning finger stays tracked.
    bool disabled = false;

    /// Where the fingers come from instead of the screen when set (a built-in player); their
    /// positions are reference pixels already. Not owned; the feed must outlive its use here.
    Touch_feed* touch_feed = nullptr;
    /// With no finger down a held left mouse button stands in for one. Desktop builds only.
    bool mouse_stands_in = default_mouse_stands_in();

    /// The per-frame step; bob_position is the player's middle point in screen pixels (the
    /// stick does not use it).
    void do_update(glm::vec2 bob_position);
    /// run_direction is not exactly (0, 0).
    bool is_running() const;
    /// The stick's radius in reference pixels: the tuning's inches at Match::reference_dpi.
    float stick_radius() const;
    /// A point in reference pixels as a screen point in pixels (where the stick is drawn).
    glm::vec2 to_screen(glm::vec2 reference) const;
    /// A screen point in pixels as reference pixels.
    glm::vec2 from_screen(glm::vec2 screen) const;

    /// Desktop builds take the mouse as a finger; phone builds do not.
    static constexpr bool default_mouse_stands_in() {
#if defined(__ANDROID__) || defined(__IPHONEOS__)
        return false;
#else
        return true;
#endif
    }

private:
    void update_touch();
    void update_keyboard();
    /// Touch or keyboard mode after the device in use (not for a built-in player).
    void follow_device();

    platform::Device device_ = platform::Device::touch;
};
