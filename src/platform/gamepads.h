#pragma once

#include <vector>

#include <glm/vec2.hpp>

union SDL_Event;
struct _SDL_GameController;

namespace platform {

/// The game controllers, through SDL's game-controller layer (any pad SDL knows a mapping
/// for, in the standard layout). Opens each pad SDL reports, those connected at start and
/// those plugged in later, closes it when unplugged, turns its left stick, d-pad and
/// buttons into Input's pad events, and plays Input's rumble requests on the pads that
/// have a motor. Owned by a backend; nothing happens until open().
class Gamepads final {
public:
    Gamepads() = default;
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    /// Starts SDL's game-controller subsystem; false when it cannot (the game then plays
    /// without pads). The connected pads arrive as events, as plugged-in ones do.
    bool open();
    /// open() succeeded.
    bool is_open() const { return started_; }
    /// Handles one SDL event if it is a controller's (plugged in or out, a stick moved, a
    /// button); returns whether it was.
    bool handle(const SDL_Event& event);
    /// Plays the rumble request made since the last call (Input::take_rumble) on every pad
    /// that can rumble. Call once a frame.
    void play_rumble();
    /// Pads open now.
    int count() const { return static_cast<int>(pads_.size()); }

private:
    struct Pad {
        _SDL_GameController* controller = nullptr;
        int instance = -1;
        glm::vec2 stick{0.0f};  // x right, y up, -1..1
    };
    Pad* find(int instance);

    std::vector<Pad> pads_;
    bool started_ = false;
};

}  // namespace platform
