#pragma once

#include "platform/input.h"
#include "platform/pointer_event.h"

namespace platform {

/// Receives pointer events for a UI element. Implement it on a Behaviour of the element's
/// object (class X : public Behaviour, public Pointer_handler); the event system finds it
/// there. A hit on an element without a handler goes to the nearest handler above it.
/// Only enabled behaviours on active objects receive events.
///
/// Per press, in order: enter (pointer came over the element), down, then while held
/// begin_drag once the pointer moved far enough and drag on every move, exit when it
/// leaves the element; on release up, click (released over the element that got the down),
/// end_drag (if dragging), exit. A press and release within one frame give all of down,
/// up and click in that frame.
///
/// Keys and pads reach the same hooks through the focus (Event_system): confirm on the
/// focused element gives enter and down, its release up, click and exit.
class Pointer_handler {
public:
    Pointer_handler() = default;
    Pointer_handler(const Pointer_handler&) = delete;
    Pointer_handler& operator=(const Pointer_handler&) = delete;
    /// Tells the event system to forget this handler.
    virtual ~Pointer_handler();

    virtual void on_pointer_enter(const Pointer_event& /*event*/) {}
    virtual void on_pointer_down(const Pointer_event& /*event*/) {}
    virtual void on_pointer_up(const Pointer_event& /*event*/) {}
    virtual void on_pointer_click(const Pointer_event& /*event*/) {}
    virtual void on_begin_drag(const Pointer_event& /*event*/) {}
    virtual void on_drag(const Pointer_event& /*event*/) {}
    virtual void on_end_drag(const Pointer_event& /*event*/) {}
    virtual void on_pointer_exit(const Pointer_event& /*event*/) {}

    /// The element can hold the focus that keys and pads move (buttons can; by default an
    /// element cannot).
    virtual bool accepts_focus() const { return false; }
    /// A focus that appears, or passes on from an element that went, takes this element
    /// before nearer ones (a window's own button).
    virtual bool prefers_focus() const { return false; }
    /// Confirm on the focused element presses it as a pointer would at its centre; false
    /// for elements a centred press would upset (a slider).
    virtual bool presses_on_confirm() const { return true; }
    /// The focused element may take a move itself (a slider steps its value): true when it
    /// did, so the focus stays.
    virtual bool on_focus_move(Navigation /*move*/) { return false; }
};

}  // namespace platform
