#include "platform/sdl_backend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/svg_raster.h"
#include "platform/time.h"
#include "platform/x11_window.h"
#ifdef __EMSCRIPTEN__
#include "platform/web_page.h"
#endif

namespace platform {

namespace {

Key key_from_sdl(SDL_Keycode code) {
    switch (code) {
        case SDLK_UP:
            return Key::up;
        case SDLK_DOWN:
            return Key::down;
        case SDLK_LEFT:
            return Key::left;
        case SDLK_RIGHT:
            return Key::right;
        case SDLK_w:
            return Key::w;
        case SDLK_a:
            return Key::a;
        case SDLK_s:
            return Key::s;
        case SDLK_d:
            return Key::d;
        case SDLK_SPACE:
            return Key::space;
        case SDLK_RETURN:
            return Key::enter;
        case SDLK_ESCAPE:
            return Key::escape;
        case SDLK_AC_BACK:
            return Key::escape;  // a phone's back key
        case SDLK_BACKSPACE:
            return Key::backspace;
        case SDLK_TAB:
            return Key::tab;
        case SDLK_F11:
            return Key::f11;
        case SDLK_LALT:
            return Key::left_alt;
        case SDLK_RALT:
            return Key::right_alt;
        default:
            return Key::unknown;
    }
}

// Phones send these from their own thread and suspend the app right after the filter
// returns, so they are handled here rather than in the event queue: records get saved
// (on_application_pause) before the system freezes or kills the process.
int SDLCALL app_event_filter(void*, SDL_Event* event) {
    if (!Engine::exists()) return 1;
    switch (event->type) {
        case SDL_APP_WILLENTERBACKGROUND:
            Engine::get().set_paused(true);
            return 0;
        case SDL_APP_DIDENTERFOREGROUND:
            Engine::get().set_paused(false);
            return 0;
        case SDL_APP_TERMINATING:
            Engine::get().quit();
            return 0;
#ifdef __EMSCRIPTEN__
        // A hidden page (another tab, a locked phone) gets no more animation frames and may
        // be discarded: it takes the background path at once, as a phone app would.
        case SDL_WINDOWEVENT:
            if (event->window.event == SDL_WINDOWEVENT_HIDDEN) {
                Engine::get().set_paused(true);
                // No frame may follow to write the events of the pause (its save).
                Engine::get().events().flush();
            }
            if (event->window.event == SDL_WINDOWEVENT_SHOWN) Engine::get().set_paused(false);
            return 1;
#endif
        case SDL_APP_LOWMEMORY:
        case SDL_APP_DIDENTERBACKGROUND:
        case SDL_APP_WILLENTERFOREGROUND:
            return 0;
        default:
            return 1;
    }
}

#ifndef __EMSCRIPTEN__
/// The game's icon (assets/icon.svg) on the window, for the task bar and the window list.
/// A missing or broken icon leaves the system's and says so; the game plays on.
void set_window_icon(SDL_Window* window) {
    const std::string path = assets_dir() + "/icon.svg";
    std::ifstream file(path, std::ios::binary);
    std::stringstream svg;
    svg << file.rdbuf();
    SDL_Surface* icon = file ? rasterise_svg(svg.str(), 128, 128) : nullptr;
    if (!icon) {
        std::fprintf(stderr, "spookball: no window icon: cannot read %s\n", path.c_str());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

/// X11 places a new window's frame where its client area was asked to go; elsewhere (and
/// without a frame) the two are the same. Positions kept are where to ask next time.
bool frame_placed_at_position() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
}
#endif

}  // namespace

Sdl_backend::Sdl_backend(int width, int height, bool fullscreen)
    : window_width_(width), window_height_(height), fullscreen_(fullscreen) {}

Sdl_backend::~Sdl_backend() {
    SDL_SetEventFilter(nullptr, nullptr);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Sdl_backend::set_environment() {
#ifndef __EMSCRIPTEN__
    // The window's class (X11) and app id (Wayland) name the installed menu entry, so the
    // desktop shows the entry's name and icon for it; a player's own choice stays.
    setenv("SDL_VIDEO_X11_WMCLASS", SPOOKBALL_APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", SPOOKBALL_APP_ID, 0);
#endif
}

bool Sdl_backend::open(std::string& error) {
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window (no display?): ") + SDL_GetError() +
                "; try --headless";
        return false;
    }
#ifdef __EMSCRIPTEN__
    // The canvas is sized in pixels by web::fit_canvas; the browser paces the frames.
    Uint32 flags = 0;
    const Uint32 renderer_flags = SDL_RENDERER_ACCELERATED;
#else
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    const Uint32 renderer_flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
#endif
    if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
#ifndef __EMSCRIPTEN__
    choose_place(x, y);
#endif
    window_ = SDL_CreateWindow("Spookball", x, y, window_width_, window_height_, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError() + "; try --headless";
        return false;
    }
#ifndef __EMSCRIPTEN__
    set_window_icon(window_);
    windowed_ = {x, y, window_width_, window_height_};
    SDL_Rect bounds;
    if (SDL_WINDOWPOS_ISCENTERED(x) &&
        SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &bounds) == 0) {
        windowed_.x = bounds.x + (bounds.w - window_width_) / 2;
        windowed_.y = bounds.y + (bounds.h - window_height_) / 2;
    }
    // Started fullscreen without a window manager: nobody else makes the window that big.
    if (fullscreen_)
        place_window_without_manager(window_, true, windowed_.x, windowed_.y, windowed_.width,
                                     windowed_.height);
#endif
    renderer_ = SDL_CreateRenderer(window_, -1, renderer_flags);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0)
        Time::refresh_rate = mode.refresh_rate;
    SDL_SetEventFilter(app_event_filter, nullptr);
    gamepads_.open();  // without pads the game plays on with the pointer and the keys
#ifdef __EMSCRIPTEN__
    web::fit_canvas(window_);
#endif
    update_size();
    last_counter_ = SDL_GetPerformanceCounter();
    next_frame_due_ = last_counter_;
    return true;
}

void Sdl_backend::update_size() {
    SDL_GetRendererOutputSize(renderer_, &pixel_width_, &pixel_height_);
    int points_w = 1, points_h = 1;
    SDL_GetWindowSize(window_, &points_w, &points_h);
    pixel_ratio_ =
        points_w > 0 ? static_cast<float>(pixel_width_) / static_cast<float>(points_w) : 1.0f;
}

void Sdl_backend::choose_place(int& x, int& y) {
    std::vector<Window_rect> usable;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayUsableBounds(i, &bounds) == 0)
            usable.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
    }
    if (size_given_) return;
    std::optional<Window_place> kept;
    if (places_)
        if (const std::optional<Window_place> read = read_window_place(*places_))
            kept = fit_to_displays(*read, usable);
    if (kept) {
        window_width_ = kept->width;
        window_height_ = kept->height;
        if (kept->has_position) {
            x = kept->x;
            y = kept->y;
        }
        return;
    }
    const Window_rect first =
        fit_first_window(window_width_, window_height_, usable.empty() ? Window_rect{} : usable[0]);
    window_width_ = first.width;
    window_height_ = first.height;
}

