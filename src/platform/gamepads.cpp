/*
 * Turns SDL controller events into queued input for the game and plays its rumble requests on the
 * connected pads. An added device is opened and stored under its instance id, which later events
 * use to find it; events from unknown pads are swallowed. The pads are not told apart in the
 * queue: each reports the same buttons and one stick.
 */
#include "platform/gamepads.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/input.h"

namespace platform {

namespace {

/// SDL's buttons as the game's; SDL_CONTROLLER_BUTTON_INVALID's slot marks the rest.
Pad_button pad_button_from_sdl(Uint8 button) {
    // SDL numbers buttons by position in its own order, so each is mapped by name; count means the
    // game has no such button and the caller drops it.
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return Pad_button::a;
        case SDL_CONTROLLER_BUTTON_B:
            return Pad_button::b;
        case SDL_CONTROLLER_BUTTON_X:
            return Pad_button::x;
        case SDL_CONTROLLER_BUTTON_Y:
            return Pad_button::y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return Pad_button::back;
        case SDL_CONTROLLER_BUTTON_START:
            return Pad_button::start;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Pad_button::dpad_up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Pad_button::dpad_down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Pad_button::dpad_left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Pad_button::dpad_right;
        default:
            return Pad_button::count;
    }
}

/// An axis value (-32768..32767) as -1..1.
float axis_share(Sint16 value) {
    // The negative side reaches one step further: -32768 / 32767 is just below -1 and is held at
    // -1, while 32767 gives exactly 1.
    return std::max(static_cast<float>(value) / 32767.0f, -1.0f);
}

}  // namespace

Gamepads::~Gamepads() {
    // Controllers are closed while the subsystem that owns them is still running.
    for (Pad& pad : pads_)
        SDL_GameControllerClose(pad.controller);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// May be called again: once started it does nothing, and after a failure it tries anew. Only a
// successful start is undone by the destructor.
bool Gamepads::open() {
    if (started_) return true;
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return started_;
}

Gamepads::Pad* Gamepads::find(int instance) {
    for (Pad& pad : pads_)
        if (pad.instance == instance) return &pad;
    return nullptr;
}

// True means the event was a controller event, even when nothing came of it; false leaves it to
// the caller.
bool Gamepads::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // which is a device index here; the other events give the instance id.
            SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
            if (!controller) return true;
            const int instance =
                static_cast<int>(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)));
            if (find(instance)) {
                SDL_GameControllerClose(controller);  // opened twice: SDL counts references
                return true;
            }
            // The stick starts centred, as motion events arrive only once an axis changes.
            pads_.push_back({controller, instance, {0.0f, 0.0f}});
            // Queued after the list changes, so the count includes the new pad.
            Input::queue_pad_count(count());
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            const auto gone = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& pad) {
                return pad.instance == event.cdevice.which;
            });
            if (gone == pads_.end()) return true;
            SDL_GameControllerClose(gone->controller);
            pads_.erase(gone);
            // What the pad held is let go: its releases will never come.
            for (int b = 0; b < static_cast<int>(Pad_button::count); ++b)
                Input::queue_pad_button(static_cast<Pad_button>(b), false);
            // A stick held over at removal would otherwise keep steering.
            Input::queue_pad_stick({0.0f, 0.0f});
            Input::queue_pad_count(count());
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // Each event carries one axis, so the pad remembers the other and both are queued
            // together. With x at 0.5, a y value of 32767 queues (0.5, -1).
            Pad* pad = find(event.caxis.which);
            if (!pad) return true;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                pad->stick.x = axis_share(event.caxis.value);
            else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                pad->stick.y = -axis_share(event.caxis.value);  // SDL's y points down
            else
                return true;
            Input::queue_pad_stick(pad->stick);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (!find(event.cbutton.which)) return true;
            const Pad_button button = pad_button_from_sdl(event.cbutton.button);
            if (button != Pad_button::count)
                Input::queue_pad_button(button, event.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERDEVICEREMAPPED:
            return true;
        default:
            return false;
    }
}

void Gamepads::play_rumble() {
    float strength = 0.0f;
    int milliseconds = 0;
    // The request is taken before looking at the pads, so with none connected it is simply
    // dropped.
    if (!Input::take_rumble(strength, milliseconds)) return;
    // Clamping keeps the result within 16 bits: 0.5 gives 32768, and anything above 1 gives 65535.
    // Both motors get the same level.
    const auto level =
        static_cast<Uint16>(std::lround(std::clamp(strength, 0.0f, 1.0f) * 65535.0f));
    for (Pad& pad : pads_)
        if (SDL_GameControllerHasRumble(pad.controller))
            SDL_GameControllerRumble(pad.controller, level, level,
                                     static_cast<Uint32>(milliseconds));
}

}  // namespace platform
