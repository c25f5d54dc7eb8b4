#pragma once

#include <string>

struct SDL_Surface;

namespace platform {

/// The SVG text rasterised by SDL_image into a box of width × height pixels, its aspect kept
/// (the picture fills the box's width or its height), as an RGBA32 surface with straight
/// alpha. Null on failure, with IMG_GetError saying why. The caller frees the surface with
/// SDL_FreeSurface. This is how every sprite is drawn, so tests of the art call it too.
SDL_Surface* rasterise_svg(const std::string& svg, int width, int height);

}  // namespace platform
