#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "platform/graphic.h"

namespace platform {

class Font;
class Glyph_cache;

/// Where a Text puts its lines inside its rect.
enum class Text_alignment {
    top_left,
    top_center,
    top_right,
    middle_left,
    middle_center,
    middle_right,
    bottom_left,
    bottom_center,
    bottom_right,
};

/// A text label: UTF-8 lines ("\n", "\r\n" or "\r" break a line) drawn with the UI's font
/// inside its element's rect. Lines are not wrapped; text wider than the rect overflows
/// it by the alignment. Glyphs come from a cache per pixel size, so a label whose text
/// changes among characters already drawn allocates nothing.
class Text final : public Graphic {
public:
    std::string text;
    /// Size of the font's em in reference units.
    float font_size = 40.0f;
    Text_alignment alignment = Text_alignment::top_left;
    /// Multiplies the font's distance from one baseline to the next.
    float line_spacing = 1.0f;
    /// Drawn with this font; null uses the UI's font.
    Font* font = nullptr;

    /// The size the text needs (widest line × height of all lines) in reference units, at
    /// the scale of its canvas's last layout; zero without a font.
    glm::vec2 preferred_size();
    /// Number of lines (an empty text has one).
    int line_count() const;

    void draw(Ui_draw_context& context, const Ui_node& node) override;

private:
    Font* resolve_font() const;
    /// The glyph cache for drawing with font at a canvas scale, and the reference units one
    /// of its pixels covers.
    Glyph_cache* cache_for(Font* f, float scale_factor, float& units_per_pixel) const;
};

}  // namespace platform
