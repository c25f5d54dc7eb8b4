#include "platform/web_page.h"

#include "platform/app.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/time.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace platform::web {

namespace {

// Past 2 the extra pixels cost fill rate on phones and show no finer art.
constexpr double max_pixel_ratio = 2.0;

std::unique_ptr<App> running;
double next_frame_due = 0.0;

void frame(void*) {
    const double now = emscripten_get_now();
    // Animation frames come at the screen's rate; on 90 or 120 Hz screens some are skipped
    // so the game runs at its target rate. A frame is due up to 2 ms early.
    const int target = Time::target_frame_rate > 0 ? Time::target_frame_rate : 60;
    const double period = 1000.0 / target;
    if (now + 2.0 < next_frame_due) return;
    next_frame_due = std::max(next_frame_due + period, now + period - 2.0);

    const bool more = running->run_frame();
    running->engine().events().flush();
    const double work = emscripten_get_now() - now;
    EM_ASM(
        {
            if (Module.spookballFrame) Module.spookballFrame($0, $1);
        },
        now, work);
    if (more) return;
    emscripten_cancel_main_loop();
    const int code = running->run_error().empty() ? 0 : 2;
    if (code != 0) std::fprintf(stderr, "spookball: %s\n", running->run_error().c_str());
    running.reset();
    report_exit(code);
}

}  // namespace

void run(std::unique_ptr<App> app) {
    running = std::move(app);
    next_frame_due = 0.0;
    // 0 frames per second: the browser's animation frames drive the loop.
    emscripten_set_main_loop_arg(frame, nullptr, 0, 0);
}

bool fit_canvas(SDL_Window* window) {
    double css_width = 0.0, css_height = 0.0;
    if (emscripten_get_element_css_size("#canvas", &css_width, &css_height) !=
            EMSCRIPTEN_RESULT_SUCCESS ||
        css_width < 1.0 || css_height < 1.0)
        return false;
    const double ratio = std::min(emscripten_get_device_pixel_ratio(), max_pixel_ratio);
    const int width = std::max(1, static_cast<int>(std::lround(css_width * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(css_height * ratio)));
    int current_width = 0, current_height = 0;
    SDL_GetWindowSize(window, &current_width, &current_height);
    if (width == current_width && height == current_height) return false;
    // SDL sees a window of canvas pixels; the page's CSS stretches the canvas over its box.
    SDL_SetWindowSize(window, width, height);
    return true;
}

void report_exit(int code) {
    EM_ASM(
        {
            if (Module.spookballExit) Module.spookballExit($0);
        },
        code);
}

}  // namespace platform::web

/// For the page's tests: the world position of the first active object with this name in
/// the active scene, as "x y", or "" when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* spookball_object_position(const char* name) {
    static std::string text;
    text.clear();
    if (!platform::Engine::exists() || !name) return text.c_str();
    platform::Scene* scene = platform::Engine::get().scenes().active_scene();
    platform::Game_object* object = scene ? scene->find(name) : nullptr;
    if (!object || !object->active_in_hierarchy()) return text.c_str();
    const glm::vec3 p = object->transform().position();
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f %.4f", static_cast<double>(p.x),
                  static_cast<double>(p.y));
    text = buffer;
    return text.c_str();
}
