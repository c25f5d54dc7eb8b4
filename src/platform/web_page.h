#pragma once

#include <memory>

struct SDL_Window;

namespace platform {

class App;

/// The browser's side of the app (built only for the browser): the animation-frame loop,
/// the canvas's size and what the page (web/) learns of the run.
namespace web {

/// Records are kept here: a folder in memory that web/pre.js loads from IndexedDB before
/// main() and copies back after every save (records_saved).
inline constexpr const char* records_dir = "/records";

/// Hands the opened app to the browser: each animation frame runs one frame, at the game's
/// target rate, until the run ends; then the page hears the exit code. Returns at once.
void run(std::unique_ptr<App> app);

/// Sizes the window (the canvas) to the space the page gives it times the device's pixel
/// ratio, capped so phones do not fill three times the pixels they need. True when the
/// size changed.
bool fit_canvas(SDL_Window* window);

/// Tells the page that the run could not start (the reason is on stderr).
void report_exit(int code);

}  // namespace web

}  // namespace platform
