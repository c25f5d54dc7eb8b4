#pragma once

#include <string>

#include "platform/behaviour.h"

class Fader;

/// Escape, or a phone's back key, leads from a screen back to another (the menu) through
/// the screen's fader, as its home button would.
class Back_key final : public platform::Behaviour {
public:
    Fader* fader = nullptr;
    /// The scene the key leads to.
    std::string target = "menu";

    /// On the key's press: fades out to target unless the screen is already leaving.
    void update() override;
};
