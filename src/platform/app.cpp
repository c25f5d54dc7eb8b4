#include "platform/app.h"

#include <SDL.h>

#include <signal.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/engine.h"
#include "platform/headless_backend.h"
#include "platform/input.h"
#include "platform/no_ads.h"
#include "platform/random.h"
#include "platform/scene_manager.h"
#include "platform/scripted_input.h"
#include "platform/sdl_backend.h"
#include "platform/time.h"
#ifdef __EMSCRIPTEN__
#include "platform/web_page.h"
#endif

namespace platform {

namespace {

// The last of SIGINT, SIGTERM and SIGHUP that arrived, 0 for none. The handler only sets it
// (all a handler may safely do); the frame loop reads it and quits as a player would.
volatile std::sig_atomic_t quit_signal = 0;

void note_quit_signal(int number) {
    quit_signal = number;
}

/// SIGINT, SIGTERM and SIGHUP end the run as a player quitting would, records saved and
/// events flushed, before the next frame; a second one ends it at once. A signal the
/// caller chose to ignore (nohup) stays ignored. SDL is told to leave them alone.
void catch_quit_signals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        if (::sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = note_quit_signal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(number, &action, nullptr);
    }
}

/// The data folder: --data-dir, else the user's data folder from SDL.
bool prepare_data_dir(const Options& options, std::string& dir, std::string& error) {
    dir = options.data_dir;
    if (dir.empty()) {
        char* pref = SDL_GetPrefPath("spookball", "spookball");
        if (!pref) {
            error = std::string("cannot find a folder for records: ") + SDL_GetError() +
                    "; use --data-dir";
            return false;
        }
        dir = pref;
        SDL_free(pref);
    }
    std::error_code code;
    std::filesystem::create_directories(dir, code);
    if (!std::filesystem::is_directory(dir, code)) {
        error = "cannot use data folder " + dir + ": it is not a folder and cannot be made";
        return false;
    }
    return true;
}

/// An output file the run will write: its folder must be there and it must not be one.
/// Checked at start-up, so a bad path fails before anything is written.
bool check_output(const std::string& what, const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code code;
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty() && !fs::is_directory(folder, code)) {
        error = "cannot write " + what + " " + path + ": there is no folder " + folder.string();
        return false;
    }
    if (fs::is_directory(path, code)) {
        error = "cannot write " + what + " " + path + ": it is a folder";
        return false;
    }
    return true;
}

