#pragma once

#include <string>

#include "content/scenes.h"
#include "platform/headless_backend.h"
#include "platform/input.h"
#include "platform/options.h"
#include "platform/renderer.h"
#include "platform/scene_manager.h"
#include "platform/ui_system.h"
#include "support/harness.h"
#include "support/match_statics.h"

namespace test {

/// The game set up as at launch (its pictures, sounds, tuning and scenes) on a headless
/// width x height target, keeping records in data_dir. The game's statics are forgotten
/// before it starts and after it ends, and the textures go before the target they were made
/// on. Check `ready` (and `error`) before use.
class Game_harness {
public:
    explicit Game_harness(std::string data_dir = {}, int width = 540, int height = 960,
                          platform::Options options = {}, std::uint32_t seed = 1)
        : h(std::move(data_dir), seed), backend(width, height, 1.0 / 60.0) {
        h.engine.events().keep_copy = true;
        platform::Input::reset();
        options.window_width = width;
        options.window_height = height;
        ready = backend.open(error) && game_setup().prepare(h.engine, options, error);
        set_screen(width, height);
    }
    ~Game_harness() {
        platform::Input::reset();
        h.engine.renderer().release_textures();
        h.engine.ui().release_textures();
        h.engine.scenes().unload_all();
        forget_match_statics();
    }
    Game_harness(const Game_harness&) = delete;
    Game_harness& operator=(const Game_harness&) = delete;

    /// Draws and hit-tests at this size from now on.
    void set_screen(int width, int height) {
        h.engine.renderer().set_target_size(width, height);
        h.engine.ui().set_screen_size(width, height);
    }

private:
    /// Runs first: the statics are clean before the engine starts.
    struct Forget_first {
        Forget_first() { forget_match_statics(); }
    } forget_;

public:
    Harness h;
    platform::Headless_backend backend;
    bool ready = false;
    std::string error;
};

}  // namespace test
