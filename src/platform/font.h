#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/glyph_cache.h"

namespace platform {

/// A TrueType font file and its glyph caches, one per pixel size drawn.
class Font final {
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Opens the font file (checked at once); false with a reason when it cannot be read.
    bool load(const std::string& path, std::string& error);
    bool loaded() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

    /// The glyph cache for a pixel size (clamped to 1..max_pixel_size), made on first use;
    /// null when no font is loaded.
    Glyph_cache* cache(int pixel_size);
    /// Number of pixel sizes cached so far.
    int cache_count() const { return static_cast<int>(caches_.size()); }
    /// Forgets every cache's texture (see Glyph_cache::release_texture).
    void release_textures();

    /// Larger text is drawn from this size's glyphs, magnified; printable ASCII at this size
    /// fits the largest atlas.
    static constexpr int max_pixel_size = 256;

private:
    std::string path_;
    std::vector<std::unique_ptr<Glyph_cache>> caches_;
    bool ttf_started_ = false;
};

}  // namespace platform
