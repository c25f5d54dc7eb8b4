/*
 * Turns characters into ink boxes in one atlas surface in memory and mirrors that surface in a
 * texture. A lookup that misses rasterises the character, packs its ink on the current shelf and
 * marks the atlas dirty; the next texture() call uploads it. Look up every glyph a draw needs
 * before taking the texture and the atlas size, since a new glyph may double the height. Texel
 * positions already handed out stay valid through that growth, because packed glyphs never move.
 */
#include "platform/glyph_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "platform/time.h"

namespace platform {

namespace {

constexpr int max_atlas_side = 4096;
// Room kept clear around each glyph so filtering never picks up a neighbour.
constexpr int padding = 1;

SDL_Surface* make_atlas(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    // Transparent white, so filtered edges fade out rather than darken.
    if (s) SDL_FillRect(s, nullptr, 0x00FFFFFFu);
    return s;
}

}  // namespace

Glyph_cache::Glyph_cache(TTF_Font* font, int pixel_size) : font_(font), pixel_size_(pixel_size) {
    ascent_ = TTF_FontAscent(font_);
    descent_ = TTF_FontDescent(font_);
    line_skip_ = TTF_FontLineSkip(font_);
    // Room for printable ASCII on the first try at this size, in a power-of-two square.
    int side = 64;
    // The descent is negative, so subtracting it gives the full line height. At pixel size 32,
    // ascent 30 and descent -8 the estimate is 95 × 34 × 40 = 129200 texels; 256² = 65536 is too
    // small, so side becomes 512.
    while (side < max_atlas_side &&
           side * side < 95 * (pixel_size + 2 * padding) * (ascent_ - descent_ + 2 * padding))
        side *= 2;
    atlas_ = make_atlas(side, side);
    for (char32_t c = 32; c < 127; ++c)
        glyph(c);
}

Glyph_cache::~Glyph_cache() {
    // The texture is left to its renderer, which may already be gone.
    if (atlas_) SDL_FreeSurface(atlas_);
    if (font_) TTF_CloseFont(font_);
}

int Glyph_cache::atlas_width() const {
    return atlas_ ? atlas_->w : 0;
}

int Glyph_cache::atlas_height() const {
    return atlas_ ? atlas_->h : 0;
}

// Needs i < text.size(), and moves i by at least one byte whatever it finds, so loops over a text
// end. Bytes C3 A9 give lead bits 3 and continuation bits 0x29, hence (3 << 6) | 0x29 = 0xE9.
char32_t Glyph_cache::next_codepoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence that would run past the end uses up the rest of the text as one U+FFFD.
    if (i + static_cast<std::size_t>(extra) >= text.size()) {
        i = text.size();
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80) {
            // Stops at the offending byte without consuming it, so the next call decodes it as a
            // lead byte.
            i += static_cast<std::size_t>(k);
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// The result is stored even when rasterising failed, so such a character is not tried again on
// each lookup. The reference stays valid as later glyphs arrive: the array is fixed, and an
// unordered_map keeps its elements in place when it rehashes.
const Glyph& Glyph_cache::glyph(char32_t codepoint) {
    if (codepoint < 128) {
        if (!ascii_known_[codepoint]) {
            ascii_[codepoint] = rasterise(codepoint);
            ascii_known_[codepoint] = true;
        }
        return ascii_[codepoint];
    }
    auto found = others_.find(codepoint);
    if (found != others_.end()) return found->second;
    return others_.emplace(codepoint, rasterise(codepoint)).first->second;
}

int Glyph_cache::kerning(char32_t previous, char32_t codepoint) const {
    // 0 means there is no character before this one, as at the start of a line.
    if (previous == 0) return 0;
    return TTF_GetFontKerningSizeGlyphs32(font_, previous, codepoint);
}

// Warming a text before texture() gathers its new glyphs into one upload.
void Glyph_cache::warm(std::string_view text) {
    for (std::size_t i = 0; i < text.size();)
        glyph(next_codepoint(text, i));
}

int Glyph_cache::line_width(std::string_view line) {
    int width = 0;
    char32_t previous = 0;
    for (std::size_t i = 0; i < line.size();) {
        const char32_t cp = next_codepoint(line, i);
        width += kerning(previous, cp) + glyph(cp).advance;
        previous = cp;
    }
    return width;
}

bool Glyph_cache::grow() {
    if (!atlas_ || atlas_->h >= max_atlas_side) return false;
    // Taller, same width: the shelves already packed stay where they are.
    SDL_Surface* bigger = make_atlas(atlas_->w, atlas_->h * 2);
    if (!bigger) return false;
    // Copies colour and alpha as they are; blending would mix soft edges with the clear
    // background.
    SDL_SetSurfaceBlendMode(atlas_, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(atlas_, nullptr, bigger, nullptr);
    SDL_FreeSurface(atlas_);
    atlas_ = bigger;
    dirty_ = true;
    return true;
}

Glyph Glyph_cache::rasterise(char32_t codepoint) {
    Glyph g;
    ++glyphs_rasterised_;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font_, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) return g;
    g.advance = advance;
    SDL_Surface* rendered =
        TTF_RenderGlyph32_Blended(font_, codepoint, SDL_Color{255, 255, 255, 255});
    if (!rendered) return g;
    if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        rendered = converted;
        if (!rendered) return g;
    }
    // The rendered surface starts min(0, minx) from the pen and max(ascent, maxy) above the
    // baseline; only its inked part goes into the atlas.
    int x0 = rendered->w, y0 = rendered->h, x1 = -1, y1 = -1;
    SDL_LockSurface(rendered);
    for (int y = 0; y < rendered->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(rendered->pixels) + y * rendered->pitch);
        for (int x = 0; x < rendered->w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    SDL_UnlockSurface(rendered);
    // The box is still inverted, so no pixel had ink: the glyph keeps its advance and takes no
    // atlas room.
    if (x1 < 0) {
        SDL_FreeSurface(rendered);
        return g;
    }
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    // In an atlas 512 wide with shelf_x_ at 500, a glyph 11 wide just fits (500 + 11 + 1 = 512);
    // one 12 wide starts a new shelf below the tallest glyph of this one.
    if (shelf_x_ + w + padding > atlas_->w) {
        shelf_x_ = padding;
        shelf_y_ += shelf_height_ + padding;
        shelf_height_ = 0;
    }
    // Growing adds height only, so a glyph too wide for the atlas can never fit.
    bool fits = w + 2 * padding <= atlas_->w;
    while (fits && shelf_y_ + h + padding > atlas_->h)
        fits = grow();
    if (!fits) {
        // No room left: the character keeps its advance but shows no ink.
        SDL_FreeSurface(rendered);
        return g;
    }
    SDL_Rect from{x0, y0, w, h};
    SDL_Rect to{shelf_x_, shelf_y_, w, h};
    SDL_SetSurfaceBlendMode(rendered, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(rendered, &from, atlas_, &to);
    SDL_FreeSurface(rendered);
    g.atlas_x = to.x;
    g.atlas_y = to.y;
    g.width = w;
    g.height = h;
    // Moves the ink box from surface to pen coordinates. With minx -2 and ink from column 0, left
    // is -2; with ascent 30, maxy 22 and ink from row 8, top is 22.
    g.left = std::min(0, minx) + x0;
    g.top = std::max(ascent_, maxy) - y0;
    shelf_x_ += w + padding;
    shelf_height_ = std::max(shelf_height_, h);
    dirty_ = true;
    return g;
}

SDL_Texture* Glyph_cache::texture(SDL_Renderer* renderer) {
    if (!renderer || !atlas_) return nullptr;
    if (!retired_.empty()) {
        std::erase_if(retired_, [](const Retired& r) {
            // Textures retired in the current frame may still be drawn from, so they wait for a
            // call in a later frame.
            if (r.frame == Time::frame_count) return false;
            SDL_DestroyTexture(r.texture);
            return true;
        });
    }
    if (texture_ && texture_renderer_ == renderer && !dirty_) return texture_;
    if (texture_ &&
        (texture_renderer_ != renderer || texture_w_ != atlas_->w || texture_h_ != atlas_->h)) {
        // Same renderer: the old one goes once this frame is drawn. Another renderer: it owns
        // the old one.
        if (texture_renderer_ == renderer) retired_.push_back({texture_, Time::frame_count});
        texture_ = nullptr;
    }
    if (!texture_) {
        texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     atlas_->w, atlas_->h);
        if (!texture_) return nullptr;
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
        texture_renderer_ = renderer;
        texture_w_ = atlas_->w;
        texture_h_ = atlas_->h;
    }
    SDL_UpdateTexture(texture_, nullptr, atlas_->pixels, atlas_->pitch);
    ++uploads_;
    dirty_ = false;
    return texture_;
}

void Glyph_cache::release_texture() {
    texture_ = nullptr;
    retired_.clear();  // the renderer going frees them
    // Cleared so that a new renderer at the same address is not taken for the old one.
    texture_renderer_ = nullptr;
    dirty_ = true;
}

}  // namespace platform
