// The baseline of the start-up, memory and idle rows of bench/table.sh: the least an SDL2
// program does to show a frame, opened as the game opens its window (same flags, same
// renderer). It clears and presents once and quits; with SPOOKBALL_FIRST_PRESENT set it
// writes "first present: NS" (steady clock) on stderr after that present.
//   minimal_window            one frame (SDL_VIDEODRIVER=dummy: the headless baseline)
//   minimal_window --idle     presents a cleared frame at 60 fps until told to quit

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const bool idle = argc > 1 && std::strcmp(argv[1], "--idle") == 0;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "minimal_window: %s\n", SDL_GetError());
        return 2;
    }
    SDL_Window* window =
        SDL_CreateWindow("baseline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window
            ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
            : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "minimal_window: %s\n", SDL_GetError());
        return 2;
    }
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const std::uint64_t period = frequency / 60;
    std::uint64_t due = SDL_GetPerformanceCounter();
    bool first = true;
    for (bool running = true; running;) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) running = false;
        SDL_SetRenderDrawColor(renderer, 0x1d, 0x1b, 0x2e, 0xff);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (first && std::getenv("SPOOKBALL_FIRST_PRESENT")) {
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::steady_clock::now().time_since_epoch());
            std::fprintf(stderr, "first present: %lld\n", static_cast<long long>(ns.count()));
        }
        first = false;
        if (!idle) break;
        // Paced as the game paces itself where vsync does not hold it back.
        due += period;
        std::uint64_t now = SDL_GetPerformanceCounter();
        if (due + period < now) due = now;
        while (now + frequency / 1000 < due) {
            SDL_Delay(static_cast<Uint32>((due - now) * 1000 / frequency));
            now = SDL_GetPerformanceCounter();
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
