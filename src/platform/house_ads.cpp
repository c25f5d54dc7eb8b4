#include "platform/house_ads.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Frame times arrive as floats and their sums drift; a countdown this close to zero is done.
constexpr double time_epsilon = 1e-4;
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
        reports_.start(card_.placement);
    }
}

void House_ads::update(double unscaled_seconds) {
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
    reports_.finish(std::move(placement), result);
}

}  // namespace platform
