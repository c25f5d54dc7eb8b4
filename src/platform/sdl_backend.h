#pragma once

#include <cstdint>

#include "platform/backend.h"
#include "platform/gamepads.h"
#include "platform/window_place.h"

struct SDL_Window;

namespace platform {

class Pref_store;

/// A real window: vsync, frame pacing to the target rate, high-DPI drawing, resizing,
/// F11 / Alt+Enter fullscreen, mouse as a finger, touch screens, game controllers (plugged in
/// at any time), pause on minimise.
class Sdl_backend final : public Backend {
public:
    Sdl_backend(int width, int height, bool fullscreen);
    ~Sdl_backend() override;
    /// Sets what the window reads from the process's environment. Call it before any other
    /// thread starts: changing the environment while another thread reads it can crash.
    static void set_environment();
    /// False with a reason when there is no display or the window cannot be made.
    bool open(std::string& error);

    Backend_events poll(Engine& engine) override;
    double frame_seconds() override;
    /// Makes every frame last this many seconds of game time whatever the clock says
    /// (reproducible runs); 0 goes back to the clock.
    void set_fixed_frame_time(double seconds) { fixed_frame_seconds_ = seconds; }
    SDL_Renderer* renderer() override { return renderer_; }
    int width() const override { return pixel_width_; }
    int height() const override { return pixel_height_; }
    void present() override;
#ifdef __EMSCRIPTEN__
    bool keeps_presented_frame() const override {
        return false;
    }
#else
    bool keeps_presented_frame() const override {
        return true;
    }
#endif
    bool take_redraw_request() override;
    void skip_present() override;
    bool save_png(const std::string& path, std::string& error) override;
    /// Switches to desktop fullscreen or back to the window (nothing when already so).
    void set_fullscreen(bool on) override;
    /// Keeps the window's size and position in prefs as the player moves and resizes it. A
    /// window opened without a size the player asked for (size_given false) takes the
    /// place kept there, else a size that fits the display. Call before open().
    void remember_place(Pref_store& prefs, bool size_given) {
        places_ = &prefs;
        size_given_ = size_given;
    }

private:
    /// The first window's size and position (SDL_WINDOWPOS_CENTERED for none).
    void choose_place(int& x, int& y);
    /// The window's place as it is now into prefs, while it is a plain window.
    void store_place();
    void toggle_fullscreen();
    /// Waits until the next frame is due at the target rate.
    void wait_for_frame();
    void update_size();
    /// True for a mouse event that only copies a touch (browsers make them).
    bool touch_copy(std::uint32_t timestamp_ms) const;

    int window_width_;
    int window_height_;
    bool fullscreen_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    int pixel_width_ = 0;
    int pixel_height_ = 0;
    float pixel_ratio_ = 1.0f;  // drawable pixels per window point
    std::uint64_t last_counter_ = 0;
    double fixed_frame_seconds_ = 0.0;
    std::uint64_t next_frame_due_ = 0;
    bool mouse_held_ = false;
    std::uint32_t last_touch_ms_ = 0;  // SDL time of the last finger event
    bool vsync_on_ = true;             // the renderer is made with vsync
    Pref_store* places_ = nullptr;     // where the window's place is kept, if anywhere
    bool size_given_ = true;
    Window_rect windowed_;  // the window's place before it went fullscreen
    Gamepads gamepads_;
    bool redraw_requested_ = true;  // the window's picture must be drawn anew
};

}  // namespace platform
