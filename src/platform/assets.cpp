#include "platform/assets.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

namespace platform {

std::string assets_dir() {
    if (const char* env = std::getenv("SPOOKBALL_ASSETS"); env && *env) return env;
    if (char* base = SDL_GetBasePath()) {
        const std::filesystem::path beside = std::filesystem::path(base) / "assets";
        SDL_free(base);
        std::error_code code;
        if (std::filesystem::is_directory(beside, code)) return beside.string();
    }
    return SPOOKBALL_SOURCE_ASSETS;
}

}  // namespace platform
