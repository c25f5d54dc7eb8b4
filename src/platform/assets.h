#pragma once

#include <string>

namespace platform {

/// The folder holding the game's assets (sprites.toml, sprites/, fonts/, tuning.toml):
/// $SPOOKBALL_ASSETS when set, else found from the executable's folder (find_assets_dir).
std::string assets_dir();

}  // namespace platform
