#include "content/scenes.h"

#include "content/sounds.h"
#include "platform/engine.h"

platform::Game_setup game_setup() {
    platform::Game_setup setup;
    setup.first_scene = "empty";
    setup.prepare = [](platform::Engine& engine, const platform::Options& options,
                       std::string& error) {
        make_sounds(engine.audio());
        if (!engine.ui().load_font(platform::Ui_system::default_font_path(), error)) return false;
        // Until the first frame is drawn, pointers are hit-tested at the window's size.
        engine.ui().set_screen_size(options.window_width, options.window_height);
        // Until the menu exists the game starts in an empty scene.
        engine.scenes().register_scene("empty", [](platform::Scene&) {});
        return true;
    };
    return setup;
}
