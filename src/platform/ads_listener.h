#pragma once

#include <string_view>

namespace platform {

/// How a shown ad ended.
enum class Ad_result { finished, skipped, failed };

/// Receives an ads service's reports, on the main thread between frames. A listener may
/// add or remove listeners and ask for another ad from inside a report. Every report is
/// optional to handle.
class Ads_listener {
public:
    virtual ~Ads_listener() = default;

    /// The placement can be shown now.
    virtual void on_ready(std::string_view placement) { (void)placement; }
    /// Something failed (not initialised, not ready, unknown placement, ads switched off).
    virtual void on_error(std::string_view message) { (void)message; }
    /// The placement's ad has begun to show.
    virtual void on_start(std::string_view placement) { (void)placement; }
    /// The placement's ad has ended.
    virtual void on_finish(std::string_view placement, Ad_result result) {
        (void)placement;
        (void)result;
    }
};

}  // namespace platform
