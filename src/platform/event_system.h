#pragma once

#include <array>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input.h"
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
///
/// It also keeps the focus that keys and pads move between the elements that accept it
/// (Pointer_handler::accepts_focus) and that a press at their centre would reach (on
/// screen, not covered, interactable). The first move, or confirm, shows the focus (on an
/// element that prefers it, else near where it last was, else near the screen's centre);
/// using a pointer hides it again.
/// The directions move it to the nearest element that way, Tab to the next in reading
/// order; confirm presses the focused element as a finger at its centre would. When the
/// focused element goes (covered, hidden, destroyed), the focus passes on the same way;
/// when an element that prefers the focus comes (a window opens), the focus moves to it.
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
    /// Pointer id of the presses the focus makes.
    static constexpr int focus_pointer_id = -2;

    Event_system() { focus_candidates_.reserve(64); }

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

    /// The element holding the focus, or null.
    Game_object* focused() const { return focus_.object; }
    /// The focus is shown (drawn) on focused().
    bool focus_shown() const { return focus_shown_ && focus_.object; }
    /// Puts the focus on an element and shows it (null hides it); the element must accept
    /// the focus and be reachable, else the next frame moves it on.
    void set_focus(Game_object* object);
    /// The game steers with the directions this frame (a match in play): until the frame
    /// after next they move no focus, confirm presses nothing and the focus hides.
    void claim_directions();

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

    struct Focus_candidate {
        Target target;
        Pointer_handler* handler = nullptr;
        glm::vec2 centre{0.0f};
        /// Half the width and height of its box on the screen.
        glm::vec2 half{0.0f};
    };
    void process_focus(const Ui_system& ui);
    void gather_focus_candidates(const Ui_system& ui);
    const Focus_candidate* focus_candidate(const Target& target) const;
    /// The nearest of those that prefer the focus, else the nearest of all.
    const Focus_candidate* nearest_candidate(glm::vec2 point) const;
    const Focus_candidate* candidate_toward(const Focus_candidate& from, Navigation move) const;
    const Focus_candidate* next_candidate(const Focus_candidate& from) const;
    void move_focus(const Focus_candidate* to);
    void release_focus_press(bool may_click);
    Pointer focus_pointer() const;

    // Ten fingers and the mouse.
    std::array<Pointer, 11> pointers_{};

    Target focus_;
    Target focus_press_;
    /// The first element preferring the focus at the last look, to see one come.
    Target focus_preferred_;
    bool focus_shown_ = false;
    /// Where the focus last was, screen pixels; (-1, -1) before it was ever shown.
    glm::vec2 focus_point_{-1.0f, -1.0f};
    /// The frame in which the game last claimed the directions.
    int claimed_frame_ = -10;
    std::vector<Focus_candidate> focus_candidates_;
};

}  // namespace platform
