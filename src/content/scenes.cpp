#include "content/scenes.h"

#include "content/sounds.h"
#include "platform/engine.h"

platform::Game_setup game_setup() {
    platform::Game_setup setup;
    setup.first_scene = "empty";
    setup.prepare = [](platform::Engine& engine, const platform::Options&, std::string&) {
        make_sounds(engine.audio());
        // Until the menu exists the game starts in an empty scene.
        engine.scenes().register_scene("empty", [](platform::Scene&) {});
        return true;
    };
    return setup;
}
