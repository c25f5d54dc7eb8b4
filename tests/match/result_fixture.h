#pragma once

// The result screen of a finished match: a match controller and its result screen (not
// woken, driven by hand as the match's game-over state would drive it), the end window,
// the unlock window and its two notes, the score labels, the game-over music, a fader over
// a fake ads service, and the chest window of the progression tests. "game", "chest" and "menu" can
// be loaded.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "audio/sound_player.h"
#include "core/global_settings.h"
#include "frontend/fader.h"
#include "match/match.h"
#include "match/result_screen.h"
#include "effects/hit_effect.h"
#include "platform/ads_service.h"
#include "platform/event_system.h"
#include "progression/chest_window_fixture.h"
#include "support/match_parts.h"

namespace test {

/// An ads service whose placements are ready when the test says so and that reports only
/// when told to, as the real one would between frames.
class Fake_ads final : public platform::Ads_service {
public:
    std::vector<std::string> ready;
    std::vector<std::string> shown;
    std::vector<platform::Ads_listener*> listeners;

    void initialise(std::string_view, bool) override {}
    bool is_ready(std::string_view placement) const override {
        return std::find(ready.begin(), ready.end(), placement) != ready.end();
    }
    void show(std::string_view placement) override { shown.emplace_back(placement); }
    void add_listener(platform::Ads_listener& listener) override { listeners.push_back(&listener); }
    void remove_listener(platform::Ads_listener& listener) override {
        std::erase(listeners, &listener);
    }
    void finish(std::string_view placement) {
        for (platform::Ads_listener* l : std::vector<platform::Ads_listener*>(listeners))
            l->on_finish(placement, platform::Ad_result::finished);
    }
};

class Result_fixture : public Chest_window_fixture {
protected:
    Result_fixture() {
        Global_settings::ad_score_counter = 0;
        auto service = std::make_unique<Fake_ads>();
        ads = service.get();
        h->engine.set_ads(std::move(service));
        for (const char* name : {"game", "chest", "menu"})
            h->engine.scenes().register_scene(name, [](platform::Scene& s) { s.create("loaded"); });

        platform::Scene_manager::Build_scope scope(h->engine.scenes());
        platform::Scene& scene = *h->scene;
        // The controller's own hooks stay off: the tests play its game-over state.
        auto& match_object = scene.create("match");
        match_object.set_active(false);
        match = &match_object.add<Match>();
        result = &match_object.add<Result_screen>();
        result->match = match;
        match->result_screen = result;
        result->chest_window = window;

        auto& fader_object = scene.create("fader", &canvas->transform());
        match->fader = &fader_object.add<Fader>();
        match->fader->event_system = &h->engine.ui().event_system();
        match->fader->fade_overlay =
            &scene.create("overlay", &fader_object.transform()).add<platform::Image>();
        // The match's own parts (the reveal hides its strike marks and mutes its input).
        test::give_match_parts(scene, *match);

        result->end_window = &slide_window("end_window");
        result->unlock_window = &slide_window("unlock_window");
        result->unlock_window->game_object().set_active(false);
        result->normal_unlock = &scene.create("normal_unlock", &result->unlock_window->transform());
        result->hard_unlock = &scene.create("hard_unlock", &result->unlock_window->transform());

        result->score_labels = &scene.create("score_labels", &canvas->transform());
        result->new_highscore_labels = &scene.create("new_highscore_labels", &canvas->transform());
        result->end_score = &scene.create("end_score", &canvas->transform()).add<platform::Text>();
        result->old_score = &scene.create("old_score", &canvas->transform()).add<platform::Text>();

        auto& music = scene.create("game_over_music");
        auto& music_source = music.add<platform::Audio_source>();
        music_source.clip = clip;
        music_source.loop = true;
        result->game_over_music = &music.add<Sound_player>();

        // The chest window slides in like the others, once the result screen shows it.
        window->button_window->slide_in->pop_sound = nullptr;
        window_object->set_active(false);
    }
    ~Result_fixture() override { Global_settings::ad_score_counter = 0; }

    /// A match over: score on difficulty, with the best score it started from.
    void match_over(int difficulty, int old_best, int score, int new_unlock = 0) {
        Match_choice::difficulty_index = difficulty;
        match->old_score_value = old_best;
        match->score = score;
        match->new_unlock = new_unlock;
        result->game_over();
    }

    /// One authored frame with the result screen's update, as the game-over state runs it.
    void step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            h->frames(1, frame_seconds);
            result->do_update();
        }
    }
    /// A click on button, read by the next update.
    void click(Button_state* button) {
        h->frames(1, frame_seconds);
        button->click = true;
        result->do_update();
    }
    /// Steps until done() holds (at most limit frames); whether it did.
    template <class Done>
    bool step_until(Done done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }

    /// Dismisses the end window (and the unlock window when it comes) and counts until the
    /// leave buttons show.
    void play_to_buttons() {
        click(result->end_window->button);
        if (match->new_unlock > 0) {
            ASSERT_TRUE(step_until([&] { return shown(result->unlock_window); }));
            step(20);
            click(result->unlock_window->button);
        }
        ASSERT_TRUE(step_until([&] { return buttons_shown(); }));
    }

    template <class T>
    static bool shown(const T* part) {
        return part->game_object().active_self();
    }
    static bool shown(const platform::Game_object* object) { return object->active_self(); }
    bool buttons_shown() const { return window->buttons->game_object().active_self(); }
    bool offer_shown() const { return window->reward->game_object().active_self(); }
    std::string scene_name() { return h->engine.scenes().active_scene()->name(); }

    /// A second result screen, woken by a frame, with the parts of the fixture's and those of
    /// the highscore show, less what drop takes away.
    Result_screen& woken_screen(void (*drop)(Result_screen&) = nullptr) {
        platform::Scene& scene = *h->scene;
        auto& object = scene.create("result_copy");
        object.set_active(false);
        Result_screen& copy = object.add<Result_screen>();
        copy.match = match;
        copy.end_window = result->end_window;
        copy.unlock_window = result->unlock_window;
        copy.chest_window = result->chest_window;
        copy.end_score = result->end_score;
        copy.old_score = result->old_score;
        copy.score_labels = result->score_labels;
        copy.new_highscore_labels = result->new_highscore_labels;
        copy.normal_unlock = result->normal_unlock;
        copy.hard_unlock = result->hard_unlock;
        copy.game_over_music = result->game_over_music;
        copy.pling1 = copy.pling2 = result->game_over_music;
        copy.border = &scene.create("border", &canvas->transform());
        copy.new_highscore = &scene.create("new_highscore", &canvas->transform());
        copy.border->set_active(false);  // hidden until the highscore show, as built
        copy.new_highscore->set_active(false);
        for (int i = 0; i < 2; ++i)
            copy.highscore_effects.push_back(&scene.create("burst").add<Hit_effect>());
        if (drop) drop(copy);
        object.set_active(true);
        h->frames(1, frame_seconds);
        return copy;
    }

    Match* match = nullptr;
    Result_screen* result = nullptr;
    Fake_ads* ads = nullptr;

private:
    Button_window& slide_window(const char* name) {
        platform::Scene& scene = *h->scene;
        auto& object = scene.create(name, &canvas->transform());
        auto& slide = object.add<Slide_in>();
        slide.group = &object.add<platform::Canvas_group>();
        auto& button_window = object.add<Button_window>();
        button_window.slide_in = &slide;
        auto& button = scene.create("button", &object.transform());
        button.add<platform::Image>();
        button_window.button = &button.add<Button_state>();
        return button_window;
    }
};

}  // namespace test
