#pragma once

struct SDL_Window;

namespace platform {

/// On an X display without a window manager nobody carries out a fullscreen request: the
/// window keeps its size while SDL draws for the screen's, and the picture is cut. This
/// gives the X window the place SDL now believes it has (fullscreen: the display's bounds;
/// windowed: windowed, the rectangle to go back to). Nothing under a window manager, on
/// other video systems, or in a build without X11.
void place_window_without_manager(SDL_Window* window, bool fullscreen, int x, int y, int width,
                                  int height);

}  // namespace platform
