#pragma once

#include "platform/behaviour.h"

class Button_state;
class Record;

namespace platform {
class Text;
class Transform;
}  // namespace platform

/// A volume slider bound to a percent record (0..100): pressing or dragging on the bar puts
/// the knob under the pointer, stores the percent and puts the volumes into effect at once
/// (Player_settings::apply_volumes), so the player hears the change while dragging. With the
/// focus of keys or a pad on it, left and right step it by step_percent.
class Volume_bar final : public platform::Behaviour {
public:
    /// The pointer state of the bar's hit area.
    Button_state* button = nullptr;
    /// The bar whose width is the knob's travel; the pointer is measured in its space.
    platform::Transform* track = nullptr;
    /// The filled part, pivoted at its left end: its width follows the value.
    platform::Transform* fill = nullptr;
    /// The knob, moved along the track.
    platform::Transform* knob = nullptr;
    /// Shows the percent ("80%"); may be unset.
    platform::Text* percent_label = nullptr;
    /// The record it drives, 0..100.
    Record* record = nullptr;
    /// Travel of the knob, reference units (the track's width).
    float travel = 1.0f;
    /// A step of left or right, in percent.
    int step_percent = 10;

    /// Shows the record's value.
    void on_enable() override;
    /// Follows the pointer while pressed, or takes a step, stores and applies the value.
    void update() override;

    /// The percent under a point of the track's space (x from its pivot at the centre).
    int percent_at(float local_x) const;
    /// Places knob, fill and label for the record's value.
    void show();

private:
    int shown_ = -1;
};
