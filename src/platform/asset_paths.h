#pragma once

#include <string>

namespace platform {

/// Where the game's assets are for an executable in folder base (SDL_GetBasePath's answer):
/// override when set and not empty (the SPOOKBALL_ASSETS variable), else the first of
/// base/assets (a build tree, the browser's preloaded files) and base/../share/spookball
/// (an installed game) that holds sprites.toml. When neither does, base/assets, so the error
/// that follows names a real candidate. Only the file system is asked; no path of the
/// machine that built the game is involved.
std::string find_assets_dir(const char* override_dir, const std::string& base);

}  // namespace platform
