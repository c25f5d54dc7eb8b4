#include "content/scenes.h"

#include "content/sounds.h"
#include "platform/assets.h"
#include "platform/engine.h"

platform::Game_setup game_setup() {
    platform::Game_setup setup;
    setup.first_scene = "empty";
    setup.prepare = [](platform::Engine& engine, const platform::Options&, std::string& error) {
        make_sounds(engine.audio());
        // Until the menu exists the game starts in an empty scene.
        engine.scenes().register_scene("empty", [](platform::Scene&) {});
        // Every picture is checked here, so a broken one stops start-up, not a match.
        return engine.renderer().atlas().load(platform::assets_dir() + "/sprites.toml", error);
    };
    setup.draw = [](platform::Engine& engine, platform::Backend& backend) {
        engine.renderer().draw(backend);
    };
    return setup;
}
