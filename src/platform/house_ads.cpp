#include "platform/house_ads.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/font.h"
#include "platform/glyph_cache.h"

namespace platform {

namespace {
// Frame times arrive as floats and their sums drift; a countdown this close to zero is done.
constexpr double time_epsilon = 1e-4;

// The card's colours (0xRRGGBB): night behind everything, a wall-purple panel with a light
// rim, white title, gold seconds, the shirt's pink for TEST.
constexpr unsigned night = 0x1d1b2e;
constexpr unsigned panel = 0x6b5b95;
constexpr unsigned panel_rim = 0x8a7bb8;
constexpr unsigned title_colour = 0xfefefe;
constexpr unsigned seconds_colour = 0xffc300;
constexpr unsigned test_colour = 0xef476f;

void set_colour(SDL_Renderer* target, unsigned rgb) {
    SDL_SetRenderDrawColor(target, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                           static_cast<Uint8>(rgb), 255);
}

/// "rewardedVideo" -> "rewarded video": the words of a placement name, in lower case.
std::string title_of(std::string_view placement) {
    std::string title;
    for (const char c : placement) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isupper(u) && !title.empty()) title += ' ';
        title += static_cast<char>(std::tolower(u));
    }
    return title;
}

/// A text size in pixels for a share of the screen's height, in steps of 4 pixels so that
/// resizing the window makes few glyph caches.
int text_pixels(int height, float share) {
    const int pixels = static_cast<int>(std::lround(static_cast<float>(height) * share / 4.0f)) * 4;
    return std::clamp(pixels, 8, Font::max_pixel_size);
}

}  // namespace

House_ads::House_ads(Engine& engine, std::vector<std::string> placements)
    : reports_(engine), placements_(std::move(placements)) {}

bool House_ads::known(std::string_view placement) const {
    return std::find(placements_.begin(), placements_.end(), placement) != placements_.end();
}

void House_ads::initialise(std::string_view game_id, bool test_mode) {
    if (initialised_) return;
    initialised_ = true;
    game_id_ = std::string(game_id);
    test_mode_ = test_mode;
    load_left_ = load_seconds;
}

bool House_ads::is_ready(std::string_view placement) const {
    return loaded_ && !card_.showing && known(placement);
}

void House_ads::show(std::string_view placement) {
    if (!initialised_) {
        reports_.error("ads are not initialised");
    } else if (!known(placement)) {
        reports_.error("unknown ad placement '" + std::string(placement) + "'");
    } else if (card_.showing) {
        reports_.error("an ad is already showing");
    } else if (!loaded_) {
        reports_.error("ad placement '" + std::string(placement) + "' is not ready");
    } else {
        card_.showing = true;
        card_.seconds_left = card_seconds;
        card_.test = test_mode_;
        card_.placement = std::string(placement);
        card_.title = title_of(placement);
        reports_.start(card_.placement);
    }
}

void House_ads::update(double unscaled_seconds) {
    // The engine ran the finish report before this call, so the game may have input again.
    finish_pending_ = false;
    if (!initialised_) return;
    const double step =
        std::isfinite(unscaled_seconds) ? std::clamp(unscaled_seconds, 0.0, max_step_seconds) : 0.0;
    if (card_.showing) {
        card_.seconds_left = std::max(0.0, card_.seconds_left - step);
        if (card_.seconds_left <= time_epsilon) end_card(Ad_result::finished);
    } else if (!loaded_) {
        load_left_ -= step;
        if (load_left_ <= time_epsilon) {
            loaded_ = true;
            for (const std::string& placement : placements_)
                reports_.ready(placement);
        }
    }
}

void House_ads::skip() {
    if (card_.showing) end_card(Ad_result::skipped);
}

void House_ads::end_card(Ad_result result) {
    std::string placement = std::move(card_.placement);
    card_ = Card{};
    // Like a real service, the next ad has to load before it is ready.
    loaded_ = false;
    load_left_ = load_seconds;
    finish_pending_ = true;
    reports_.finish(std::move(placement), result);
}

