#pragma once

#include <memory>

#include "platform/backend.h"
#include "platform/gamepads.h"

struct SDL_Surface;

namespace platform {

/// No window: draws with SDL's software renderer into memory, at a fixed frame time.
class Headless_backend final : public Backend {
public:
    Headless_backend(int width, int height, double frame_seconds);
    ~Headless_backend() override;
    /// False with a reason when the memory target cannot be made.
    bool open(std::string& error);

    Backend_events poll(Engine& engine) override;
    double frame_seconds() override { return frame_seconds_; }
    SDL_Renderer* renderer() override { return renderer_; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    void present() override;
    bool save_png(const std::string& path, std::string& error) override;
    /// Reads game controllers too from now on (tests drive SDL's virtual ones); false when
    /// SDL's controller subsystem cannot start. Off by default, so a headless run plays the
    /// same whatever is plugged in.
    bool open_gamepads() { return gamepads_.open(); }
    const Gamepads& gamepads() const { return gamepads_; }

private:
    int width_;
    int height_;
    double frame_seconds_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Gamepads gamepads_;
};

}  // namespace platform
