#pragma once

#include <array>

#include <glm/vec2.hpp>

#include "platform/pointer_event.h"

namespace platform {

class Canvas;
class Game_object;
class Pointer_handler;
class Ui_system;
struct Ui_node;

/// Turns touches and the mouse's left button into pointer events for UI elements. Once a
/// frame, right after input, each pointer is hit-tested against the canvases (topmost
/// first: higher sort order, then later in draw order) and its events go to the
/// Pointer_handler of the element hit (see Pointer_handler for the order of events).
///
/// Hits: an Image or Text with raycast_target, enabled, on an active object, whose rect
/// holds the point, not under a canvas group that lets hits through, and accepted by
/// every Hit_test_filter on it and above it.
class Event_system final {
public:
    /// Off: no pointer events at all. Presses in progress are cancelled the next frame (up,
    /// end drag and exit, no click); fingers already down when it comes back on are
    /// ignored until lifted.
    bool enabled = true;
    /// How far a pointer must move from its press before a drag begins, as a share of the
    /// screen's short side (10 pixels on a 540-pixel-wide phone), so that the same gesture in
    /// fractions of the screen drags, or does not, at any pixel size.
    float drag_threshold = 10.0f / 540.0f;
    /// Pointer id of the mouse; touches keep their own (non-negative) ids.
    static constexpr int mouse_pointer_id = -1;

    /// Delivers this frame's pointer events. ui must have been laid out this frame.
    void process(Ui_system& ui);
    /// The topmost element hit at a screen point, or null.
    const Ui_node* raycast(const Ui_system& ui, glm::vec2 screen_point) const;
    /// The object whose handlers would receive a press at a screen point, or null.
    Game_object* handler_at(const Ui_system& ui, glm::vec2 screen_point) const;
    /// Pointers held now.
    int pointers_down() const;
    /// Drops every reference to a handler (it is being destroyed).
    void forget(const Pointer_handler& handler);

private:
    struct Target {
        Game_object* object = nullptr;
        /// The first handler on object, which dies with it: forget() matches on it.
        Pointer_handler* key = nullptr;
        bool operator==(const Target& other) const { return object == other.object; }
    };
    struct Pointer {
        bool in_use = false;
        bool seen = false;
        bool is_mouse = false;
        bool dragging = false;
        bool eligible_for_click = false;
        int id = 0;
        glm::vec2 position{0.0f};
        glm::vec2 press_position{0.0f};
        glm::vec2 delta{0.0f};
        Target press;
        Target hover;
    };
    using Hook = void (Pointer_handler::*)(const Pointer_event&);

    Target target_at(const Ui_system& ui, glm::vec2 screen_point) const;
    Pointer* find(int id, bool is_mouse);
    Pointer* allocate(int id, bool is_mouse);
    void press(const Ui_system& ui, Pointer& p, glm::vec2 position);
    void move(const Ui_system& ui, Pointer& p, glm::vec2 position);
    void release(const Ui_system& ui, Pointer& p, bool may_click);
    void cancel(Pointer& p);
    void set_hover(Pointer& p, Target target);
    void deliver(const Target& target, Hook hook, const Pointer& p);

    // Ten fingers and the mouse.
    std::array<Pointer, 11> pointers_{};
};

}  // namespace platform
