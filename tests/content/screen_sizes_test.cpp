// Every scene the game registers, drawn headless (SDL's software renderer, as on machines
// without a GPU) on screens from a small phone to 4K, upright and sideways. A scene must
// draw at every size, and show on a large screen what it shows on a small one of the same
// shape: a sprite drawn from the wrong part of its atlas page shows as a patch of the
// wrong colour.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <array>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/file_test_support.h"
#include "platform/renderer.h"
#include "platform/scene_manager.h"
#include "support/game_harness.h"

namespace {

// Scenes that share a camera follow each other, so the atlas is rasterised anew (the
// slow part at 4K) only when the pixel density changes.
const char* const scene_names[] = {"menu",    "game",    "arena",        "chest",
                                   "closet",  "hud",     "chest_window", "settings_sample",
                                   "sandbox", "widgets", "figures",      "effects"};
// Past every scene's fade-in, and where the figures' turns and the effects' bursts are
// at their largest. Only this frame is drawn.
constexpr int drawn_frame = 41;
constexpr int grid = 12;  // a picture is compared as grid × grid block averages

/// A drawn frame as the average colour of each block of a grid over the screen.
using Blocks = std::array<std::array<int, 3>, grid * grid>;

Blocks read_blocks(SDL_Renderer* renderer, int width, int height) {
    std::vector<Uint8> rgba(static_cast<std::size_t>(width) * height * 4);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4);
    Blocks blocks{};
    for (int by = 0; by < grid; ++by) {
        for (int bx = 0; bx < grid; ++bx) {
            const int x0 = bx * width / grid, x1 = (bx + 1) * width / grid;
            const int y0 = by * height / grid, y1 = (by + 1) * height / grid;
            long sum[3] = {0, 0, 0};
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += rgba[(static_cast<std::size_t>(y) * width + x) * 4 + c];
            const long count = static_cast<long>(x1 - x0) * (y1 - y0);
            for (int c = 0; c < 3; ++c)
                blocks[by * grid + bx][c] = static_cast<int>(sum[c] / count);
        }
    }
    return blocks;
}

/// Each scene started afresh on a fresh install at this size, run to the drawn frame and
/// drawn there; one picture per scene, in scene_names' order (empty on a failure).
std::vector<Blocks> draw_every_scene(int width, int height) {
    std::vector<Blocks> pictures;
    test::Temp_folder folder;
    test::Game_harness game(folder.path(), width, height);
    EXPECT_TRUE(game.ready) << game.error;
    if (!game.ready) return {};
    for (const char* name : scene_names) {
        if (!game.h.engine.scenes().load_scene_now(name)) {
            ADD_FAILURE() << "no scene " << name;
            return {};
        }
        game.h.frames(drawn_frame);
        game.h.engine.renderer().draw(game.backend);
        pictures.push_back(read_blocks(game.backend.renderer(), width, height));
    }
    return pictures;
}

/// A screen shape: a small screen first, then larger ones of the same shape.
struct Shape {
    const char* name;
    std::vector<std::array<int, 2>> sizes;
};
const Shape shapes[] = {
    {"upright_3_4", {{240, 320}, {768, 1024}}},    {"sideways_4_3", {{320, 240}, {1024, 768}}},
    {"upright_9_16", {{540, 960}, {2160, 3840}}},  {"sideways_16_9", {{960, 540}, {3840, 2160}}},
    {"upright_9_20", {{540, 1200}, {1080, 2400}}}, {"sideways_20_9", {{1200, 540}, {2400, 1080}}},
};

void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.name;
}

std::string size_name(const std::array<int, 2>& size) {
    return std::to_string(size[0]) + "x" + std::to_string(size[1]);
}

class Screen_sizes : public ::testing::TestWithParam<Shape> {};

TEST_P(Screen_sizes, EverySceneDrawsOnLargeScreensAsOnASmallOneOfTheirShape) {
    // Scaling moves edges by a pixel and rasterises pictures anew, which shifts a block of
    // 1/144 of the screen by about 10 at most; a patch of the wrong picture, by 40 or more.
    constexpr int tolerance = 24;
    const Shape& shape = GetParam();
    const std::vector<Blocks> small = draw_every_scene(shape.sizes[0][0], shape.sizes[0][1]);
    ASSERT_EQ(small.size(), std::size(scene_names));
    for (std::size_t s = 1; s < shape.sizes.size(); ++s) {
        SCOPED_TRACE(size_name(shape.sizes[s]) + " against " + size_name(shape.sizes[0]));
        const std::vector<Blocks> large = draw_every_scene(shape.sizes[s][0], shape.sizes[s][1]);
        ASSERT_EQ(large.size(), small.size());
        for (std::size_t i = 0; i < large.size(); ++i) {
            int worst = 0, worst_block = 0;
            for (int b = 0; b < grid * grid; ++b)
                for (int c = 0; c < 3; ++c) {
                    const int d = std::abs(large[i][b][c] - small[i][b][c]);
                    if (d > worst) worst = d, worst_block = b;
                }
            EXPECT_LE(worst, tolerance)
                << scene_names[i] << ": block (" << worst_block % grid << ", " << worst_block / grid
                << ") of a " << grid << " x " << grid << " grid";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, Screen_sizes, ::testing::ValuesIn(shapes),
                         [](const ::testing::TestParamInfo<Shape>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
