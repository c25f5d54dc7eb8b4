/*
 * Checks a font file once on loading, then opens it again for each pixel size asked for and keeps
 * the resulting cache for reuse. The caches are dropped before SDL_ttf shuts down, since they were
 * made from its open fonts.
 */
#include "platform/font.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace platform {

Font::Font() = default;

Font::~Font() {
    caches_.clear();
    if (ttf_started_) TTF_Quit();
}

bool Font::load(const std::string& path, std::string& error) {
    if (!ttf_started_) {
        if (TTF_Init() != 0) {
            error = std::string("cannot start the font renderer: ") + TTF_GetError();
            return false;
        }
        ttf_started_ = true;
    }
    TTF_Font* probe = TTF_OpenFont(path.c_str(), 16);
    // A failed load returns before the old path and caches are touched.
    if (!probe) {
        error = "cannot read font " + path + ": " + TTF_GetError();
        return false;
    }
    TTF_CloseFont(probe);
    // Pointers that cache() gave out earlier end here.
    caches_.clear();
    path_ = path;
    return true;
}

Glyph_cache* Font::cache(int pixel_size) {
    if (path_.empty()) return nullptr;
    // A request for 400 shares the 256 cache.
    pixel_size = std::clamp(pixel_size, 1, max_pixel_size);
    for (const auto& c : caches_)
        if (c->pixel_size() == pixel_size) return c.get();
    TTF_Font* font = TTF_OpenFont(path_.c_str(), pixel_size);
    if (!font) return nullptr;
    caches_.push_back(std::make_unique<Glyph_cache>(font, pixel_size));
    return caches_.back().get();
}

void Font::release_textures() {
    for (const auto& c : caches_)
        c->release_texture();
}

}  // namespace platform
