#pragma once

#include <string>
#include <vector>

struct SDL_Renderer;

#include "platform/ad_reports.h"
#include "platform/ads_service.h"

namespace platform {

class Engine;
class Font;
class Glyph_cache;

/// The desktop ads service: instead of a video, a full-screen card of our own that counts
/// down a few seconds of wall-clock time and then reports finished. Ads become ready
/// load_seconds after initialise() and again after each card. In test mode the card is
/// marked TEST. card() is what draw() shows; like a real video it covers the game, which
/// gets no input meanwhile (blocks_input()).
class House_ads final : public Ads_service {
public:
    /// The card as it should be drawn.
    struct Card {
        bool showing = false;
        /// Seconds until the card reports finished.
        double seconds_left = 0.0;
        /// Test mode: the card says TEST.
        bool test = false;
        std::string placement;
        /// The heading shown: the placement's name in words ("rewarded video").
        std::string title;
    };

    /// placements are the ones this game shows; others are never ready.
    explicit House_ads(Engine& engine,
                       std::vector<std::string> placements = {"video", "rewardedVideo"});

    void initialise(std::string_view game_id, bool test_mode) override;
    bool is_ready(std::string_view placement) const override;
    void show(std::string_view placement) override;
    void add_listener(Ads_listener& listener) override { reports_.add(listener); }
    void remove_listener(Ads_listener& listener) override { reports_.remove(listener); }
    /// Loads ads and counts the card down. A long frame (a hitch, the app in the background)
    /// counts as max_step_seconds, so the card is never skipped unseen.
    void update(double unscaled_seconds) override;

    /// Ends the showing card at once with skipped (the card's close button).
    void skip();
    const Card& card() const { return card_; }
    /// True from show() until the frame after the card ended, by which time its finish report
    /// has reached the listeners; the engine keeps every pointer and key from the game meanwhile.
    bool blocks_input() const { return card_.showing || finish_pending_; }
    /// Draws the showing card over the whole target (width × height pixels, SDL's y-down):
    /// a dark screen, a panel with the title, the whole seconds left and TEST in test mode.
    /// Texts need font (else only the panels are drawn). Nothing while no card shows. The
    /// engine calls it after every other overlay; allocates nothing once its sizes are warm.
    void draw(SDL_Renderer* target, int width, int height, Font* font);
    bool is_initialised() const { return initialised_; }
    const std::string& game_id() const { return game_id_; }

    /// Seconds from initialise(), or from the end of a card, until ads are ready.
    double load_seconds = 0.5;
    /// How long a card shows.
    double card_seconds = 5.0;
    static constexpr double max_step_seconds = 0.25;

private:
    bool known(std::string_view placement) const;
    void end_card(Ad_result result);
    /// Draws one line of text centred on x with its baseline at y.
    static void draw_text(SDL_Renderer* target, Glyph_cache& cache, const char* text, float x,
                          float y, unsigned colour);

    Ad_reports reports_;
    std::vector<std::string> placements_;
    std::string game_id_;
    bool initialised_ = false;
    bool test_mode_ = false;
    bool loaded_ = false;
    double load_left_ = 0.0;
    bool finish_pending_ = false;
    Card card_;
    char countdown_[16] = {};
};

}  // namespace platform
