/*
 * Builds a working chest screen in a test engine and drives it with frames and touches, so that
 * tests can compare records with what the screen shows. The constructor starts the engine and
 * fills the racket records, a test may then store its own values, and open_screen() builds the
 * scene and runs one frame. From there a test taps, steps frames and reads the parts through the
 * fixture's pointers. Records are shared by the test and the screen, so values meant as the
 * starting state have to be stored before the build. A test with several cases calls fresh()
 * between them and then builds again.
 */
#pragma once

// A chest screen built as a scene would hold it, from plain parts: the closed chest with
// its button and fade, the opened chest, the lock, the racket with its fade, pop and
// sparkle point, the display place, the dot row, the sparkle, the count, the light and the
// note shown in its place, the effects and sounds, and the collection button with its
// marker. The catalogue has rackets with ids 0,
// 4, 9 and 12, each with its own plain and gold picture. Frames are 1/30 s (two ticks), the
// canvas has no scaler (one unit a pixel) and presses go through the real pointer events.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "audio/sound_player.h"
#include "core/global_settings.h"
#include "core/timers.h"
#include "effects/hit_effect.h"
#include "frontend/sparkle.h"
#include "frontend/button_state.h"
#include "frontend/child_image_blink.h"
#include "frontend/fade_in.h"
#include "frontend/fade_in_button.h"
#include "frontend/new_rackets_marker.h"
#include "frontend/pop.h"
#include "platform/audio_clip.h"
#include "platform/audio_source.h"
#include "platform/canvas.h"
#include "platform/canvas_group.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/particle_system.h"
#include "platform/scene_manager.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "progression/chest_screen.h"
#include "progression/records.h"
#include "progression/gold_dots.h"
#include "progression/racket_item.h"
#include "progression/records_fixture.h"

namespace test {

class Chest_screen_fixture : public Records_fixture {
protected:
    static constexpr double frame_seconds = 1.0 / 30.0;
    // After the first racket an id differs from its place in the catalogue: index 1 is id 4 and
    // index 3 is id 12. The helpers below take the index, while saved names such as racket_4 use
    // the id.
    static constexpr std::array<int, 4> ids{0, 4, 9, 12};
    static constexpr glm::vec4 locked{0.1f, 0.1f, 0.2f, 0.75f};
    // Shared by the racket's display place and the note, so the note appears where a won racket
    // would be.
    static constexpr glm::vec2 display_spot{0.0f, 200.0f};
    static constexpr glm::vec2 racket_start{0.0f, -150.0f};

    Chest_screen_fixture() {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            items[i].id = ids[i];
            // Each racket takes two neighbouring pictures, plain then gold: id 9 at index 2 takes
            // pictures 4 and 5. The distinct addresses let a test tell which picture the racket
            // image shows.
            items[i].sprite = &pictures[2 * i];
            items[i].golden = &pictures[2 * i + 1];
        }
        start();
        Records::fill_racket_records(ids);
    }

    /// Starts again from a new engine and fresh records (for cases run one after another).
    void fresh() {
        // Dropping the engine takes the scene with it, so the pointers that build() stored are
        // stale until build() runs again. The catalogue items and pictures belong to the fixture
        // and are kept.
        h.reset();
        Records::reset_for_tests();
        start();
        Records::fill_racket_records(ids);
    }

