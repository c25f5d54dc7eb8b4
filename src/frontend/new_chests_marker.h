#pragma once

#include "platform/behaviour.h"

class Child_image_blink;

namespace platform {
class Transform;
}

/// The marker of unopened chests on a button: shows how many chests are left to open.
class New_chests_marker final : public platform::Behaviour {
public:
    /// The marker; its first child holds the number's label.
    platform::Transform* new_chests = nullptr;
    /// The button's symbol, blinking to draw the eye.
    Child_image_blink* symbol = nullptr;

    /// With chests left to open: shows the marker with their number and, with
    /// activate_blink, starts the symbol's blink. With none, changes nothing.
    void do_update(bool activate_blink);
};
