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

/// Touches, mouse and keys of the current frame. The backends (SDL events or the input
/// script) queue raw events; begin_frame() turns them into this frame's state.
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

    /// Raw events, in the order they happened; positions in screen pixels (y up).
    static void queue_touch_down(int id, glm::vec2 position);
    static void queue_touch_move(int id, glm::vec2 position);
    static void queue_touch_up(int id);
    static void queue_mouse_move(glm::vec2 position);
    static void queue_mouse_button(int button, bool down);
    static void queue_key(Key key, bool down);

    /// Applies the queued events: ended touches drop out, new ones begin, down/up flags of
    /// the previous frame clear. Called once per frame before any behaviour runs.
    static void begin_frame();
    /// Forgets everything (focus lost, tests).
    static void reset();

private:
    struct Raw_event {
        enum class Kind { touch_down, touch_move, touch_up, mouse_move, mouse_button, key } kind;
        int id;
        glm::vec2 position;
        bool down;
    };
    static constexpr int mouse_buttons = 3;

    static std::vector<Touch> touches_;
    static std::vector<Raw_event> queue_;
    static glm::vec2 mouse_position_;
    static std::array<bool, mouse_buttons> mouse_held_, mouse_pressed_, mouse_released_;
    static std::array<bool, static_cast<int>(Key::count)> key_held_, key_pressed_, key_released_;
};

}  // namespace platform
