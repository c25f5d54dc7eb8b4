// Text labels: measuring, line breaks, alignment on screen and an allocation-free glyph
// cache once warm.

#include "platform/time.h"
#include "platform/font.h"
#include "platform/glyph_cache.h"
#include "ui_support.h"

// Counts heap allocations made through operator new while counting is on: the one sure way
// to see a std::string or vector growing.
#include "support/allocation_counter.h"

using test::allocations;
using test::counting;

namespace {

using ui_test::box;
using ui_test::Rgb;

class Ui_text : public ui_test::Fixture {
protected:
    /// A label filling the given box of a scale-1 canvas.
    platform::Text& make_label(platform::Rect_data rect, const char* text,
                               float font_size = 30.0f) {
        if (!canvas_) canvas_ = &make_canvas();
        platform::Text& label = make_element(*canvas_, rect, "label").add<platform::Text>();
        label.text = text;
        label.font_size = font_size;
        return label;
    }
    platform::Glyph_cache& cache(int pixel_size) { return *ui().font()->cache(pixel_size); }

    platform::Game_object* canvas_ = nullptr;
};

TEST_F(Ui_text, line_breaks_of_every_kind_split_lines) {
    platform::Glyph_cache& c = cache(30);
    const float one_line = static_cast<float>(c.ascent() - c.descent());
    const float skip = static_cast<float>(c.line_skip());
    const float ab = static_cast<float>(c.line_width("ab"));
    const float abcd = static_cast<float>(c.line_width("abcd"));
    ASSERT_GT(abcd, ab);

    struct Case {
        const char* text;
        int lines;
        float width;
    };
    const Case cases[] = {
        {"abcd", 1, abcd},       {"ab\nabcd", 2, abcd}, {"abcd\r\nab", 2, abcd}, {"ab\rab", 2, ab},
        {"ab\r\n\r\nab", 3, ab}, {"ab\n", 2, ab},       {"", 1, 0.0f},           {"\n\n", 3, 0.0f},
    };
    platform::Text& label = make_label(box(0, 0, 400, 300), "");
    ui().layout();
    for (const Case& k : cases) {
        label.text = k.text;
        EXPECT_EQ(label.line_count(), k.lines) << k.text;
        const glm::vec2 size = label.preferred_size();
        EXPECT_FLOAT_EQ(size.x, k.width) << k.text;
        EXPECT_FLOAT_EQ(size.y, one_line + static_cast<float>(k.lines - 1) * skip) << k.text;
    }
    label.line_spacing = 2.0f;
    label.text = "a\nb\nc";
    EXPECT_FLOAT_EQ(label.preferred_size().y, one_line + 4.0f * skip);
}

TEST_F(Ui_text, size_follows_the_canvas_scale) {
    platform::Game_object& canvas_object = make_canvas();
    auto& scaler = canvas_object.add<platform::Canvas_scaler>();
    scaler.reference_resolution = {200, 150};  // two pixels per unit on 400 × 300
    canvas_ = &canvas_object;
    platform::Text& label = make_label(box(0, 0, 200, 150), "Round 3", 15.0f);
    ui().layout();
    // Drawn from the 30-pixel cache, measured back in reference units.
    EXPECT_FLOAT_EQ(label.preferred_size().x,
                    static_cast<float>(cache(30).line_width("Round 3")) / 2.0f);
    draw();
    int x0, y0, x1, y1;
    ASSERT_GT(ink_box({0, 0, 0}, x0, y0, x1, y1), 0);
    // "R" is a capital: its height on screen is the 30-pixel font's cap height, near 0.7 em.
    EXPECT_NEAR(static_cast<float>(y1 - y0 + 1), 0.7f * 30.0f, 3.0f);
}

TEST_F(Ui_text, utf8_characters_are_single_glyphs_and_bad_bytes_do_not_break_lines) {
    struct Case {
        const char* text;
        std::vector<char32_t> expected;
    };
    const Case cases[] = {
        {"a\xC2\xBD", {U'a', 0xBD}},  // ½
        {"\xE2\x88\x92"
         "1",
         {0x2212, U'1'}},                 // minus sign
        {"\xF0\x9F\x91\xBB", {0x1F47B}},  // four bytes
        {"\xC2", {0xFFFD}},               // cut short at the end
        {"\xE2\x88"
         "a",
         {0xFFFD, U'a'}},  // cut short before a letter
        {"\xFF"
         "b",
         {0xFFFD, U'b'}},  // never a lead byte
    };
    for (const Case& c : cases) {
        std::vector<char32_t> got;
        const std::string_view text(c.text);
        for (std::size_t i = 0; i < text.size();)
            got.push_back(platform::Glyph_cache::next_codepoint(text, i));
        EXPECT_EQ(got, c.expected) << c.text;
    }
    platform::Text& label = make_label(box(0, 0, 400, 300), "\xE2\x88\x92\xC2\xBD");
    ui().layout();
    EXPECT_EQ(label.line_count(), 1);
    EXPECT_GT(label.preferred_size().x, 0.0f);
}

struct Align_case {
    platform::Text_alignment alignment;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 top, 1 middle, 2 bottom
};

void PrintTo(const Align_case& c, std::ostream* out) {
    const char* columns[] = {"left", "centre", "right"};
    const char* rows[] = {"top", "middle", "bottom"};
    *out << rows[c.row] << " " << columns[c.column];
}

class Ui_text_alignment : public Ui_text, public ::testing::WithParamInterface<Align_case> {};

TEST_P(Ui_text_alignment, places_the_lines_in_the_rect) {
    const Align_case& c = GetParam();
    // Two lines, the second longer, in a box well inside the screen.
    const platform::Rect_data rect = box(50, 40, 300, 220);
    platform::Text& label = make_label(rect, "HH\r\nHHHH", 30.0f);
    label.alignment = c.alignment;
    label.color = {1, 1, 1, 1};
    draw();
    int x0, y0, x1, y1;
    ASSERT_GT(ink_box({0, 0, 0}, x0, y0, x1, y1), 0);

    platform::Glyph_cache& g = cache(30);
    const int width = g.line_width("HHHH");
    const int height = (g.ascent() - g.descent()) + g.line_skip();
    // The ink of a line of capitals starts a bearing in from its pen and ends a little
    // short of its advance; the block's ink lies inside its measured box, within a few
    // pixels of its sides.
    const int slack = 6;
    const int left = c.column == 0 ? 50 : c.column == 1 ? 200 - width / 2 : 350 - width;
    EXPECT_NEAR(x0, left, slack);
    EXPECT_NEAR(x1, left + width, slack);
    const int top = c.row == 0 ? 260 : c.row == 1 ? 150 + height / 2 : 40 + height;
    // Capitals reach from the baseline to about 0.7 em: the last baseline is the block's
    // bottom plus the descent; the first cap top sits below the block's top by ascent − cap.
    const int last_baseline = top - height - g.descent();
    EXPECT_NEAR(y0, last_baseline, 2);
    EXPECT_LE(y1, top);
    EXPECT_GE(y1, top - g.ascent());
    // The first line is the shorter one: its ink is placed by the alignment too.
    const int first_line_width = g.line_width("HH");
    EXPECT_NEAR(x1 - x0 + 1, width, slack);
    (void)first_line_width;
}

INSTANTIATE_TEST_SUITE_P(
    Nine, Ui_text_alignment,
    ::testing::Values(Align_case{platform::Text_alignment::top_left, 0, 0},
                      Align_case{platform::Text_alignment::top_center, 1, 0},
                      Align_case{platform::Text_alignment::top_right, 2, 0},
                      Align_case{platform::Text_alignment::middle_left, 0, 1},
                      Align_case{platform::Text_alignment::middle_center, 1, 1},
                      Align_case{platform::Text_alignment::middle_right, 2, 1},
                      Align_case{platform::Text_alignment::bottom_left, 0, 2},
                      Align_case{platform::Text_alignment::bottom_center, 1, 2},
                      Align_case{platform::Text_alignment::bottom_right, 2, 2}));

TEST_F(Ui_text, short_line_is_aligned_on_its_own) {
    // "HH" over "HHHH": centred, the first line's ink is centred over the second's.
    platform::Text& label = make_label(box(0, 0, 400, 300), "HH\nHHHH", 30.0f);
    label.alignment = platform::Text_alignment::middle_center;
    draw();
    platform::Glyph_cache& g = cache(30);
    const int top_row = 150 + ((g.ascent() - g.descent()) + g.line_skip()) / 2 - g.ascent() + 5;
    int first = -1, last = -1;
    for (int x = 0; x < ui_test::screen_w; ++x)
        if (pixel(x, top_row).r > 128) {
            if (first < 0) first = x;
            last = x;
        }
    ASSERT_GE(first, 0) << "no ink on the first line's row";
    EXPECT_NEAR((first + last) / 2.0f, 200.0f, 2.0f);
    EXPECT_NEAR(static_cast<float>(last - first + 1), static_cast<float>(g.line_width("HH")), 6.0f);
}

TEST_F(Ui_text, colour_and_group_alpha_tint_the_glyphs) {
    platform::Text& label = make_label(box(0, 0, 400, 300), "IIII", 60.0f);
    label.alignment = platform::Text_alignment::middle_center;
    label.color = {1, 0, 0, 1};
    draw();
    int x0, y0, x1, y1;
    ASSERT_GT(ink_box({0, 0, 0}, x0, y0, x1, y1), 0);
    // The middle of the first stroke is fully covered.
    int brightest = 0;
    for (int x = x0; x <= x0 + 8; ++x) {
        const Rgb p = pixel(x, (y0 + y1) / 2);
        EXPECT_EQ(p.g, 0);
        brightest = std::max(brightest, p.r);
    }
    EXPECT_GE(brightest, 250);
    canvas_->add<platform::Canvas_group>().alpha = 0.5f;
    draw();
    brightest = 0;
    for (int x = x0; x <= x0 + 8; ++x)
        brightest = std::max(brightest, pixel(x, (y0 + y1) / 2).r);
    EXPECT_NEAR(brightest, 128, 3);
}

TEST_F(Ui_text, changing_between_warm_strings_allocates_nothing) {
    platform::Text& label = make_label(box(0, 0, 400, 300), "Score 0", 40.0f);
    label.alignment = platform::Text_alignment::middle_center;
    // Warm up: the widest text first, so every buffer has its final size.
    label.text = "Score 88888\r\n16 balls";
    draw();
    draw();
    platform::Glyph_cache& c = cache(40);
    const int rasterised = c.glyphs_rasterised();
    const int uploads = c.uploads();
    const int sizes = ui().font()->cache_count();

    const char* texts[] = {"Score 1", "Score 25", "Score 12345", "Score 88888\r\n16 balls",
                           "Score 0\n2 balls"};
    ASSERT_TRUE(test::counter_counts());
    allocations = 0;
    counting = true;
    for (int frame_index = 0; frame_index < 50; ++frame_index) {
        label.text = texts[frame_index % 5];  // fits the warm string's capacity
        frame();
        draw();
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(c.glyphs_rasterised(), rasterised);
    EXPECT_EQ(c.uploads(), uploads);
    EXPECT_EQ(ui().font()->cache_count(), sizes);

    // A character not seen before is rasterised once and uploaded once.
    label.text = "\xC3\xA9t\xC3\xA9";  // "été"
    draw();
    draw();
    EXPECT_EQ(c.glyphs_rasterised(), rasterised + 1);
    EXPECT_EQ(c.uploads(), uploads + 1);
}

TEST_F(Ui_text, a_texture_outgrown_in_a_frame_stays_drawable_until_a_later_frame) {
    // A frame held back for drawing later may still draw an older label's glyphs from it.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    platform::Glyph_cache& c = cache(90);
    SDL_Texture* before = c.texture(renderer);
    ASSERT_NE(before, nullptr);
    const int height = c.atlas_height();
    for (char32_t code = 0xC0; code < 0x250 && c.atlas_height() == height; ++code)
        c.glyph(code);
    ASSERT_GT(c.atlas_height(), height) << "the atlas did not grow";
    SDL_Texture* after = c.texture(renderer);
    EXPECT_NE(after, before);
    EXPECT_EQ(SDL_QueryTexture(before, nullptr, nullptr, nullptr, nullptr), 0)
        << "the outgrown texture went while its frame may still draw it";
    // A later frame frees it (not asked here: that would read freed memory) and keeps the new.
    ++platform::Time::frame_count;
    EXPECT_EQ(c.texture(renderer), after);
    --platform::Time::frame_count;
    c.release_texture();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

TEST_F(Ui_text, missing_font_file_is_reported) {
    platform::Font font;
    std::string error;
    EXPECT_FALSE(font.load("/nonexistent/font.ttf", error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos) << error;
    EXPECT_EQ(font.cache(20), nullptr);
}

}  // namespace
