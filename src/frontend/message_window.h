#pragma once

#include "platform/behaviour.h"

class Slide_in;

namespace platform {
class Text;
}

/// A window that shows one text, with its appear and leave animations (data only).
class Message_window final : public platform::Behaviour {
public:
    platform::Text* text = nullptr;
    Slide_in* animation = nullptr;
};
