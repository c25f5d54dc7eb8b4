/*
 * Reads the SVG text through an in-memory SDL stream and converts the result only when SDL_image
 * returns another pixel format.
 */
#include "platform/svg_raster.h"

#include <SDL.h>
#include <SDL_image.h>

namespace platform {

SDL_Surface* rasterise_svg(const std::string& svg, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    if (!raw) return nullptr;
    if (raw->format->format == SDL_PIXELFORMAT_RGBA32) return raw;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    // The conversion made a separate surface, so the first is freed whether or not it succeeded.
    SDL_FreeSurface(raw);
    return converted;
}

}  // namespace platform
