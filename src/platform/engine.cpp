#include "platform/engine.h"

#include <cassert>

#include "platform/house_ads.h"
#include "platform/input.h"
#include "platform/local_leaderboard.h"
#include "platform/pref_store.h"
#include "platform/time.h"

namespace platform {

namespace {

Engine* current_engine = nullptr;

/// The house ad's card, when that is the ads service in use.
House_ads* house_ads(Ads_service& ads) {
    return dynamic_cast<House_ads*>(&ads);
}

/// A full-screen ad covers the game: this frame the game sees no fingers, buttons or keys,
/// as if it had lost focus. Presses in progress end without a click, and fingers held
/// through the ad count only once lifted and pressed again. The pointer's position and the
/// device in use stay.
void withhold_input() {
    Input::release_all();
    Input::begin_frame();
}

}  // namespace

Engine::Engine(Engine_config config) : config_(std::move(config)), audio_(!config_.headless) {
    assert(!current_engine && "only one Engine at a time");
    current_engine = this;
    Time::reset();
    Input::reset();
    Events_writer::current = &events_;
    prefs_ = std::make_unique<Pref_store>(config_.data_dir);
    leaderboard_ = std::make_unique<Local_leaderboard>(*this, config_.data_dir);
    ads_ = std::make_unique<House_ads>(*this);
    scenes_.on_scene_loaded = [](const std::string& name) { event("scene").field("name", name); };
    // The UI canvas is drawn over the world.
    renderer_.add_overlay(
        [this](SDL_Renderer* target, int width, int height) { ui_.draw(target, width, height); },
        true);
    renderer_.set_density_source(
        [this](int width, int height) { return ui_.pixels_per_unit(width, height); });
    // The house ad's card covers everything, the UI included.
    renderer_.add_overlay(
        [this](SDL_Renderer* target, int width, int height) {
            House_ads* house = house_ads(*ads_);
            if (!house) return;
            // The card is drawn with SDL's own calls, after what the frame holds back; while
            // no card shows, a frame that stands still can stay held.
            if (house->blocks_input()) renderer_.draw_held_now(target);
            house->draw(target, width, height, ui_.font());
        },
        true);
}

Engine::~Engine() {
    // Objects go first, while Engine::get() and the services still answer their on_destroy.
    scenes_.unload_all();
    if (Events_writer::current == &events_) Events_writer::current = nullptr;
    events_.flush();
    current_engine = nullptr;
}

Engine& Engine::get() {
    assert(current_engine && "no Engine exists");
    return *current_engine;
}

bool Engine::exists() {
    return current_engine != nullptr;
}

void Engine::post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(posted_mutex_);
    posted_.push_back(std::move(task));
}

void Engine::run_posted() {
    {
        std::lock_guard<std::mutex> lock(posted_mutex_);
        if (posted_.empty()) return;
        running_.swap(posted_);
    }
    for (auto& task : running_)
        task();
    running_.clear();
}

void Engine::frame(double unscaled_seconds) {
    if (paused_) {
        // The app is away: the whole game stands still. The frame count moves on, with no
        // time passing, so scripted input and the frame limit keep their timeline; input is
        // taken in, but nothing reads it until the app is back.
        Time::advance(0.0);
        Input::begin_frame();
        return;
    }
    Time::advance(unscaled_seconds);
    audio_.update(Time::unscaled_delta_time);
    run_posted();
    ads_->update(Time::unscaled_delta_time);
    Input::begin_frame();
    if (const House_ads* house = house_ads(*ads_); house && house->blocks_input()) withhold_input();
    ui_.process_pointer_events();
    scenes_.run_start_phase();
    scenes_.run_update_phase();
    scenes_.run_late_update_phase();
    scenes_.run_end_of_frame();
}

void Engine::set_ads(std::unique_ptr<Ads_service> ads) {
    if (ads) ads_ = std::move(ads);
}

void Engine::set_leaderboard(std::unique_ptr<Leaderboard_service> leaderboard) {
    if (leaderboard) leaderboard_ = std::move(leaderboard);
}

void Engine::set_paused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    // Sound holds still while the app is away, so it resumes where it was.
    audio_.set_paused(paused);
    scenes_.broadcast_application_pause(paused);
}

void Engine::quit() {
    if (quit_sent_) return;
    quit_sent_ = true;
    scenes_.broadcast_application_quit();
    events_.flush();
}

}  // namespace platform
