#pragma once

#include "platform/behaviour.h"

class Record;
class Press_button;

namespace platform {
class Text;
}

/// An on/off switch bound to a record (1 on, 0 off): a toggle Press_button that shows
/// pressed while on, with a caption naming the state. A press stores the new state and
/// calls on_change (to put it into effect).
class Record_switch final : public platform::Behaviour {
public:
    /// The toggle; it flips in its own update, this switch reads it afterwards.
    Press_button* button = nullptr;
    /// Shows on_text or off_text; may be unset.
    platform::Text* caption = nullptr;
    const char* on_text = "On";
    const char* off_text = "Off";
    Record* record = nullptr;
    /// Called after a press stored the new state; may be unset.
    void (*on_change)() = nullptr;

    /// Shows the record's state.
    void on_enable() override;
    /// After the toggle handled this frame's press: stores its state. Without a press, shows
    /// the record again if it changed elsewhere.
    void late_update() override;

    /// Shows the state: the button pressed while on, and the caption.
    void show(bool on);
};
