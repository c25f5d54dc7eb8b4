#pragma once

#include <string>

namespace platform {

/// The folder holding the game's assets (sprites.toml, sprites/, fonts/, tuning.toml):
/// $SPOOKBALL_ASSETS when set, else an "assets" folder beside the executable, else the
/// source tree's assets folder the build was made from.
std::string assets_dir();

}  // namespace platform
