/*
 * Builds small scenes around Global_settings and checks how they react to screen size, frames,
 * application events and a second instance, and what Racket_choice makes of the catalogue.
 * Settings_scene creates the components and fills in the settings' fields inside a build scope, so
 * results can be read as soon as its constructor returns. Records and Match_choice hold static
 * state that outlives a scene, so it is reset before and after each one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/global_settings.h"
#include "core/timers.h"
#include "progression/match_choice.h"
#include "platform/camera.h"
#include "platform/canvas_scaler.h"
#include "platform/material.h"
#include "platform/scene_manager.h"
#include "platform/transform.h"
#include "progression/racket_choice.h"
#include "progression/records.h"
#include "progression/racket_item.h"
#include "support/harness.h"

namespace {

/// A scene with the frame clock, a camera, a UI scaler and the settings over a catalogue
/// of three rackets (ids 0, 4 and 9), built for a screen of the given size.
class Settings_scene {
public:
    // Static state is cleared and the target size set before the scene exists, because tests check
    // the camera and UI straight after construction, without running a frame. The event copy is
    // switched on early so that saves() has something to count.
    explicit Settings_scene(int width = 540, int height = 960, bool record_video = false) {
        Records::reset_for_tests();
        Match_choice::racket_in_use = {};
        h.engine.events().keep_copy = true;
        h.engine.renderer().set_target_size(width, height);
        for (int i = 0; i < 3; ++i)
            rackets[i].id = ids[i];
        // The scope stays open until the constructor ends. Components wake when it closes, so the
        // settings wake with the camera, canvas, noise and rackets below already assigned.
        platform::Scene_manager::Build_scope scope(h.engine.scenes());
        h.scene->create("clock").add<Timers>();
        platform::Game_object& camera_object = h.scene->create("camera");
        camera_object.transform().set_position({3.0f, 4.0f, -10.0f});
        camera = &camera_object.add<platform::Camera>();
        scaler = &h.scene->create("ui").add<platform::Canvas_scaler>();
        noise = std::make_shared<platform::Material>("noise");
        settings = &h.scene->create("settings").add<Global_settings>();
        settings->save_records = &Records::store_all_data;
        settings->main_camera = camera;
        settings->canvas = scaler;
        settings->record_video = record_video;
        settings->noise_materials.push_back(noise);
        for (const Racket_item& r : rackets)
            settings->rackets.push_back(&r);
    }
    // Unloading comes first, in the body, because the settings hold pointers to the rackets, and
    // those are destroyed right after the body, before the harness. Clearing the static state then
    // keeps racket_in_use from pointing into a dead object.
    ~Settings_scene() {
        h.engine.scenes().unload_all();
        Match_choice::racket_in_use = {};
        Records::reset_for_tests();
    }
    Settings_scene(const Settings_scene&) = delete;
    Settings_scene& operator=(const Settings_scene&) = delete;

    int saves() { return test::count_events(h.engine, "\"saved\""); }

    static constexpr int ids[3] = {0, 4, 9};
    test::Harness h;
    Racket_item rackets[3];
    platform::Camera* camera = nullptr;
    platform::Canvas_scaler* scaler = nullptr;
    std::shared_ptr<platform::Material> noise;
    Global_settings* settings = nullptr;
};

TEST(Global_settings, CameraAndUiFitEveryAspect) {
    struct Case {
        const char* screen;
        int width, height;
        float size;
        float match;
    };
    // The sizes are half the visible height. At 9:16 the width is 2 * 10.928 * 0.5625 = 12.294. A
    // 900x1950 screen at 10.928 would show about 10.09 across, so the size grows to 12.294 * 1950
    // / 900 / 2 = 13.3185. Wider screens keep 10.928 and switch the UI match from 0 to 1.
    const Case cases[] = {
        {"9:16 exactly: the width rule", 540, 960, 10.928f, 0.0f},
        {"3:4 tablet: the 9:16 height, UI by height", 768, 1024, 10.928f, 1.0f},
        {"9:19.5 phone: taller, so 12.294 stay visible across", 900, 1950, 13.3185f, 0.0f},
        {"landscape", 1920, 1080, 10.928f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        Settings_scene s(c.width, c.height);
        EXPECT_NEAR(s.camera->orthographic_size, c.size, 1e-3f);
        EXPECT_FLOAT_EQ(s.scaler->match_width_or_height, c.match);
        EXPECT_FLOAT_EQ(s.scaler->reference_resolution.x, 6392.88f);
        EXPECT_FLOAT_EQ(s.scaler->reference_resolution.y, 11365.12f);
        const glm::vec3 p = s.camera->transform().position();
        EXPECT_FLOAT_EQ(p.x, 0.0f);
        EXPECT_FLOAT_EQ(p.y, -1.91f);
        EXPECT_FLOAT_EQ(p.z, -10.0f) << "the camera keeps its depth";
        EXPECT_GE(s.camera->view_size().x, Global_settings::min_screen_width - 1e-3f);
    }
}

// No frame runs between a resize and its checks, so the fit has to follow the size change
// directly. Going back to 10.928 shows that the size is worked out afresh and doesn't just grow.
TEST(Global_settings, CameraFollowsAChangeOfTheScreensAspect) {
    Settings_scene s(540, 960);
    s.h.engine.renderer().set_target_size(900, 1950);
    EXPECT_NEAR(s.camera->orthographic_size, 13.3185f, 1e-3f);
    s.h.engine.renderer().set_target_size(768, 1024);
    EXPECT_NEAR(s.camera->orthographic_size, 10.928f, 1e-3f);
    EXPECT_FLOAT_EQ(s.scaler->match_width_or_height, 1.0f);
}

// The same 768x1024 screen without record_video gets a match of 1; the flag changes the UI rule
// and leaves the camera's size as it was.
TEST(Global_settings, CaptureModeScalesTheUiByWidthOnTheDesktop) {
    Settings_scene s(768, 1024, true);
    EXPECT_FLOAT_EQ(s.scaler->match_width_or_height, 0.0f);
    EXPECT_NEAR(s.camera->orthographic_size, 10.928f, 1e-3f);
}

TEST(Global_settings, NoiseIsSizedToTheFirstViewAndJumpsEveryTwoFrames) {
    Settings_scene s(540, 960);
    const int property = platform::Material::property_to_id("_AlphaNoise");
    EXPECT_EQ(s.settings->noise_texture_property, property);
    // The camera's size before set_camera_size changed it (5), times its aspect across.
    EXPECT_NEAR(s.noise->texture_scale(property).x, 0.5625f * 5.0f * 0.33691406f, 1e-5f);
    EXPECT_NEAR(s.noise->texture_scale(property).y, 5.0f * 0.33691406f, 1e-5f);

    // Frames of 1/60 s: one tick each, so a jump every 4 frames, the first one at once.
    std::vector<int> jumps;
    // Taken before the first frame, so that a jump in frame 1 is seen. Because last is refreshed
    // in every pass, a jump is listed once, in the frame where it happens.
    glm::vec2 last = s.noise->texture_offset(property);
    for (int frame = 1; frame <= 12; ++frame) {
        s.h.frames(1);
        const glm::vec2 now = s.noise->texture_offset(property);
        if (now != last) jumps.push_back(frame);
        EXPECT_GE(now.x, 0.0f);
        EXPECT_LE(now.x, 1.0f);
        EXPECT_GE(now.y, 0.0f);
        EXPECT_LE(now.y, 1.0f);
        last = now;
    }
    EXPECT_EQ(jumps, (std::vector<int>{1, 5, 9}));

    // It runs on the unscaled clock: a frozen game still shows moving noise.
    Timers::instance->frozen = true;
    // Four frames cover one whole interval. The jumps so far came at 1, 5 and 9, so the next is
    // due at frame 13, the first of these.
    s.h.frames(4);
    EXPECT_NE(s.noise->texture_offset(property), last);
}

// Each racket gives two records, plain then gold, so racket i sits at 2i and 2i + 1. The keys
// carry the racket's id and not its index: record 2 is racket_4.
TEST(Global_settings, RacketRecordsAreMadeOncePerRunInCatalogueOrder) {
    Settings_scene s;
    Racket_choice::fill_records(s.settings->rackets);
    ASSERT_EQ(Records::racket_records.size(), 6u);
    const char* keys[] = {"racket_0",      "racket_0_gold", "racket_4",
                          "racket_4_gold", "racket_9",      "racket_9_gold"};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(Records::racket_records[i].key, keys[i]);
    EXPECT_EQ(Records::racket_records[0].value, 1000) << "the first racket is owned and seen";
    EXPECT_EQ(Records::racket_records[2].value, 0);

    const std::size_t all = Record::all_records.size();
    s.settings->rackets.pop_back();  // even a changed catalogue adds nothing the second time
    Racket_choice::fill_records(s.settings->rackets);
    EXPECT_EQ(Records::racket_records.size(), 6u);
    EXPECT_EQ(Record::all_records.size(), all);
}

TEST(Global_settings, ApplySelectedTakesTheSelectedRacketOrKeepsTheOneInUse) {
    struct Case {
        int selected;
        int gold;
        int expect_index;  // into the catalogue; -1 keeps the previous racket
        bool expect_gold;
    };
    // Selection goes by id, not by index: id 4 is index 1. A gold value of 5 counts as gold just
    // as 1 does. No racket has id 7, so that case leaves both the racket and its gold flag alone,
    // although gold is 1.
    const Case cases[] = {{4, 0, 1, false}, {9, 1, 2, true}, {0, 5, 0, true}, {7, 1, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("selected " + std::to_string(c.selected));
        Settings_scene s;
        const Racket_item previous;
        Match_choice::racket_in_use.racket = &previous;
        Match_choice::racket_in_use.golden_racket = false;
        Records::selected_racket.value = c.selected;
        Records::selected_racket_gold.value = c.gold;
        Racket_choice::apply_selected(s.settings->rackets);
        const Racket_item* expected = c.expect_index < 0 ? &previous : &s.rackets[c.expect_index];
        EXPECT_EQ(Match_choice::racket_in_use.racket, expected);
        EXPECT_EQ(Match_choice::racket_in_use.golden_racket, c.expect_gold);
    }
}

TEST(Global_settings, SavesWhenTheAppIsPausedOrQuitsButNotWhenItComesBack) {
    Settings_scene s;
    s.h.frames(1);
    EXPECT_EQ(s.saves(), 0);
    s.h.engine.set_paused(true);
    EXPECT_EQ(s.saves(), 1);
    s.h.engine.set_paused(false);
    EXPECT_EQ(s.saves(), 1);
    s.h.engine.quit();
    EXPECT_EQ(s.saves(), 2);
}

TEST(Global_settings, ASecondInstanceGivesWayAndTheFirstStaysInCharge) {
    Settings_scene s;
    platform::Game_object& other = s.h.scene->create("other_settings");
    Global_settings& second = other.add<Global_settings>();
    EXPECT_EQ(Global_settings::instance, s.settings);
    // The newcomer's object goes at the end of this frame, so other and second must not be used
    // after it.
    s.h.frames(1);
    EXPECT_EQ(s.h.scene->find("other_settings"), nullptr);
    s.h.engine.set_paused(true);
    EXPECT_EQ(s.saves(), 1) << "one save, by the live instance";
    (void)second;
}

}  // namespace
