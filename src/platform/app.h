#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/options.h"

namespace platform {

class Backend;
class Engine;
class Scene_manager;
class Scripted_input;

/// What the game adds at start-up: registers its scenes and loads its assets. Returns
/// false with a one-line reason when something it needs is missing or broken.
struct Game_setup {
    std::function<bool(Engine&, const Options&, std::string& error)> prepare;
    /// Registers the scenes prepare registers, and nothing else: the app checks --scene
    /// with it before anything is made or written. May be unset (checked after prepare).
    std::function<void(Scene_manager&)> register_scenes;
    /// The scene started when --scene is not given.
    std::string first_scene;
    /// Draws the frame that the logic just ran (the engine's renderer, once it exists).
    std::function<void(Engine&, Backend&)> draw;
};

/// The app: command line, engine, backend and the frame loop. The loop is run_frame(),
/// called once per frame by the backend's driver; nothing in it blocks.
class App final {
public:
    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    /// Parses the command line and runs the game to its end; returns the exit code
    /// (0 normal quit, 2 bad input or missing assets). SIGINT, SIGTERM and SIGHUP end the
    /// run as a player quitting would (records saved, events flushed, exit code 0).
    static int main(int argc, const char* const* argv, const Game_setup& setup);

    /// Sets everything up; false with a reason (nothing written yet) on bad input.
    bool open(const Options& options, const Game_setup& setup, std::string& error);
    /// One frame: platform events, script, logic, drawing, screenshots. False when done.
    bool run_frame();
    /// Quits as a player would: on_application_quit, events flushed.
    void close();

    Engine& engine() { return *engine_; }
    Backend& backend() { return *backend_; }
    /// First error met while running (a screenshot that could not be written), if any.
    const std::string& run_error() const { return run_error_; }

private:
    Options options_;
    Game_setup setup_;
    std::unique_ptr<Scripted_input> script_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Backend> backend_;
    std::string run_error_;
    bool quit_requested_ = false;
    bool closed_ = false;
};

}  // namespace platform
