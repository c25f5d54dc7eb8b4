/*
 * Picks the assets folder by looking for sprites.toml in each candidate in turn, after any
 * override, which is returned unchecked.
 */
#include "platform/asset_paths.h"

#include <filesystem>

namespace platform {

std::string find_assets_dir(const char* override_dir, const std::string& base) {
    if (override_dir && *override_dir) return override_dir;
    namespace fs = std::filesystem;
    const fs::path folder(base.empty() ? "." : base);
    const fs::path beside = folder / "assets";
    // Normalising is textual: base "/usr/bin/" gives "/usr/share/spookball".
    const fs::path installed = (folder / ".." / "share" / "spookball").lexically_normal();
    for (const fs::path& candidate : {beside, installed}) {
        std::error_code code;
        if (fs::is_regular_file(candidate / "sprites.toml", code)) return candidate.string();
    }
    return beside.string();
}

}  // namespace platform