void Sdl_backend::store_place() {
#ifndef __EMSCRIPTEN__
    const Uint32 not_plain = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP |
                             SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED;
    if (!places_ || fullscreen_ || (SDL_GetWindowFlags(window_) & not_plain)) return;
    Window_place place;
    SDL_GetWindowSize(window_, &place.width, &place.height);
    // Wayland keeps where windows are to itself.
    const char* driver = SDL_GetCurrentVideoDriver();
    place.has_position = !(driver && std::strcmp(driver, "wayland") == 0);
    SDL_GetWindowPosition(window_, &place.x, &place.y);
    int top = 0, left = 0;
    if (frame_placed_at_position() &&
        SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
        place.x -= left;
        place.y -= top;
    }
    store_window_place(*places_, place);
#endif
}

void Sdl_backend::toggle_fullscreen() {
    if (!fullscreen_) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    }
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
#ifndef __EMSCRIPTEN__
    place_window_without_manager(window_, fullscreen_, windowed_.x, windowed_.y, windowed_.width,
                                 windowed_.height);
#endif
    update_size();
}

void Sdl_backend::set_fullscreen(bool on) {
    if (on != fullscreen_ && window_) toggle_fullscreen();
}

Backend_events Sdl_backend::poll(Engine& engine) {
    Backend_events result;
    auto to_screen = [this](float x_points, float y_points) {
        return glm::vec2(x_points * pixel_ratio_,
                         static_cast<float>(pixel_height_) - y_points * pixel_ratio_);
    };
#ifdef __EMSCRIPTEN__
    // Resizes and turns of the phone show up as a new size of the canvas's box.
    if (web::fit_canvas(window_)) update_size();
#endif
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                result.quit = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        update_size();
                        store_place();
                        redraw_requested_ = true;
                        break;
                    case SDL_WINDOWEVENT_MOVED:
                        store_place();
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        redraw_requested_ = true;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        engine.set_paused(true);
                        // Keys and buttons held while focus leaves never report their release.
                        Input::release_all();
                        mouse_held_ = false;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        engine.set_paused(false);
                        redraw_requested_ = true;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const bool down = e.type == SDL_KEYDOWN;
                if (down && !e.key.repeat &&
                    (e.key.keysym.sym == SDLK_F11 ||
                     (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                    toggle_fullscreen();
                    result.fullscreen_switched = true;
                    result.fullscreen = fullscreen_;
                }
                if (e.key.repeat) break;
                const Key key = key_from_sdl(e.key.keysym.sym);
                if (key != Key::unknown) Input::queue_key(key, down);
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || touch_copy(e.motion.timestamp)) break;
                Input::queue_mouse_move(
                    to_screen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID || touch_copy(e.button.timestamp)) break;
                const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                                   : e.button.button == SDL_BUTTON_RIGHT  ? 1
                                   : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                          : -1;
                if (button < 0) break;
                Input::queue_mouse_move(
                    to_screen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                Input::queue_mouse_button(button, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger ids are 64-bit and arbitrary; fold them to the small ids the game keeps.
                const int id = static_cast<int>(e.tfinger.fingerId & 0x7FFFFFFF);
                last_touch_ms_ = e.tfinger.timestamp;
                const glm::vec2 p(e.tfinger.x * static_cast<float>(pixel_width_),
                                  (1.0f - e.tfinger.y) * static_cast<float>(pixel_height_));
                if (e.type == SDL_FINGERDOWN) Input::queue_touch_down(id, p);
                if (e.type == SDL_FINGERMOTION) Input::queue_touch_move(id, p);
                if (e.type == SDL_FINGERUP) Input::queue_touch_up(id);
                break;
            }
            default:
                gamepads_.handle(e);
                break;
        }
    }
    gamepads_.play_rumble();
    return result;
}

