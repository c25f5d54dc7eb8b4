#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads_listener.h"

namespace platform {

class Engine;

/// The listeners of an ads service and the delivery of its reports: each report is posted
/// to the engine and reaches the listeners registered when it runs, at the next frame.
class Ad_reports final {
public:
    explicit Ad_reports(Engine& engine);
    Ad_reports(const Ad_reports&) = delete;
    Ad_reports& operator=(const Ad_reports&) = delete;

    /// Registers a listener (not owned); a second add of the same one is ignored.
    void add(Ads_listener& listener);
    /// Unregisters a listener; safe while a report is being delivered.
    void remove(Ads_listener& listener);

    /// Queue a report for the next frame.
    void ready(std::string placement);
    void error(std::string message);
    void start(std::string placement);
    void finish(std::string placement, Ad_result result);

private:
    void post(std::function<void(Ads_listener&)> report);
    void deliver(const std::function<void(Ads_listener&)>& report);

    Engine& engine_;
    std::vector<Ads_listener*> listeners_;
    int delivering_ = 0;
    // Posted reports hold a weak reference, so they do nothing once the service is gone.
    std::shared_ptr<Ad_reports*> self_;
};

}  // namespace platform
