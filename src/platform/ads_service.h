#pragma once

#include <string_view>

#include "platform/ads_listener.h"

namespace platform {

/// A video advertising service as the game uses it. Reports reach the listeners on the
/// main thread between frames, never inside the call that caused them.
class Ads_service {
public:
    virtual ~Ads_service() = default;

    /// Starts the service for this game; test_mode asks for test ads only. Further calls
    /// do nothing.
    virtual void initialise(std::string_view game_id, bool test_mode) = 0;
    /// True when show(placement) would show an ad now.
    virtual bool is_ready(std::string_view placement) const = 0;
    /// Shows the placement's ad: on_start, later on_finish; on_error when it cannot.
    virtual void show(std::string_view placement) = 0;
    /// Registers a listener (not owned; remove it before it dies). Adding twice adds once.
    virtual void add_listener(Ads_listener& listener) = 0;
    /// Unregisters a listener; safe from inside a report and for one never added.
    virtual void remove_listener(Ads_listener& listener) = 0;
    /// Advances the service by one frame of wall-clock time; Engine::frame calls it.
    virtual void update(double unscaled_seconds) { (void)unscaled_seconds; }
};

}  // namespace platform