double Sdl_backend::frame_seconds() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const double seconds = static_cast<double>(now - last_counter_) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
    last_counter_ = now;
    return fixed_frame_seconds_ > 0.0 ? fixed_frame_seconds_ : seconds;
}

bool Sdl_backend::touch_copy(std::uint32_t timestamp_ms) const {
#ifdef __EMSCRIPTEN__
    // Browsers follow a tap with mouse events of their own (when the page does not stop
    // them); a mouse event this soon after a touch is that copy, not a second pointer.
    constexpr std::uint32_t copy_window_ms = 800;
    return last_touch_ms_ != 0 && timestamp_ms - last_touch_ms_ < copy_window_ms;
#else
    (void)timestamp_ms;
    return false;
#endif
}

void Sdl_backend::present() {
    SDL_RenderPresent(renderer_);
#ifndef __EMSCRIPTEN__
    // The renderer syncs to every refresh or not at all; a vsync count above 1 is reached
    // by the pacing below (every other refresh at 120 Hz with a target of 60).
    const bool want_vsync = Time::vsync_count > 0;
    if (want_vsync != vsync_on_ && SDL_RenderSetVSync(renderer_, want_vsync ? 1 : 0) == 0)
        vsync_on_ = want_vsync;
    wait_for_frame();
#endif
}

void Sdl_backend::skip_present() {
#ifndef __EMSCRIPTEN__
    // Input does not cut the wait short: game time advances at least one tick a frame, so
    // a frame run early would run the game's animations faster than their rate.
    wait_for_frame();
#endif
}

bool Sdl_backend::take_redraw_request() {
    const bool requested = redraw_requested_;
    redraw_requested_ = false;
    return requested;
}

void Sdl_backend::wait_for_frame() {
    // Pace to the target rate when vsync alone runs faster (high-refresh screens) or is off,
    // or when nothing was presented.
    const int target = Time::target_frame_rate > 0 ? Time::target_frame_rate : 60;
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const std::uint64_t period = frequency / static_cast<std::uint64_t>(target);
    std::uint64_t now = SDL_GetPerformanceCounter();
    next_frame_due_ += period;
    // After a stall, start afresh rather than rushing frames to catch up.
    if (next_frame_due_ + period < now) next_frame_due_ = now;
    while (now + frequency / 1000 < next_frame_due_) {
        SDL_Delay(static_cast<Uint32>((next_frame_due_ - now) * 1000 / frequency));
        now = SDL_GetPerformanceCounter();
    }
}

bool Sdl_backend::save_png(const std::string& path, std::string& error) {
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, pixel_width_, pixel_height_, 32,
                                                       SDL_PIXELFORMAT_ARGB8888);
    if (!shot ||
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                             shot->pitch) != 0 ||
        IMG_SavePNG(shot, path.c_str()) != 0) {
        error = "cannot write screenshot " + path + ": " + SDL_GetError();
        if (shot) SDL_FreeSurface(shot);
        return false;
    }
    SDL_FreeSurface(shot);
    return true;
}

}  // namespace platform
