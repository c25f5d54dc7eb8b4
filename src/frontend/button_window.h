#pragma once

#include "platform/behaviour.h"

class Button_state;
class Slide_in;

/// A window with its button and its appear and leave animations. Enabling the window
/// enables its button too (a button switched off while the window was away comes back);
/// the focus of keys and pads goes to that button first.
class Button_window final : public platform::Behaviour {
public:
    Button_state* button = nullptr;
    Slide_in* slide_in = nullptr;

    void on_enable() override;
};
