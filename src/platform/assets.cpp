/*
 * Gives find_assets_dir the environment's override and SDL's base folder, left empty when SDL
 * reports none.
 */
#include "platform/assets.h"

#include "platform/asset_paths.h"

#include <SDL.h>

#include <cstdlib>

namespace platform {

std::string assets_dir() {
    std::string base;
    if (char* path = SDL_GetBasePath()) {
        base = path;
        SDL_free(path);
    }
    return find_assets_dir(std::getenv("SPOOKBALL_ASSETS"), base);
}

}  // namespace platform