    /// Builds the screen; records set before this are what the screen starts with.
    void build() {
        platform::Scene& scene = *h->scene;
        clip = &h->engine.audio().add_clip(platform::Audio_clip(
            "silence", std::vector<float>(platform::Audio_clip::frequency, 0.0f)));
        // chest_spot() has half of this size written in as 270 and 480, and the stage below has
        // the same size; change them together.
        h->engine.ui().set_screen_size(540, 960);
        // The scope stays open until build() returns, so it covers both the adding of components
        // and the references they get only afterwards. A part added to the screen belongs inside
        // it too.
        platform::Scene_manager::Build_scope scope(h->engine.scenes());
        scene.create("clock").add<Timers>();
        settings = &scene.create("settings").add<Global_settings>();
        // Added in the order of ids, the same order given to fill_racket_records(), so one index
        // picks the matching item, pictures and records.
        for (const Racket_item& item : items)
            settings->rackets.push_back(&item);
        settings->racket_locked_color = locked;
        settings->gold_dot = {1.0f, 0.8f, 0.0f, 1.0f};
        settings->empty_dot = {0.2f, 0.2f, 0.2f, 0.4f};

        platform::Game_object& canvas = scene.create("canvas");
        canvas.add<platform::Canvas>();
        platform::Game_object& stage = element("stage", canvas, {0.0f, 0.0f}, {540.0f, 960.0f});
        screen = &stage.add<Chest_screen>();
        screen->ui_space = &stage.transform();
        screen->ui_space_world = {0.0f, -2.0f};
        // World x is ui_space_world.x plus the UI x divided by this: a racket at UI x 150 puts the
        // sparks at world x 1.5.
        screen->ui_units_per_world_unit = 100.0f;

        platform::Game_object& display =
            element("second_racket_pos", stage, display_spot, {60, 120});
        display.transform().set_local_euler_angles({0.0f, 0.0f, -15.0f});
        screen->second_racket_pos = &display.transform();

        platform::Game_object& unlock = element("unlock_parent", stage, {0.0f, 60.0f}, {400, 50});
        auto& group = unlock.add<platform::Canvas_group>();
        unlock.add<Fade_in_button>().group = &group;
        platform::Game_object& row = element("golddots", unlock, {0.0f, 0.0f}, {380, 40});
        screen->gold_dots = &row.add<Gold_dots>();
        // Seven dots because the seventh one unlocks the gold racket. They stand at x = -150, -100
        // and so on to 150, centred on the row with gaps of 10 between them.
        for (int i = 0; i < 7; ++i)
            screen->gold_dots->gold_dots.push_back(
                &element("dot", row, {-150.0f + 50.0f * static_cast<float>(i), 0.0f}, {40, 40})
                     .add<platform::Image>());
        unlock.set_active(false);
        screen->unlock_parent = &unlock;

        platform::Game_object& chest_rect = element("chest_rect", stage, {0, -250}, {200, 200});
        // With the pivot at the bottom, the position -250 is the chest's base and its centre lies
        // half the height above, at -250 + 100 = -150. That is also the height of the racket's
        // start and of the opened chest.
        chest_rect.transform().rect.pivot = {0.5f, 0.0f};
        screen->chest_rect = &chest_rect.transform();
        platform::Game_object& chest = element("chest", chest_rect, {0, 0}, {200, 200});
        screen->chest_image = &chest.add<platform::Image>();
        screen->chest = &chest.add<Button_state>();
        chest.add<Fade_in>().delay = false;
        platform::Game_object& lock = element("chest_lock", chest_rect, {0, 0}, {80, 80});
        lock.set_active(false);
        screen->chest_lock = &lock;

        platform::Game_object& racket = element("racket", stage, racket_start, {60, 120});
        // The turn matters to the position test: with the racket at 30 degrees, the sparkle
        // point's offset (20, 40) becomes about (-2.7, 44.6) on the stage. A position worked out
        // without the parent's turn would miss the layout by far more than the 0.05 allowed.
        racket.transform().set_local_euler_angles({0.0f, 0.0f, 30.0f});
        racket_image = &racket.add<platform::Image>();
        racket.add<Fade_in>().delay = false;
        racket.add<Pop>().limited_time = false;
        platform::Game_object& point = element("bling_racket", racket, {20, 40}, {10, 10});
        point.set_active(false);
        racket.set_active(false);
        screen->racket = &racket.transform();
        screen->sparkle_racket = &point;

        platform::Game_object& open = element("chest_open", stage, {0, -150}, {200, 200});
        open.transform().set_local_scale(glm::vec3(1.2f));
        screen->chest_open = &open.add<platform::Image>();
        screen->chest_open_rect = &open.transform();
        open.set_active(false);

        // The sparkle is a child of the stage, not of the racket, so it does not move along by
        // itself. The screen has to place it at the sparkle point's UI position, which the
        // position test compares.
        platform::Game_object& sparkle = element("bling", stage, {0, 0}, {50, 50});
        sparkle.add<platform::Image>();
        screen->sparkle = &sparkle.add<Sparkle>();
        screen->sparkle->animation.keyframe_times = {2, 2};
        sparkle.set_active(false);

        screen->chests_number =
            &element("chests_number", stage, {0, -300}, {100, 50}).add<platform::Text>();
        screen->glow = &scene.create("glow");
        platform::Game_object& note = element("empty_note", stage, display_spot, {400, 100});
        screen->empty_note_text = &note.add<platform::Text>();
        // The two texts differ so that a test can tell the reasons apart: the first is for no
        // chests left, the second for every racket complete, even with chests in hand.
        screen->no_chest_note = "none left";
        screen->complete_note = "all won";
        note.set_active(false);
        screen->empty_note = &note;

        platform::Game_object& home = element("home", stage, {-150, -420}, {100, 80});
        home.add<platform::Image>();
        screen->home = &home.add<Button_state>();
        platform::Game_object& closet = element("closet", stage, {150, -420}, {100, 80});
        closet.add<platform::Image>();
        screen->closet_button = &closet.add<Button_state>();
        marker = &closet.add<New_rackets_marker>();
        platform::Game_object& badge = element("new_rackets", closet, {40, 30}, {30, 30});
        badge.set_active(false);
        // Hidden at first; the marker shows it when a racket is unlocked but unseen, as with a
        // plain record of 7 but not of 1000.
        marker->new_rackets = &badge;
        platform::Game_object& symbol = element("symbol", closet, {0, 0}, {60, 60});
        marker->symbol = &symbol.add<Child_image_blink>();
        marker->symbol->blink = &symbol.add<platform::Image>();
        marker->symbol->start_on_enable = false;
        marker->symbol->animation.keyframe_times = {2, 2, 2, 2};

        platform::Game_object& sparks = scene.create("particles");
        screen->particles = &sparks.add<platform::Particle_system>();
        screen->particles->play_on_awake = false;
        screen->particles->emission_rate = 30.0f;
        // The depth of 3 differs from the default so that a test can see it kept while x and y
        // follow the racket.
        sparks.transform().set_position({0.0f, 0.0f, 3.0f});
        platform::Game_object& burst = scene.create("hit_effect");
        screen->hit_effect = &burst.add<Hit_effect>();
        screen->hit_effect->animation =
            &scene.create("ring", &burst.transform()).add<platform::Particle_system>();
        screen->hit_effect->stars =
            &scene.create("stars", &burst.transform()).add<platform::Particle_system>();
        for (platform::Particle_system* particles :
             {screen->hit_effect->animation, screen->hit_effect->stars})
            particles->play_on_awake = false;
        screen->good_sound = &player("good");
        screen->chest_open_sound = &player("chest_open");

        screen->jump_height = 300.0f;
        screen->hover_height = 10.0f;
        screen->discard_vector = {200.0f, -100.0f};
        // Tests run fixed numbers of frames, such as 120 for a whole opening with dot and gold
        // unlock, and run_until_ready() stops at 200. Longer times here must still fit within
        // those counts.
        screen->open_animation.keyframe_times = {3, 3, 2};
        screen->racket_animation.keyframe_times = {4};
        screen->gold_dot_animation.keyframe_times = {3, 3, 3};
        screen->gold_unlock_animation.keyframe_times = {3, 3, 3};
        screen->reset_animation.keyframe_times = {3};
        screen->wiggle.keyframe_times = {2, 2, 4};
        // A looping animation does not finish by itself, so tests read wiggle.finished() being
        // false as a chest that rocks, and do the same with hover.
        screen->wiggle.looping = true;
        screen->hover.keyframe_times = {6};
        screen->hover.looping = true;
        screen->discard_chest.keyframe_times = {3};
    }

