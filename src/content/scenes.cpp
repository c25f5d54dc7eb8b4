#include "content/scenes.h"

#include "content/effects_scene.h"
#include "content/figures_scene.h"
#include "content/sounds.h"
#include "platform/assets.h"
#include "platform/engine.h"

platform::Game_setup game_setup() {
    platform::Game_setup setup;
    setup.first_scene = "empty";
    setup.prepare = [](platform::Engine& engine, const platform::Options& options,
                       std::string& error) {
        // Every picture is checked here, so a broken one stops start-up, not a match.
        if (!engine.renderer().atlas().load(platform::assets_dir() + "/sprites.toml", error))
            return false;
        if (!engine.ui().load_font(platform::Ui_system::default_font_path(), error)) return false;
        make_sounds(engine.audio());
        // Until the first frame is drawn, pointers are hit-tested at the window's size.
        engine.ui().set_screen_size(options.window_width, options.window_height);
        // Until the menu exists the game starts in an empty scene.
        engine.scenes().register_scene("empty", [](platform::Scene&) {});
        register_figures_scene(engine.scenes());
        register_effects_scene(engine.scenes());
        return true;
    };
    setup.draw = [](platform::Engine& engine, platform::Backend& backend) {
        engine.renderer().draw(backend);
    };
    return setup;
}
