#pragma once

#include <string>

struct SDL_Renderer;

namespace platform {

class Engine;

/// What a backend reports when it polls the platform.
struct Backend_events {
    bool quit = false;
    /// The player switched the window mode with the window's own keys (F11, Alt+Enter);
    /// fullscreen says which mode it is in now.
    bool fullscreen_switched = false;
    bool fullscreen = false;
};

/// Owns the platform side of the loop: window or memory target, real or scripted time.
class Backend {
public:
    virtual ~Backend() = default;
    /// Feeds platform events into Input and pause/quit into the engine.
    virtual Backend_events poll(Engine& engine) = 0;
    /// Wall-clock length of the frame about to run, in seconds.
    virtual double frame_seconds() = 0;
    /// The renderer frames are drawn with; never null once the backend is open.
    virtual SDL_Renderer* renderer() = 0;
    /// Size of the drawing target in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    /// Shows the drawn frame (and waits for the next one in a window).
    virtual void present() = 0;
    /// Whether the target goes on showing the last presented frame while nothing is
    /// presented (a window does): a frame that would show the same need not be drawn.
    virtual bool keeps_presented_frame() const { return false; }
    /// True once after the target lost its picture (uncovered, resized): draw the next frame.
    virtual bool take_redraw_request() { return false; }
    /// In place of present() for a frame that changed nothing on screen: waits as present
    /// would for the next frame.
    virtual void skip_present() {}
    /// Writes what the target shows now to a PNG file; false with a reason on failure.
    virtual bool save_png(const std::string& path, std::string& error) = 0;
    /// Makes the window fill the screen or go back to a window; targets without a window
    /// ignore it.
    virtual void set_fullscreen(bool /*on*/) {}
};

}  // namespace platform
