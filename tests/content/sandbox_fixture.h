#pragma once

// The sandbox scene built headless with the game's real assets, and a software target to
// draw it on.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "content/sandbox_scene.h"
#include "content/scenes.h"
#include "platform/camera.h"
#include "platform/headless_backend.h"
#include "platform/input.h"
#include "platform/options.h"
#include "platform/renderer.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "support/harness.h"

namespace sandbox_test {

constexpr int screen_w = 540;
constexpr int screen_h = 960;

/// A colour read back from the target.
struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline bool near(Rgb a, Rgb b, int tolerance = 24) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& out, Rgb c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class Sandbox_fixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(backend.open(error)) << error;
        platform::Options options;
        options.window_width = screen_w;
        options.window_height = screen_h;
        ASSERT_TRUE(game_setup().prepare(h.engine, options, error)) << error;
        h.engine.renderer().set_target_size(screen_w, screen_h);
        scene = h.engine.scenes().load_scene_now(sandbox_scene_name);
        ASSERT_NE(scene, nullptr);
    }
    void TearDown() override {
        // The engine's textures go before the SDL renderer they were made on.
        h.engine.renderer().release_textures();
        h.engine.ui().release_textures();
    }

    platform::Game_object& object(const char* name) {
        platform::Game_object* found = scene->find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    /// One frame of logic and its drawing, as the app runs them.
    void frame() {
        h.frames(1);
        h.engine.renderer().draw(backend);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            frame();
    }

    /// The button's centre in screen pixels (y up), as last laid out.
    glm::vec2 button_center() {
        const platform::Rect& rect = object("clicks_button").transform().screen_rect;
        return rect.center();
    }
    const std::string& label() { return object("clicks_label").get<platform::Text>()->text; }

    /// The colour drawn at a world point.
    Rgb at(glm::vec2 world) {
        const glm::vec3 s = platform::Camera::main()->world_to_screen_point({world.x, world.y, 0});
        SDL_Rect one{static_cast<int>(s.x), screen_h - 1 - static_cast<int>(s.y), 1, 1};
        Uint8 rgba[4] = {0, 0, 0, 0};
        SDL_RenderReadPixels(backend.renderer(), &one, SDL_PIXELFORMAT_RGBA32, rgba, 4);
        return {rgba[0], rgba[1], rgba[2]};
    }

    test::Harness h;
    platform::Headless_backend backend{screen_w, screen_h, 1.0 / 60.0};
    platform::Scene* scene = nullptr;
};

}  // namespace sandbox_test
