/*
 * Mirrors the leaderboard service's open flag into a backdrop and window. update compares the flag
 * with shown_: a rising flag fills the scores and shows the window, while a falling flag, the
 * button or Escape leads to close. The static live_ and closed_frame_ let other screens ask open()
 * without holding a pointer to the window.
 */
#include "frontend/leaderboard_window.h"

#include <string>

#include "frontend/button_state.h"
#include "frontend/slide_in.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/local_leaderboard.h"
#include "platform/text.h"
#include "platform/time.h"
#include "progression/records.h"

namespace {

/// The desktop service, or null when another one is in use.
platform::Local_leaderboard* local_service() {
    if (!platform::Engine::exists()) return nullptr;
    return dynamic_cast<platform::Local_leaderboard*>(&platform::Engine::get().leaderboard());
}

}  // namespace

bool Leaderboard_window::open() {
    if (closed_frame_ == platform::Time::frame_count) return true;
    if (live_ && live_->shown_) return true;
    // Covers the gap between the service being asked to open and this window's next update, when
    // shown_ is still false.
    const platform::Local_leaderboard* service = live_ ? local_service() : nullptr;
    return service && service->screen_open();
}

void Leaderboard_window::on_destroy() {
    // Another window may have taken over live_ since, and its pointer must survive.
    if (live_ == this) live_ = nullptr;
}

void Leaderboard_window::update() {
    live_ = this;
    platform::Local_leaderboard* service = local_service();
    const bool wanted = service && service->screen_open();
    if (wanted && !shown_) {
        shown_ = true;
        fill_scores(*service);
        if (backdrop) backdrop->set_active(true);
        if (window) window->game_object().set_active(true);
        return;  // the press that opened it is not also a close
    }
    if (!shown_) return;
    if (!wanted || (close_button && close_button->click) ||
        platform::Input::key_down(platform::Key::escape))
        close();
}

void Leaderboard_window::fill_scores(const platform::Local_leaderboard& service) {
    for (std::size_t i = 0; i < best.size(); ++i) {
        if (!best[i]) continue;
        // The highscore records' keys are the boards' names.
        const auto found = service.scores().find(Records::high_scores[i].key);
        best[i]->text = found != service.scores().end() ? std::to_string(found->second) : "-";
    }
}

void Leaderboard_window::close() {
    if (platform::Local_leaderboard* service = local_service()) service->close_screen();
    // Stamped only if the window was showing; open() then stays true for this frame, so the Escape
    // that closed it does not also open the menu's quit window.
    if (shown_) closed_frame_ = platform::Time::frame_count;
    shown_ = false;
    if (backdrop) backdrop->set_active(false);
}
