// The baseline of the drawn-frame row of bench/table.sh: one frame of 200 alpha-blended
// sprites (112 × 112 pixels each, scaled down from a 128 × 128 texture with soft edges) drawn by
// SDL's software renderer into a 1080 × 1920 target, the game's headless target. Prints the
// median time of a frame in milliseconds.
//   sprites [FRAMES]   frames to time (default 200)

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    constexpr int width = 1080, height = 1920, count = 200, side = 112, texels = 128;
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    SDL_Surface* picture =
        SDL_CreateRGBSurfaceWithFormat(0, texels, texels, 32, SDL_PIXELFORMAT_RGBA32);
    if (!renderer || !picture) {
        std::fprintf(stderr, "sprites: %s\n", SDL_GetError());
        return 2;
    }
    // A disc fading out towards its edge: every texel's alpha differs, as in the game's art.
    for (int y = 0; y < texels; ++y) {
        auto* row = reinterpret_cast<Uint8*>(picture->pixels) + y * picture->pitch;
        for (int x = 0; x < texels; ++x) {
            const float dx = (x + 0.5f) / texels - 0.5f, dy = (y + 0.5f) / texels - 0.5f;
            const float alpha = std::clamp(1.0f - 2.0f * std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            Uint8* texel = row + 4 * x;
            texel[0] = 0xe0, texel[1] = static_cast<Uint8>(0x40 + x), texel[2] = 0x90;
            texel[3] = static_cast<Uint8>(std::lround(alpha * 255.0f));
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    std::vector<SDL_Rect> places;
    unsigned state = 12345u;
    auto next = [&state](int range) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 8) % static_cast<unsigned>(range));
    };
    for (int i = 0; i < count; ++i)
        places.push_back({next(width - side), next(height - side), side, side});

    std::vector<double> times;
    for (int f = 0; f < frames + 10; ++f) {
        const auto start = std::chrono::steady_clock::now();
        SDL_SetRenderDrawColor(renderer, 0x1d, 0x1b, 0x2e, 0xff);
        SDL_RenderClear(renderer);
        for (const SDL_Rect& place : places)
            SDL_RenderCopy(renderer, texture, nullptr, &place);
        SDL_RenderFlush(renderer);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        if (f >= 10) times.push_back(took.count());  // the first frames warm the caches
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    std::printf("%.2f\n", times[times.size() / 2]);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(picture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    return 0;
}
