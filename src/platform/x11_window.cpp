#include "platform/x11_window.h"

#include <SDL.h>

#ifdef SPOOKBALL_X11
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace platform {

#ifdef SPOOKBALL_X11
namespace {

bool x11_of(SDL_Window* window, Display*& display, Window& x_window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    display = info.info.x11.display;
    x_window = info.info.x11.window;
    return display != nullptr;
}

/// The window named by a window's _NET_SUPPORTING_WM_CHECK, or None.
Window supporting_window(Display* display, Window of, Atom check) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    Window named = None;
    if (XGetWindowProperty(display, of, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &left, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data)
        named = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return named;
}

/// An EWMH window manager names a window of its own on the root, which names itself (a
/// property left by one that has exited names a window that is gone or does not).
bool manager_running(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    const Window named = supporting_window(display, DefaultRootWindow(display), check);
    if (named == None) return false;
    // A window that is gone raises BadWindow: caught, not fatal.
    XSync(display, False);
    auto* previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const bool alive = supporting_window(display, named, check) == named;
    XSync(display, False);
    XSetErrorHandler(previous);
    return alive;
}

}  // namespace

void place_window_without_manager(SDL_Window* window, bool fullscreen, int x, int y, int width,
                                  int height) {
    Display* display = nullptr;
    Window x_window = None;
    if (!x11_of(window, display, x_window) || manager_running(display)) return;
    if (fullscreen) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0) return;
        x = bounds.x;
        y = bounds.y;
        width = bounds.w;
        height = bounds.h;
    }
    if (width <= 0 || height <= 0) return;
    XMoveResizeWindow(display, x_window, x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    if (fullscreen) XRaiseWindow(display, x_window);
    XSync(display, False);
}

#else

void place_window_without_manager(SDL_Window*, bool, int, int, int, int) {}

#endif

}  // namespace platform
