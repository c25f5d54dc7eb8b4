#pragma once

#include <glm/vec2.hpp>

#include "platform/behaviour.h"
#include "platform/pointer_handler.h"

/// What the pointer did to a UI element, polled by the screen that owns the element. The
/// one-frame flags live from the pointer event until all per-frame calls of that frame have
/// run; the lasting ones follow the press. A disabled Button_state hears nothing. Keys and
/// pads press it through the engine's focus just as a finger would.
class Button_state final : public platform::Behaviour, public platform::Pointer_handler {
public:
    // One-frame flags.
    /// A pointer went down on the element this frame.
    bool down = false;
    /// A pointer was released this frame.
    bool up = false;
    /// A press and release on the element completed this frame.
    bool click = false;
    bool drag_start = false;
    bool drag_end = false;
    /// The pointer left the element this frame.
    bool pointer_out = false;
    /// A slider's step this frame: -1 or +1 when left or right moved the focus on it.
    int step = 0;

    // Lasting flags.
    /// Held: set on pointer down, cleared on pointer up or when the pointer leaves.
    bool is_down = false;
    /// Set on pointer down, cleared on pointer up or drag end.
    bool dragging = false;

    /// Pointer position at the last pointer-down or drag event, screen pixels.
    glm::vec2 position{0.0f};
    /// Id of the pointer that last went down.
    int touch_id = 0;

    /// Keys and pads can put the focus on it.
    bool focusable = true;
    /// A focus that appears takes this button before nearer ones (a window's own button).
    bool preferred_focus = false;
    /// A slider: while it holds the focus, left and right step it (step) instead of moving
    /// the focus on, and confirm presses nothing.
    bool slider = false;

    /// Clears the one-frame flags.
    void reset_values();
    /// Moves the element so its pivot lies under the screen point position (in the plane of
    /// its parent rect); nothing when the element is not laid out.
    void set_position(glm::vec2 screen_position);
    /// Follows the pointer while it is pressed or dragging: set_position(position).
    void do_drag();

    /// The one-frame flags end with the frame.
    void end_of_frame() override;
    /// A disabled button forgets everything, the held state included.
    void on_disable() override;

    void on_pointer_down(const platform::Pointer_event& event) override;
    void on_pointer_up(const platform::Pointer_event& event) override;
    void on_pointer_click(const platform::Pointer_event& event) override;
    void on_begin_drag(const platform::Pointer_event& event) override;
    void on_drag(const platform::Pointer_event& event) override;
    void on_end_drag(const platform::Pointer_event& event) override;
    void on_pointer_exit(const platform::Pointer_event& event) override;

    bool accepts_focus() const override { return focusable; }
    bool presses_on_confirm() const override { return !slider; }
    bool prefers_focus() const override { return preferred_focus; }
    bool on_focus_move(platform::Navigation move) override;
};
