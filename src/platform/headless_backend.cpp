/*
 * Draws into an SDL surface in memory, which save_png() can write out as an image. open() must
 * succeed before present() or save_png(), since both work on what it makes.
 */
#include "platform/headless_backend.h"

#include <SDL.h>
#include <SDL_image.h>

namespace platform {

Headless_backend::Headless_backend(int width, int height, double frame_seconds)
    : width_(width), height_(height), frame_seconds_(frame_seconds) {}

Headless_backend::~Headless_backend() {
    // The renderer goes first because it draws into the surface.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool Headless_backend::open(std::string& error) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    // One check covers both steps: a failed surface leaves renderer_ null too.
    if (!renderer_) {
        error = std::string("cannot make the headless drawing target: ") + SDL_GetError();
        return false;
    }
    // SDL's default is no blending, which would paint translucent fills as solid.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return true;
}

Backend_events Headless_backend::poll(Engine&) {
    if (gamepads_.is_open()) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            gamepads_.handle(e);
        gamepads_.play_rumble();
    }
    return {};
}

void Headless_backend::present() {
    SDL_RenderPresent(renderer_);
}

bool Headless_backend::save_png(const std::string& path, std::string& error) {
    // SDL may batch drawing, so pending commands must reach the surface before its pixels are
    // saved.
    SDL_RenderFlush(renderer_);
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        error = "cannot write screenshot " + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace platform