/// With SPOOKBALL_FIRST_PRESENT set, writes when the first frame was presented (steady clock,
/// nanoseconds) on stderr, for bench/table.sh's start-up rows.
void note_first_present() {
    if (!std::getenv("SPOOKBALL_FIRST_PRESENT")) return;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::fprintf(
        stderr, "first present: %lld\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

/// The game's prepare step, run on a thread of its own when asked (not in a browser).
class Preparing final {
public:
    Preparing(const Game_setup& setup, Engine& engine, const Options& options, bool on_thread) {
        auto run = [this, &setup, &engine, &options] {
            ok_ = !setup.prepare || setup.prepare(engine, options, error_);
        };
#ifndef __EMSCRIPTEN__
        if (on_thread) {
            thread_ = std::thread(run);
            return;
        }
#endif
        (void)on_thread;
        run();
    }
    ~Preparing() {
        wait();
    }
    Preparing(const Preparing&) = delete;
    Preparing& operator=(const Preparing&) = delete;

    /// Waits for it to end; false with its reason when it failed.
    bool finish(std::string& error) {
        wait();
        if (!ok_) error = error_;
        return ok_;
    }

private:
    void wait() {
        if (thread_.joinable()) thread_.join();
    }

    std::thread thread_;
    bool ok_ = true;
    std::string error_;
};

}  // namespace

App::App() = default;

App::~App() {
    close();
    // The atlas textures belong to the backend's SDL renderer, which goes first.
    if (engine_) {
        engine_->renderer().release_textures();
        engine_->ui().release_textures();
    }
}

bool App::open(const Options& options, const Game_setup& setup, std::string& error) {
    options_ = options;
    setup_ = setup;
    // Every argument is checked before anything is made or written.
    script_ = std::make_unique<Scripted_input>();
    if (!options.input_file.empty() && !script_->load(options.input_file, error)) return false;
    if (!options.events_file.empty() && !check_output("events file", options.events_file, error))
        return false;
    for (const Screenshot_request& shot : options.screenshots)
        if (!check_output("screenshot", shot.file, error)) return false;
    const std::string first = options.scene.empty() ? setup.first_scene : options.scene;
    if (setup.register_scenes) {
        Scene_manager names;  // only asked which scenes there are
        setup.register_scenes(names);
        if (!names.has_scene(first)) {
            error = "unknown scene '" + first + "'";
            return false;
        }
    }

    std::string data_dir;
    if (!prepare_data_dir(options, data_dir, error)) return false;

    Random::init_state(options.has_seed
                           ? options.seed
                           : static_cast<std::uint32_t>(
                                 std::chrono::steady_clock::now().time_since_epoch().count()));
    engine_ = std::make_unique<Engine>(Engine_config{data_dir, options.headless});
    if (options.no_ads) engine_->set_ads(std::make_unique<No_ads>(*engine_));
    // A windowed run keeps each sound once: on the device (nowhere while there is none).
    engine_->audio().release_made_samples = !options.headless;
    // A window takes long to open and the game's loading never touches it: in a window the
    // two overlap, the loading on a thread of its own, done before anything else goes on.
    // The environment is set before that thread starts, which reads it (getenv).
    if (!options.headless) Sdl_backend::set_environment();
    Preparing preparing(setup, *engine_, options, !options.headless);
    auto prepared = [&] {
        if (!preparing.finish(error)) return false;
        if (engine_->scenes().has_scene(first)) return true;
        error = "unknown scene '" + first + "'";
        return false;
    };
    if (options.headless && !prepared()) return false;

    if (options.headless) {
        auto headless =
            std::make_unique<Headless_backend>(options.window_width, options.window_height,
                                               static_cast<double>(options.frame_ms) / 1000.0);
        if (!headless->open(error)) return false;
        backend_ = std::move(headless);
    } else {
        auto window = std::make_unique<Sdl_backend>(options.window_width, options.window_height,
                                                    options.fullscreen);
        window->remember_place(engine_->prefs(), options.window_size_given);
        if (!window->open(error)) return false;
#ifdef __EMSCRIPTEN__
        // A seeded page is a test run: game time steps by a fixed frame, as headless runs
        // do, so two runs with the same seed play the same match.
        if (options.has_seed)
            window->set_fixed_frame_time(static_cast<double>(options.frame_ms) / 1000.0);
#endif
        backend_ = std::move(window);
    }
    if (!options.headless && !prepared()) return false;
    // Outputs last, so bad input above leaves nothing written.
    if (!options.events_file.empty() && !engine_->events().open(options.events_file, error))
        return false;
    engine_->renderer().set_target_size(backend_->width(), backend_->height());
    engine_->scenes().load_scene_now(first);
    return true;
}

bool App::run_frame() {
    if (closed_) return false;
    Backend_events polled = backend_->poll(*engine_);
    if (polled.quit || quit_signal != 0) quit_requested_ = true;
    if (polled.fullscreen_switched && engine_->on_fullscreen_switched)
        engine_->on_fullscreen_switched(polled.fullscreen);
    const int frame = Time::frame_count + 1;
    const int height = backend_->height();
    const int width = backend_->width();
    script_->for_frame(frame, [&](const Script_event& e) {
        // Script points are fractions from the top-left; the engine's screen is y-up pixels.
        const glm::vec2 p(e.point.x * static_cast<float>(width),
                          (1.0f - e.point.y) * static_cast<float>(height));
        switch (e.kind) {
            case Script_event::Kind::touch_down:
                Input::queue_touch_down(e.id, p);
                break;
            case Script_event::Kind::touch_move:
                Input::queue_touch_move(e.id, p);
                break;
            case Script_event::Kind::touch_up:
                Input::queue_touch_up(e.id);
                break;
            case Script_event::Kind::key_down:
                Input::queue_key(e.key, true);
                break;
            case Script_event::Kind::key_up:
                Input::queue_key(e.key, false);
                break;
            case Script_event::Kind::pad_down:
            case Script_event::Kind::pad_up:
                Input::queue_pad_button(e.button, e.kind == Script_event::Kind::pad_down);
                break;
            case Script_event::Kind::pad_stick:
                Input::queue_pad_stick(e.point);
                break;
            case Script_event::Kind::pause:
                engine_->set_paused(true);
                break;
            case Script_event::Kind::resume:
                engine_->set_paused(false);
                break;
            case Script_event::Kind::quit:
                quit_requested_ = true;
                break;
        }
    });
    if (quit_requested_ || engine_->quit_requested()) {
        close();
        return false;
    }
    engine_->renderer().set_target_size(backend_->width(), backend_->height());
    engine_->frame(backend_->frame_seconds());
    bool fullscreen = false;
    if (engine_->take_fullscreen_request(fullscreen)) backend_->set_fullscreen(fullscreen);
    // Nobody sees a headless frame unless it is saved: drawing only those keeps long headless
    // runs (soak tests, demos) fast. Drawing changes no game state.
    bool draw = !options_.headless;
    bool shot_now = false;
    for (const Screenshot_request& shot : options_.screenshots)
        if (shot.frame == Time::frame_count) draw = shot_now = true;
    // A window keeps showing what was presented: a frame that shows the same (an idle menu)
    // is neither drawn nor presented, and the loop only waits for the next frame.
    Renderer& renderer = engine_->renderer();
    renderer.set_reuse_unchanged_frames(backend_->keeps_presented_frame());
    // Headless pictures (tests, screenshots) keep the triangle fill they were made with.
    renderer.set_copy_upright_quads(!options_.headless);
    // A screenshot reads the frame drawn now, not what the window shows.
    if (backend_->take_redraw_request() || shot_now) renderer.force_redraw();
    if (draw) {
        if (setup_.draw)
            setup_.draw(*engine_, *backend_);
        else
            renderer.draw(*backend_);
    }
    for (const Screenshot_request& shot : options_.screenshots) {
        std::string error;
        if (shot.frame == Time::frame_count && !backend_->save_png(shot.file, error) &&
            run_error_.empty())
            run_error_ = error;
    }
    if (draw && renderer.last_frame_reused())
        backend_->skip_present();
    else
        backend_->present();
    if (Time::frame_count == 1) {
        note_first_present();
#ifdef __GLIBC__
        // Start-up's passing buffers (cache payloads, converted pages) are freed by now; hand
        // the memory they leave between live blocks back to the system.
        malloc_trim(0);
#endif
    }
    if (options_.frames >= 0 && Time::frame_count >= options_.frames) {
        close();
        return false;
    }
    return true;
}

void App::close() {
    if (closed_ || !engine_) return;
    closed_ = true;
    engine_->quit();
}

int App::main(int argc, const char* const* argv, const Game_setup& setup) {
    Options options;
    std::string error;
    if (!parse_options(argc, argv, options, error)) {
        std::fprintf(stderr, "spookball: %s\n", error.c_str());
        return 2;
    }
    if (options.show_help) {
        Scene_manager scenes;  // only asked which scenes there are
        if (setup.register_scenes) setup.register_scenes(scenes);
        std::fputs(help_text(scenes.scene_names()).c_str(), stdout);
        return 0;
    }
    if (options.show_version) {
        std::printf("spookball %s\n", SPOOKBALL_VERSION);
        return 0;
    }
#ifdef __EMSCRIPTEN__
    // The page loaded the records into this folder before main (web/pre.js).
    if (options.data_dir.empty()) options.data_dir = web::records_dir;
    auto browser_app = std::make_unique<App>();
    if (!browser_app->open(options, setup, error)) {
        std::fprintf(stderr, "spookball: %s\n", error.c_str());
        web::report_exit(2);
        return 2;
    }
    // The browser owns the loop: main returns and each animation frame runs one frame.
    web::run(std::move(browser_app));
    return 0;
#else
    catch_quit_signals();
    App app;
    if (!app.open(options, setup, error)) {
        std::fprintf(stderr, "spookball: %s\n", error.c_str());
        return 2;
    }
    while (app.run_frame()) {
    }
    app.close();
    if (!app.run_error().empty()) {
        std::fprintf(stderr, "spookball: %s\n", app.run_error().c_str());
        return 2;
    }
    return 0;
#endif
}

}  // namespace platform
