/*
 * Gives the game an ads service that has nothing to show: readiness is a constant no, listeners
 * are handed to the report helper, and a show request ends in that helper's error report instead
 * of an ad.
 */
#pragma once

#include "platform/ad_reports.h"
#include "platform/ads_service.h"

namespace platform {

class Engine;

/// Ads switched off (--no-ads): never ready; show() reports an error.
class No_ads final : public Ads_service {
public:
    explicit No_ads(Engine& engine) : reports_(engine) {}

    void initialise(std::string_view game_id, bool test_mode) override {
        (void)game_id;
        (void)test_mode;
    }
    bool is_ready(std::string_view placement) const override {
        (void)placement;
        return false;
    }
    void show(std::string_view placement) override;
    void add_listener(Ads_listener& listener) override { reports_.add(listener); }
    void remove_listener(Ads_listener& listener) override { reports_.remove(listener); }

private:
    Ad_reports reports_;
};

}  // namespace platform
