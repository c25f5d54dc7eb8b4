/*
 * Sets up a racket closet with its own catalogue and records, and drives visits to it as a player
 * would. A test fills the catalogue, calls open() to build the closet and run its first frame,
 * uses press() on the buttons, and may call leave() and open() again. The settings, rackets and
 * pictures belong to the fixture and outlast a visit, while everything under root is built anew by
 * each open(). The choice of racket is static, so it is reset both before and after each test.
 */
#pragma once

// A racket closet as a scene would hold it, over its own racket catalogue: the belt with
// its sound, the tile recipe (racket picture, frames, lock, "new" marker, seven gold dots),
// the two arrows, the count label, the large picture, home and play and a fader. Buttons
// are pressed by setting their one-frame flags, as the pointer events would.

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <memory>
#include <vector>

#include "audio/sound_player.h"
#include "core/global_settings.h"
#include "core/timers.h"
#include "frontend/button_state.h"
#include "frontend/fader.h"
#include "frontend/scroll_arrow.h"
#include "progression/match_choice.h"
#include "platform/audio_clip.h"
#include "platform/audio_source.h"
#include "platform/canvas.h"
#include "platform/canvas_group.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/prefab.h"
#include "platform/scene_manager.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "frontend/closet.h"
#include "progression/closet_racket.h"
#include "progression/gold_dots.h"
#include "progression/racket_item.h"
#include "progression/records_fixture.h"

namespace test {

class Closet_fixture : public Records_fixture {
protected:
    // Distance given to the closet as its tile spacing; tests can work out belt positions from it.
    static constexpr float spacing = 100.0f;
    // The three colours differ from one another, so a tint read back from an image shows which
    // setting it came from.
    static inline const glm::vec4 locked_tint{0.1f, 0.1f, 0.2f, 0.75f};
    static inline const glm::vec4 gold_dot{1.0f, 0.76f, 0.0f, 1.0f};
    static inline const glm::vec4 empty_dot{0.3f, 0.3f, 0.3f, 1.0f};

    Closet_fixture() {
        // A static value that an earlier test may have left set; it is cleared before anything is
        // built.
        Match_choice::racket_in_use = {};
        start();
        clip = &h->engine.audio().add_clip(platform::Audio_clip(
            "silence", std::vector<float>(platform::Audio_clip::frequency, 0.0f)));
        platform::Scene_manager::Build_scope scope(h->engine.scenes());
        h->scene->create("clock").add<Timers>();
        // Created here and not under root, so leave() does not destroy it and each visit sees the
        // same catalogue and colours.
        settings = &h->scene->create("settings").add<Global_settings>();
        settings->racket_locked_color = locked_tint;
        settings->gold_dot = gold_dot;
        settings->empty_dot = empty_dot;
    }
    ~Closet_fixture() override { Match_choice::racket_in_use = {}; }

    /// A catalogue of rackets with these ids (each with its own two pictures), and their
    /// records.
    void catalogue(const std::vector<int>& ids) {
        for (const int id : ids) {
            // The settings keep plain pointers to these items. A deque does not move its elements
            // when it grows at the end, so the pointers taken here stay valid through later
            // additions.
            Racket_item& item = items.emplace_back();
            item.id = id;
            item.sprite = &sprites.emplace_back();
            item.golden = &sprites.emplace_back();
            settings->rackets.push_back(&item);
        }
        Records::fill_racket_records(ids);
    }

    /// The plain (gold: gold) record of the racket at catalogue position k.
    static Record& record(int k, bool gold = false) {
        // Each racket has two neighbouring records, plain then gold: position 3 has its plain
        // record at 6 and its gold one at 7. k is the position in the catalogue, not the racket's
        // id.
        return Records::racket_records[static_cast<std::size_t>(2 * k + (gold ? 1 : 0))];
    }

    /// Builds a visit of the closet and runs its first frame (the start steps).
    void open() {
        {
            // The inner block closes the build scope before the frame below runs, so the closet's
            // first frame finds all its fields set.
            platform::Scene_manager::Build_scope scope(h->engine.scenes());
            build();
        }
        h->frames(1);
    }

    /// Ends the visit: the closet's objects go, as with its scene.
    void leave() {
        // The belt, tile parts, arrows and fader hang from root and go with it. The frame that
        // follows runs before the pointers are cleared, and closet stays null until the next
        // open().
        root->destroy();
        h->frames(1);
        root = nullptr;
        closet = nullptr;
    }

    /// Presses (one frame: down, up and click) and runs that frame.
    void press(Button_state& button) {
        // All three flags are set together, so the closet sees a whole press within the single
        // frame that follows.
        button.down = button.up = button.click = true;
        h->frames(1);
    }

