#pragma once

#include <array>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace platform {

enum class Touch_phase { began, moved, stationary, ended, canceled };

/// One finger on the screen. Positions are screen pixels, x right, y up from bottom-left.
struct Touch {
    int id = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    Touch_phase phase = Touch_phase::began;
    /// Went down this frame (also when it already ended again within the frame).
    bool began_this_frame = true;
};

/// Keys the game and the engine know by name (names as in the --input script).
enum class Key {
    unknown,
    up,
    down,
    left,
    right,
    w,
    a,
    s,
    d,
    space,
    enter,
    escape,
    backspace,
    tab,
    f11,
    left_alt,
    right_alt,
    count
};

/// The key named as in the --input script ("up", "w", "space", "escape", "f11", ...).
Key key_from_name(std::string_view name);
std::string_view key_name(Key key);

/// The kinds of control a player steers and chooses with. The one used last is the one in
/// use: the game steers with it and names it in its tips. Touch and mouse are the pointer.
enum class Device { touch, mouse, keyboard, gamepad };

/// A game controller's buttons, in the standard layout (A the lower face button, B the
/// right one), named as in the --input script ("a", "b", "start", "dpad_up", ...).
enum class Pad_button { a, b, x, y, back, start, dpad_up, dpad_down, dpad_left, dpad_right, count };

Pad_button pad_button_from_name(std::string_view name);
std::string_view pad_button_name(Pad_button button);

/// A move of a menu's focus: the four directions, and on to the next element in reading
/// order (Tab).
enum class Navigation { none, up, down, left, right, next };

/// Touches, mouse, keys and game controllers of the current frame. The backends (SDL events
/// or the input script) queue raw events; begin_frame() turns them into this frame's state.
/// Besides the raw state it offers what a game asks of any device: the device in use, a
/// steering vector of the pad, menu moves, confirm, back and pause, and rumble requests.
/// Escape is the back key: a phone's back key and a pad's B press it too.
class Input final {
public:
    /// Active touches in the order they went down; ended touches are listed once, in the
    /// frame they ended.
    static const std::vector<Touch>& touches() { return touches_; }
    static int touch_count() { return static_cast<int>(touches_.size()); }

    static glm::vec2 mouse_position() { return mouse_position_; }
    /// Button 0 is the left button.
    static bool mouse_button(int button);
    static bool mouse_button_down(int button);
    static bool mouse_button_up(int button);

    static bool key(Key key);
    static bool key_down(Key key);
    static bool key_up(Key key);

    /// The device used last: a finger going down makes it touch, a mouse button the mouse,
    /// an arrow, WASD, Tab or Enter key the keyboard, a pad's button or a push of its stick
    /// the gamepad. Starts as touch (reset), or as set_device chose.
    static Device device() { return device_; }
    /// The start choice (--keyboard); the next use of another device takes over.
    static void set_device(Device device) { device_ = device; }

    /// Game controllers connected now (the backend counts them).
    static int pads() { return pads_; }
    /// The pad's buttons: held, went down this frame, went up this frame.
    static bool pad_button(Pad_button button);
    static bool pad_button_down(Pad_button button);
    static bool pad_button_up(Pad_button button);
    /// The left stick as it stands, each axis -1..1, x right, y up.
    static glm::vec2 pad_stick() { return pad_stick_; }
    /// Where the pad steers: the left stick past its dead zone (its length rescaled to
    /// 0..1 from the zone's edge), else the d-pad (a unit vector), else (0, 0).
    static glm::vec2 pad_steer();
    /// The share of the stick's travel that steers nothing (a resting stick is never
    /// quite centred).
    static constexpr float pad_dead_zone = 0.25f;

    /// This frame's move of a menu focus: the arrow keys, Tab, the d-pad, or the stick
    /// pushed past half its travel (once per push).
    static Navigation navigation() { return navigation_; }
    /// The focused element is pressed: Enter or the pad's A (held, went down, went up).
    static bool confirm();
    static bool confirm_down();
    static bool confirm_up();
    /// The pad's Start went down this frame: pause (or resume) the match.
    static bool pause_down() { return pad_button_down(Pad_button::start); }

    /// Asks the pads to rumble: strength 0..1 for milliseconds. The strongest request of a
    /// frame wins; the backend takes it (take_rumble) and pads without a motor ignore it.
    static void request_rumble(float strength, int milliseconds);
    /// The request made since the last take, if any; clears it.
    static bool take_rumble(float& strength, int& milliseconds);

    /// Raw events, in the order they happened; positions in screen pixels (y up).
    static void queue_touch_down(int id, glm::vec2 position);
    static void queue_touch_move(int id, glm::vec2 position);
    static void queue_touch_up(int id);
    static void queue_mouse_move(glm::vec2 position);
    static void queue_mouse_button(int button, bool down);
    static void queue_key(Key key, bool down);
    static void queue_pad_button(Pad_button button, bool down);
    /// The left stick's new position, each axis -1..1, y up.
    static void queue_pad_stick(glm::vec2 position);
    /// How many pads are connected now; with none left every pad button and the stick
    /// are let go.
    static void queue_pad_count(int pads);

    /// Applies the queued events: ended touches drop out, new ones begin, down/up flags of
    /// the previous frame clear. Called once per frame before any behaviour runs.
    static void begin_frame();
    /// Forgets everything, the device in use included (a new engine, tests).
    static void reset();
    /// Lets go of every finger, button and key as if released unseen (focus lost, a
    /// full-screen ad), keeping the mouse's position, the pads and the device in use.
    static void release_all();

private:
    struct Raw_event {
        enum class Kind {
            touch_down,
            touch_move,
            touch_up,
            mouse_move,
            mouse_button,
            key,
            pad_button,
            pad_stick,
            pad_count
        } kind;
        int id;
        glm::vec2 position;
        bool down;
    };
    static constexpr int mouse_buttons = 3;
    static constexpr int pad_button_count = static_cast<int>(Pad_button::count);

    static void apply_pad_button(Pad_button button, bool down);
    static void apply_pad_stick(glm::vec2 position);
    static void find_navigation();

    static std::vector<Touch> touches_;
    static std::vector<Raw_event> queue_;
    static glm::vec2 mouse_position_;
    static std::array<bool, mouse_buttons> mouse_held_, mouse_pressed_, mouse_released_;
    static std::array<bool, static_cast<int>(Key::count)> key_held_, key_pressed_, key_released_;
    static std::array<bool, pad_button_count> pad_held_, pad_pressed_, pad_released_;
    static glm::vec2 pad_stick_;
    static bool stick_pushed_;  // past half its travel, until it comes back
    static Navigation stick_push_;
    static Navigation navigation_;
    static Device device_;
    static int pads_;
    static float rumble_strength_;
    static int rumble_ms_;
};

}  // namespace platform
