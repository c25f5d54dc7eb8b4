/*
 * Reports are wrapped as closures, queued on the engine and later handed to each registered
 * listener in order of registration. A depth counter marks that a walk over the list is in
 * progress, so removal blanks a slot and the outermost delivery compacts the list afterwards.
 */
#include "platform/ad_reports.h"

#include <algorithm>

#include "platform/engine.h"

namespace platform {

Ad_reports::Ad_reports(Engine& engine)
    : engine_(engine), self_(std::make_shared<Ad_reports*>(this)) {}

void Ad_reports::add(Ads_listener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
        listeners_.push_back(&listener);
}

void Ad_reports::remove(Ads_listener& listener) {
    const auto found = std::find(listeners_.begin(), listeners_.end(), &listener);
    if (found == listeners_.end()) return;
    // During a delivery the slot is only cleared, so the walk over the list stays valid.
    if (delivering_ > 0) {
        *found = nullptr;
    } else {
        listeners_.erase(found);
    }
}

void Ad_reports::post(std::function<void(Ads_listener&)> report) {
    engine_.post([weak = std::weak_ptr<Ad_reports*>(self_), report = std::move(report)] {
        if (auto self = weak.lock()) (*self)->deliver(report);
    });
}

// With listeners A, B and C, if A removes B during its call, B's slot becomes null and is skipped,
// C still hears the report, and the list ends as A, C.
void Ad_reports::deliver(const std::function<void(Ads_listener&)>& report) {
    ++delivering_;
    // Listeners added during the walk hear the next report, not this one.
    const std::size_t count = listeners_.size();
    // Indexing is needed here: a listener added by a callback may reallocate the vector, which
    // would invalidate iterators.
    for (std::size_t i = 0; i < count; ++i) {
        if (listeners_[i]) report(*listeners_[i]);
    }
    if (--delivering_ == 0)
        listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), nullptr),
                         listeners_.end());
}

// The closure owns the string and listeners get a view of it, so one that needs the text after its
// callback must copy it.
void Ad_reports::ready(std::string placement) {
    post([placement = std::move(placement)](Ads_listener& l) { l.on_ready(placement); });
}

void Ad_reports::error(std::string message) {
    post([message = std::move(message)](Ads_listener& l) { l.on_error(message); });
}

void Ad_reports::start(std::string placement) {
    post([placement = std::move(placement)](Ads_listener& l) { l.on_start(placement); });
}

void Ad_reports::finish(std::string placement, Ad_result result) {
    post([placement = std::move(placement), result](Ads_listener& l) {
        l.on_finish(placement, result);
    });
}

}  // namespace platform