    Closet_racket& tile(int index) {
        // at() checks the range: an index past the end throws, and so does a negative one, which
        // the cast turns into a huge number.
        return *closet->racket_uis.at(static_cast<std::size_t>(index));
    }
    static bool shown(const platform::Game_object* object) {
        // A null object counts as not shown, so optional parts can be passed without a check.
        return object && object->active_self();
    }
    bool arrow_usable(const Scroll_arrow& arrow) const {
        // The picture and the hitbox are separate objects, so both are asked: an arrow that is
        // drawn but cannot be hit is not usable, nor is the reverse.
        return arrow.image_comp->enabled() && arrow.hitbox->game_object().active_self();
    }
    // build() does not set belt_sound, so this is for use after open() has run the closet's start
    // steps.
    bool belt_sound_playing() const { return closet->belt_sound->audio->is_playing(); }

    Global_settings* settings = nullptr;
    std::deque<Racket_item> items;
    std::deque<platform::Sprite> sprites;
    platform::Audio_clip* clip = nullptr;
    platform::Game_object* root = nullptr;
    Closet* closet = nullptr;
    Fader* fader = nullptr;

private:
    platform::Game_object& child(const char* name, platform::Game_object& parent) {
        return h->scene->create(name, &parent.transform());
    }

    // Needs root to exist. The outer object takes the hits and carries the button, while its child
    // holds the picture, so the closet can switch the two separately.
    Scroll_arrow& arrow(const char* name) {
        platform::Game_object& hit = child(name, *root);
        hit.add<platform::Image>();
        platform::Game_object& picture = child("picture", hit);
        auto& point = hit.add<Scroll_arrow>();
        point.image = &picture.transform();
        point.image_comp = &picture.add<platform::Image>();
        point.hitbox = &hit.transform();
        point.button = &hit.add<Button_state>();
        point.animation.keyframe_times = {20};
        return point;
    }

    void build() {
        platform::Scene& scene = *h->scene;
        // Comes first because child() and arrow() attach the rest of the closet to it.
        root = &scene.create("closet_root");
        root->add<platform::Canvas>();
        platform::Game_object& belt = child("belt", *root);
        auto& source = belt.add<platform::Audio_source>();
        // The clip is in place before the Sound_player joins the belt's source.
        source.clip = clip;
        belt.add<Sound_player>();

        platform::Game_object& overlay = child("overlay", *root);
        platform::Game_object& fader_object = child("fader", *root);
        fader = &fader_object.add<Fader>();
        fader->fade_overlay = &overlay.add<platform::Image>();

        closet = &child("closet", *root).add<Closet>();
        closet->belt = &belt.transform();
        closet->spacing = spacing;
        // Two rows, so neighbouring tiles can share a column; the rows lie 120 apart and the
        // columns 100.
        closet->rows = 2;
        closet->row_spacing = 120.0f;
        closet->fade_distance = 50.0f;
        closet->spring_interval = 20.0f;
        closet->spring_damp = 1.0f;
        closet->fader = fader;
        // The recipe captures nothing from build(), so it can still be run for new tiles after
        // build() has returned.
        closet->racket_template =
            platform::Prefab<Closet_racket>([](platform::Scene& s) -> Closet_racket& {
                platform::Game_object& object = s.create("tile");
                object.add<platform::Image>();
                auto& t = object.add<Closet_racket>();
                t.button = &object.add<Button_state>();
                t.group = &object.add<platform::Canvas_group>();
                auto part = [&](const char* name) -> platform::Game_object& {
                    return s.create(name, &object.transform());
                };
                t.racket = &part("racket").add<platform::Image>();
                t.select = &part("select");
                t.select_empty = &part("select_empty");
                t.lock_mark = &part("lock");
                t.unlock = &part("new");
                platform::Game_object& dots = part("golddots");
                t.gold_dots = &dots.add<Gold_dots>();
                // Seven dots are pushed in order, so an index in gold_dots is also the dot's place
                // in the row.
                for (int i = 0; i < 7; ++i)
                    t.gold_dots->gold_dots.push_back(
                        &s.create("dot", &dots.transform()).add<platform::Image>());
                // A tile leaves the recipe inactive, with its parts already wired; showing it is
                // left to the closet.
                object.set_active(false);
                return t;
            });
        closet->selected_racket = &child("selected_racket", *root).add<platform::Image>();
        closet->arrow_left = &arrow("arrow_left");
        closet->arrow_right = &arrow("arrow_right");
        closet->numbers = &child("numbers", *root).add<platform::Text>();
        closet->home = &child("home", *root).add<Button_state>();
        closet->play = &child("play", *root).add<Button_state>();
    }
};

}  // namespace test
