#include "content/scenes.h"

#include "content/chest_scene.h"
#include "content/chest_window_scene.h"
#include "content/closet_scene.h"
#include "content/arena_scene.h"
#include "content/effects_scene.h"
#include "content/figures_scene.h"
#include "content/game_scene.h"
#include "content/hud_scene.h"
#include "content/menu_scene.h"
#include "content/music_scene.h"
#include "content/sandbox_scene.h"
#include "content/settings_sample_scene.h"
#include "content/scene_basics.h"
#include "content/sounds.h"
#include "content/tuning.h"
#include "content/widgets_scene.h"
#include "match/match.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "match/autoplay.h"

namespace {

void register_game_scenes(platform::Scene_manager& scenes) {
    register_music_scene(scenes);
    // A scene with only the basics, for tests and tools.
    scenes.register_scene("empty", [](platform::Scene& scene) { add_scene_basics(scene); });
    register_figures_scene(scenes);
    register_widgets_scene(scenes);
    register_sandbox_scene(scenes);
    register_menu_scene(scenes);
    register_chest_scene(scenes);
    register_closet_scene(scenes);
    register_chest_window_scene(scenes);
    register_settings_sample_scene(scenes);
    register_effects_scene(scenes);
    register_hud_scene(scenes);
    register_arena_scene(scenes);
    register_game_scene(scenes);
}

}  // namespace

platform::Game_setup game_setup() {
    platform::Game_setup setup;
    setup.first_scene = "menu";
    setup.register_scenes = register_game_scenes;
    setup.prepare = [](platform::Engine& engine, const platform::Options& options,
                       std::string& error) {
        // The sounds render on worker threads (or come from the cache) while the rest loads.
        const platform::Asset_cache cache(platform::Asset_cache::default_folder());
        const auto sounds = begin_sounds(engine.audio(), cache);
        // Every picture is checked here, so a broken one stops start-up, not a match.
        engine.renderer().atlas().cache = cache;
        if (!engine.renderer().atlas().load(platform::assets_dir() + "/sprites.toml", error))
            return false;
        if (!engine.ui().load_font(platform::Ui_system::default_font_path(), error)) return false;
        sounds->finish(engine.audio());
        // After the pictures and sounds: the catalogue names them.
        if (!load_game_tuning(engine.renderer().atlas(), engine.audio(), error)) return false;
        // What the menu would pass to a match started directly.
        if (options.difficulty >= 0) Match_choice::difficulty_index = options.difficulty;
        Match_choice::is_tutorial = options.tutorial;
        set_game_keyboard_mode(options.keyboard);
        // The match's builder hands the stick to the built-in player when asked for.
        Autoplay::switched_on = options.autoplay;
        // Until the first frame is drawn, pointers are hit-tested at the window's size.
        engine.ui().set_screen_size(options.window_width, options.window_height);
        register_game_scenes(engine.scenes());
        return true;
    };
    setup.draw = [](platform::Engine& engine, platform::Backend& backend) {
        engine.renderer().draw(backend);
    };
    return setup;
}
