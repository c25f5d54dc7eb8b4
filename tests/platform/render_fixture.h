#pragma once

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/headless_backend.h"
#include "platform/renderer.h"
#include "support/harness.h"

namespace render_test {

namespace fs = std::filesystem;

/// An SVG square of one colour.
inline std::string solid_svg(const char* color) {
    return std::string(
               "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 64 64'>"
               "<rect x='0' y='0' width='64' height='64' fill='") +
           color + "'/></svg>";
}

/// An SVG square with four coloured quarters: top-left red, top-right green,
/// bottom-left blue, bottom-right white.
inline std::string quarters_svg() {
    return "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 64 64'>"
           "<rect x='0' y='0' width='32' height='32' fill='#ff0000'/>"
           "<rect x='32' y='0' width='32' height='32' fill='#00ff00'/>"
           "<rect x='0' y='32' width='32' height='32' fill='#0000ff'/>"
           "<rect x='32' y='32' width='32' height='32' fill='#ffffff'/></svg>";
}

/// A headless target of 200 × 200 pixels and an engine, with a camera of orthographic size
/// 5 at the origin on a black background: 20 pixels per world unit, world (0, 0) at the
/// target's centre. Pictures and a sprite list are written to a temporary folder.
class Render_fixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("spookball_render_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "sprites");
        open_target(200, 200);
        harness = std::make_unique<test::Harness>();
        camera_object = &harness->scene->create("camera");
        camera = &camera_object->add<platform::Camera>();
        camera->orthographic_size = 5.0f;
        camera->background_color = {0.0f, 0.0f, 0.0f, 1.0f};
        renderer().set_target_size(backend->width(), backend->height());
    }

    void TearDown() override {
        // The engine's textures go before the SDL renderer they were made on.
        harness.reset();
        backend.reset();
        fs::remove_all(dir);
    }

    /// Replaces the target with a new one of that size (the atlas follows on the next draw).
    void open_target(int width, int height) {
        if (harness) renderer().release_textures();
        backend = std::make_unique<platform::Headless_backend>(width, height, 1.0 / 60.0);
        std::string error;
        ASSERT_TRUE(backend->open(error)) << error;
    }

    platform::Renderer& renderer() { return harness->engine.renderer(); }
    platform::Sprite_atlas& atlas() { return renderer().atlas(); }

    void write(const std::string& relative, const std::string& text) {
        std::ofstream(dir / relative, std::ios::binary) << text;
    }
    std::string list_path() const { return (dir / "sprites.toml").string(); }

    /// Writes the sprite list and loads it; fails the test on an error.
    void load(const std::string& list) {
        write("sprites.toml", list);
        std::string error;
        ASSERT_TRUE(atlas().load(list_path(), error)) << error;
    }

    const platform::Sprite* sprite(const char* name) {
        const platform::Sprite* found = atlas().find(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    void draw() { renderer().draw(*backend); }

    /// The colour drawn at world point p.
    SDL_Color at(glm::vec2 p) {
        const glm::vec3 s = camera->world_to_screen_point({p.x, p.y, 0.0f});
        return pixel(static_cast<int>(s.x), backend->height() - 1 - static_cast<int>(s.y));
    }

    /// The colour of a target pixel (x right, y down from the top-left).
    SDL_Color pixel(int x, int y) {
        SDL_Rect rect{x, y, 1, 1};
        Uint8 rgba[4] = {0, 0, 0, 0};
        SDL_RenderReadPixels(backend->renderer(), &rect, SDL_PIXELFORMAT_RGBA32, rgba, 4);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }

    fs::path dir;
    std::unique_ptr<platform::Headless_backend> backend;
    std::unique_ptr<test::Harness> harness;
    platform::Game_object* camera_object = nullptr;
    platform::Camera* camera = nullptr;
};

/// Colours compared channel by channel within a tolerance (blending and sampling round).
inline ::testing::AssertionResult near_color(SDL_Color actual, SDL_Color expected,
                                             int tolerance = 8) {
    auto close = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
           << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", "
           << int(expected.b) << ")";
}

constexpr SDL_Color black{0, 0, 0, 255};
constexpr SDL_Color red{255, 0, 0, 255};
constexpr SDL_Color green{0, 255, 0, 255};
constexpr SDL_Color blue{0, 0, 255, 255};
constexpr SDL_Color white{255, 255, 255, 255};

}  // namespace render_test
