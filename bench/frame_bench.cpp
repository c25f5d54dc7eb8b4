// Frame cost of the game's scenes, headless: the logic of one frame, and one frame drawn by
// the software renderer at 1080 × 1920 (as a window on that renderer draws it, and as
// headless screenshots are drawn), beside a baseline of plain alpha-blended sprites on the
// same renderer. Run: build/frame_bench [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/game_scene.h"
#include "content/scenes.h"
#include "content/startup.h"
#include "match/match.h"
#include "opponents/ghost.h"
#include "platform/engine.h"
#include "platform/headless_backend.h"
#include "platform/options.h"
#include "platform/random.h"
#include "platform/renderer.h"
#include "platform/scene_manager.h"
#include "match/autoplay.h"
#include "progression/records.h"

namespace {

/// An engine with the game's start-up done and one scene loaded, on a headless target.
struct Running_scene {
    /// copy: draw upright sprites as a window on the software renderer does (copies).
    Running_scene(const char* scene, int width, int height, bool copy = true)
        : engine(platform::Engine_config{{}, true}), backend(width, height, 1.0 / 60.0) {
        std::string error;
        platform::Random::init_state(1);
        platform::Options options;
        options.window_width = width;
        options.window_height = height;
        if (!backend.open(error) || !game_setup().prepare(engine, options, error)) {
            std::fprintf(stderr, "frame_bench: %s\n", error.c_str());
            std::abort();
        }
        engine.renderer().set_target_size(width, height);
        engine.renderer().set_copy_upright_quads(copy);
        engine.scenes().load_scene_now(scene);
        // Warm: every pool, glyph and list at its size, the atlas rasterised.
        for (int i = 0; i < 120; ++i)
            frame(true);
    }
    ~Running_scene() {
        engine.scenes().unload_all();
        engine.renderer().release_textures();
        engine.ui().release_textures();
        // The run's statics go with the engine: the next benchmark starts afresh.
        Startup::done = false;
        Match_choice::racket_in_use = {};
        Autoplay::switched_on = false;
        Records::reset_for_tests();
    }

    void frame(bool draw) {
        engine.frame(1.0 / 60.0);
        if (draw) engine.renderer().draw(backend);
    }

    platform::Engine engine;
    platform::Headless_backend backend;
};

/// A match on normal played by the built-in player, in play with seven live ghosts.
struct Running_match {
    Running_match(int width, int height, bool copy = true)
        : scene((Autoplay::switched_on = true, Match_choice::difficulty_index = 1, game_scene_name),
                width, height, copy) {
        for (int i = 0; i < 600 && find_match(scene.engine.scenes()); ++i)
            scene.frame(i % 10 == 0);
        if (!find_match(scene.engine.scenes()) || Ghost::ghost_pools.empty()) {
            std::fprintf(stderr, "frame_bench: the match did not start\n");
            std::abort();
        }
        while (find_match(scene.engine.scenes())->ghost_list.size() < 7)
            find_match(scene.engine.scenes())
                ->ghost_list.push_back(Ghost::ghost_pools[0].activate());
        for (int i = 0; i < 60; ++i)
            scene.frame(true);  // the new ghosts risen, everything drawn once more
    }
    Running_scene scene;
};

void match_logic_frame(benchmark::State& state) {
    Running_match match(540, 960);
    for (auto _ : state)
        match.scene.frame(false);
    const Match* live = find_match(match.scene.engine.scenes());
    state.counters["ghosts"] = static_cast<double>(live ? live->ghost_list.size() : 0);
}

void match_drawn_frame(benchmark::State& state) {
    Running_match match(1080, 1920);
    for (auto _ : state)
        match.scene.frame(true);
}

/// As a window draws it: the frame held back and its digest taken before it is drawn (the
/// cost of telling an unchanged frame, paid by every frame that changes).
void match_drawn_frame_held(benchmark::State& state) {
    Running_match match(1080, 1920);
    match.scene.engine.renderer().set_reuse_unchanged_frames(true);
    for (auto _ : state)
        match.scene.frame(true);
}

/// As headless screenshots are drawn: every sprite filled as two triangles.
void match_drawn_frame_headless(benchmark::State& state) {
    Running_match match(1080, 1920, false);
    for (auto _ : state)
        match.scene.frame(true);
}

/// The baseline: 200 alpha-blended sprites of 256 × 256 pixels copied onto a cleared
/// 1080 × 1920 target by SDL's software renderer.
void baseline_blended_sprites(benchmark::State& state) {
    constexpr int width = 1080, height = 1920, size = 256, count = 200;
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    SDL_Surface* picture =
        SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!renderer || !picture) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    // A disc with a soft edge: every texel is blended, some half transparent.
    auto* texels = static_cast<Uint32*>(picture->pixels);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x - size / 2),
                        dy = static_cast<float>(y - size / 2);
            const float edge = static_cast<float>(size / 2) - std::sqrt(dx * dx + dy * dy);
            const Uint32 alpha = static_cast<Uint32>(std::clamp(edge * 16.0f, 0.0f, 255.0f));
            texels[y * picture->pitch / 4 + x] = alpha << 24 | 0x00ffd166u;
        }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0x1d, 0x1b, 0x2e, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < count; ++i) {
            const SDL_Rect at{(i * 97) % (width - size), (i * 181) % (height - size), size, size};
            SDL_RenderCopy(renderer, texture, nullptr, &at);
        }
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(picture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

BENCHMARK(match_logic_frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(match_drawn_frame)->Unit(benchmark::kMillisecond);
BENCHMARK(match_drawn_frame_held)->Unit(benchmark::kMillisecond);
BENCHMARK(match_drawn_frame_headless)->Unit(benchmark::kMillisecond);
BENCHMARK(baseline_blended_sprites)->Unit(benchmark::kMillisecond);

void logic_frame(benchmark::State& state, const char* scene) {
    Running_scene running(scene, 540, 960);
    for (auto _ : state)
        running.frame(false);
}

void drawn_frame(benchmark::State& state, const char* scene) {
    Running_scene running(scene, 1080, 1920);
    for (auto _ : state)
        running.frame(true);
}

BENCHMARK_CAPTURE(logic_frame, sandbox, "sandbox")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(logic_frame, widgets, "widgets")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(drawn_frame, sandbox, "sandbox")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawn_frame, widgets, "widgets")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