    /// Builds the screen and runs its first frame.
    void open_screen() {
        build();
        frames(1);
    }

    void frames(int count) { h->frames(count, frame_seconds); }

    /// A press and release on the element where it was last laid out, each in its own frame.
    void tap(const platform::Game_object& element) {
        // The rectangle comes from the last layout, so at least one frame must have run since the
        // element was built or moved.
        platform::Input::queue_touch_down(1, element.transform().screen_rect.center());
        frames(1);
        platform::Input::queue_touch_up(1);
        frames(1);
    }
    /// Taps the chest at the spot where it shows when it takes presses.
    void tap_chest() {
        // Pressing a fixed spot instead of asking the chest lets tests also press while it is
        // hidden or disabled and check that nothing happens. A chest is used in the frame of the
        // touch down, not of the release.
        platform::Input::queue_touch_down(1, chest_spot());
        frames(1);
        platform::Input::queue_touch_up(1);
        frames(1);
    }
    // The screen's centre (270, 480) plus the chest's centre (0, -150) on the stage gives (270,
    // 330). It does not follow changes to chest_rect or the screen size.
    glm::vec2 chest_spot() const { return {270.0f, 480.0f - 150.0f}; }

    /// Frames until the chest is back and takes presses again (at most limit); -1 if never.
    int run_until_ready(int limit = 200) {
        // A frame runs before each check, so the result is at least 1 even if the chest was ready
        // already. After the last chest, or with every racket complete, the button stays disabled
        // and the result is -1 once the limit is used up.
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (ready()) return i;
        }
        return -1;
    }
    bool ready() const {
        // All three are needed: the closed chest can be visible yet disabled because nothing can
        // be opened, and the reset animation must be over too.
        return screen->chest->game_object().active_self() && screen->chest->enabled() &&
               screen->reset_animation.finished();
    }

    /// The plain and gold records of the racket at catalogue index.
    Record& plain(std::size_t index) { return Records::racket_records[2 * index]; }
    // Plain and gold records alternate, so index 1 (id 4) has records 2 and 3. The index must be
    // below ids.size().
    Record& gold(std::size_t index) { return Records::racket_records[2 * index + 1]; }

    /// Sets a racket's records and the chests earned so that `left` chests are left.
    void set_records(const std::vector<std::pair<int, int>>& plain_gold, int left) {
        // The first pair goes to catalogue index 1, so {{1000, 3}} is the racket with id 4, and
        // the racket with id 0 is left alone. At most three pairs fit; rackets without a pair keep
        // their values.
        for (std::size_t i = 0; i < plain_gold.size(); ++i) {
            plain(i + 1).store(plain_gold[i].first);
            gold(i + 1).store(plain_gold[i].second);
        }
        Records::new_chests.store(0);
        // The count of chests left depends on the racket records, so those are stored first. With
        // none earned the count shows what the records alone give; if that were -9 and left were
        // 2, 11 would be stored.
        Records::new_chests.store(left - Records::calculate_left_chests());
        // On failure this leaves only set_records(), not the calling test, which goes on with the
        // wrong count.
        ASSERT_EQ(Records::calculate_left_chests(), left);
    }

    // The settings hold pointers to these items, and the items to the pictures, so neither array
    // may be moved or replaced while a scene is in use.
    std::array<Racket_item, ids.size()> items{};
    std::array<platform::Sprite, 2 * ids.size()> pictures{};
    // This and the pointers below are null until build() and do not own what they point to; the
    // engine and its scene do.
    platform::Audio_clip* clip = nullptr;
    Global_settings* settings = nullptr;
    Chest_screen* screen = nullptr;
    platform::Image* racket_image = nullptr;
    New_rackets_marker* marker = nullptr;

private:
    // The position is measured from the parent's centre to the element's own pivot, which is its
    // centre unless changed afterwards, as chest_rect does.
    platform::Game_object& element(const char* name, platform::Game_object& parent, glm::vec2 at,
                                   glm::vec2 size) {
        platform::Game_object& o = h->scene->create(name, &parent.transform());
        o.transform().rect.anchored_position = at;
        o.transform().rect.size_delta = size;
        return o;
    }
    Sound_player& player(const char* name) {
        auto& object = h->scene->create(name);
        // All players share the one silent clip, so build() has to create it before the first call
        // here.
        object.add<platform::Audio_source>().clip = clip;
        return object.add<Sound_player>();
    }
};

}  // namespace test