void House_ads::draw(SDL_Renderer* target, int width, int height, Font* font) {
    if (!card_.showing || !target || width <= 0 || height <= 0) return;
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
    set_colour(target, night);
    SDL_RenderFillRect(target, nullptr);

    // A panel of the screen's shape in the middle, where a video would play.
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float panel_w = w * 0.8f;
    const float panel_h = h * 0.6f;
    const float rim = std::max(2.0f, panel_w * 0.02f);
    const SDL_FRect outer{(w - panel_w) * 0.5f, (h - panel_h) * 0.5f, panel_w, panel_h};
    const SDL_FRect inner{outer.x + rim, outer.y + rim, outer.w - 2.0f * rim, outer.h - 2.0f * rim};
    set_colour(target, panel_rim);
    SDL_RenderFillRectF(target, &outer);
    set_colour(target, panel);
    SDL_RenderFillRectF(target, &inner);

    if (!font) return;
    const int seconds = std::max(1, static_cast<int>(std::ceil(card_.seconds_left - time_epsilon)));
    std::snprintf(countdown_, sizeof countdown_, "%d", seconds);
    const float centre_x = w * 0.5f;
    const int text_height = static_cast<int>(std::min(panel_h, panel_w * 1.5f));
    if (Glyph_cache* cache = font->cache(text_pixels(text_height, 0.08f))) {
        // A long title on a narrow screen is set smaller until it fits the panel.
        const float room = panel_w * 0.9f;
        const auto width_needed = static_cast<float>(cache->line_width(card_.title));
        if (width_needed > room) {
            const int smaller = static_cast<int>(static_cast<float>(cache->pixel_size()) * room /
                                                 width_needed / 4.0f) *
                                4;
            cache = font->cache(std::max(smaller, 8));
        }
        if (cache)
            draw_text(target, *cache, card_.title.c_str(), centre_x, outer.y + panel_h * 0.18f,
                      title_colour);
    }
    if (Glyph_cache* cache = font->cache(text_pixels(text_height, 0.3f))) {
        // The digits' ink sits on the baseline: lower it by half their height to centre them.
        draw_text(target, *cache, countdown_, centre_x,
                  outer.y + panel_h * 0.5f + static_cast<float>(cache->ascent()) * 0.35f,
                  seconds_colour);
    }
    if (card_.test) {
        if (Glyph_cache* cache = font->cache(text_pixels(text_height, 0.07f)))
            draw_text(target, *cache, "TEST", centre_x, outer.y + panel_h * 0.9f, test_colour);
    }
}

void House_ads::draw_text(SDL_Renderer* target, Glyph_cache& cache, const char* text, float x,
                          float y, unsigned colour) {
    const std::string_view line(text);
    SDL_Texture* texture = cache.texture(target);
    if (!texture) return;
    SDL_SetTextureColorMod(texture, static_cast<Uint8>(colour >> 16),
                           static_cast<Uint8>(colour >> 8), static_cast<Uint8>(colour));
    float pen = x - static_cast<float>(cache.line_width(line)) * 0.5f;
    char32_t previous = 0;
    for (std::size_t i = 0; i < line.size();) {
        const char32_t codepoint = Glyph_cache::next_codepoint(line, i);
        if (previous) pen += static_cast<float>(cache.kerning(previous, codepoint));
        const Glyph& g = cache.glyph(codepoint);
        if (g.width > 0 && g.height > 0) {
            const SDL_Rect from{g.atlas_x, g.atlas_y, g.width, g.height};
            const SDL_FRect to{pen + static_cast<float>(g.left), y - static_cast<float>(g.top),
                               static_cast<float>(g.width), static_cast<float>(g.height)};
            SDL_RenderCopyF(target, texture, &from, &to);
        }
        pen += static_cast<float>(g.advance);
        previous = codepoint;
    }
    // The cache's texture is shared with the UI's texts, which expect it untinted.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
}

}  // namespace platform
