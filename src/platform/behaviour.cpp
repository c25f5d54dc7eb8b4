/*
 * Turns a behaviour's own switch into on_enable and on_disable calls, with live_ recording which
 * was delivered last.
 */
#include "platform/behaviour.h"

#include "platform/game_object.h"

namespace platform {

Transform& Behaviour::transform() const {
    return owner_->transform();
}

void Behaviour::set_enabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!owner_ || destroyed_) return;
    if (enabled_) {
        if (awoken_ && !live_ && owner_->active_in_hierarchy()) {
            // Set before the hook runs, so a set_enabled(false) inside on_enable finds the
            // behaviour live.
            live_ = true;
            on_enable();
        }
    } else if (live_) {
        live_ = false;
        on_disable();
    }
}

bool Behaviour::is_active_and_enabled() const {
    return live_;
}

}  // namespace platform
