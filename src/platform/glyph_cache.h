#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace platform {

/// One glyph of a cache: where its ink lies in the atlas and how it sits on the line.
struct Glyph {
    /// Ink box in the atlas, in texels (empty for a space).
    int atlas_x = 0, atlas_y = 0, width = 0, height = 0;
    /// Ink box's left edge from the pen, and its top edge above the baseline, in pixels.
    int left = 0, top = 0;
    /// Pen advance in pixels.
    int advance = 0;
};

/// The glyphs of one font at one pixel size, packed into one texture. Printable ASCII is
/// rasterised when the cache is made; other characters when first met. Once every glyph a
/// text uses is in, measuring and drawing it allocates nothing.
class Glyph_cache final {
public:
    /// Takes ownership of font, opened at pixel_size.
    Glyph_cache(TTF_Font* font, int pixel_size);
    ~Glyph_cache();
    Glyph_cache(const Glyph_cache&) = delete;
    Glyph_cache& operator=(const Glyph_cache&) = delete;

    int pixel_size() const { return pixel_size_; }
    /// Pixels from the baseline up to the top of a line, and down (negative) to its bottom.
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    /// Pixels from one baseline to the next.
    int line_skip() const { return line_skip_; }

    /// The glyph of a character, rasterised into the atlas on first use.
    const Glyph& glyph(char32_t codepoint);
    /// Extra advance between two characters (usually 0 or negative), in pixels.
    int kerning(char32_t previous, char32_t codepoint) const;
    /// Rasterises every glyph of a UTF-8 text that is not in yet.
    void warm(std::string_view text);
    /// Width in pixels of one line of UTF-8 text (advances and kerning; no line breaks).
    int line_width(std::string_view line);

    /// The atlas as a texture of renderer, uploaded again when glyphs were added. The
    /// texture belongs to the renderer; the cache never frees it after the renderer is gone.
    SDL_Texture* texture(SDL_Renderer* renderer);
    /// Forgets the texture (its renderer is going away or went away); nothing is freed.
    void release_texture();
    int atlas_width() const;
    int atlas_height() const;

    /// Counters for tests and diagnostics: glyphs rasterised, atlas uploads.
    int glyphs_rasterised() const { return glyphs_rasterised_; }
    int uploads() const { return uploads_; }

    /// Decodes the UTF-8 character at text[i] and moves i past it; bad bytes read as U+FFFD.
    static char32_t next_codepoint(std::string_view text, std::size_t& i);

private:
    Glyph rasterise(char32_t codepoint);
    bool grow();

    TTF_Font* font_;
    int pixel_size_;
    int ascent_ = 0, descent_ = 0, line_skip_ = 0;
    SDL_Surface* atlas_ = nullptr;
    int shelf_x_ = 1, shelf_y_ = 1, shelf_height_ = 0;
    std::array<Glyph, 128> ascii_{};
    std::array<bool, 128> ascii_known_{};
    std::unordered_map<char32_t, Glyph> others_;
    SDL_Renderer* texture_renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int texture_w_ = 0, texture_h_ = 0;
    /// Textures replaced by a larger one, kept until a later frame: a frame held back for
    /// drawing later (Frame_capture) may still draw from them.
    struct Retired {
        SDL_Texture* texture;
        int frame;
    };
    std::vector<Retired> retired_;
    bool dirty_ = true;
    int glyphs_rasterised_ = 0;
    int uploads_ = 0;
};

}  // namespace platform
