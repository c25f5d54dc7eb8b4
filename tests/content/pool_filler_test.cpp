/*
 * Checks that loading a scene refills the two effect pools, which are static and so outlast the
 * scenes whose objects they point to. burst() and puff() build the templates in code,
 * build_scene() hands them to a Pool_filler, and the fixture registers one scene with templates
 * and one without. A test loads a scene by name, spawns effects and reads the active and inactive
 * lists of the pools. The pools are emptied before and after a test, or the next one would find
 * pointers into a scene that is gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/pool_filler.h"
#include "core/timers.h"
#include "effects/floor_trail.h"
#include "effects/hit_effect.h"
#include "effects/flip_book.h"
#include "platform/particle_system.h"
#include "platform/prefab.h"
#include "platform/scene_manager.h"
#include "platform/sprite_renderer.h"
#include "support/harness.h"

namespace {

using platform::Game_object;

// The particle systems and the anchor are children of the root, so they belong to the template as
// a whole. The root's name matters: the copies are expected as burst0 and burst1.
Hit_effect& burst(platform::Scene& scene) {
    Game_object& root = scene.create("burst");
    auto& effect = root.add<Hit_effect>();
    effect.animation = &scene.create("ring", &root.transform()).add<platform::Particle_system>();
    effect.stars = &scene.create("stars", &root.transform()).add<platform::Particle_system>();
    effect.anchor = &scene.create("anchor", &root.transform()).transform();
    return effect;
}

// Everything sits on one object here, and the pointers between the components are set by hand
// because no scene file does it.
Floor_trail& puff(platform::Scene& scene) {
    Game_object& o = scene.create("puff");
    auto& sheet = o.add<Flip_book>();
    sheet.renderer = &o.add<platform::Sprite_renderer>();
    auto& trail = o.add<Floor_trail>();
    trail.sheet = &sheet;
    return trail;
}

/// A scene like the game's: a frame clock and a pool filler, with or without templates.
void build_scene(platform::Scene& scene, bool with_templates) {
    scene.create("clock").add<Timers>();
    auto& filler = scene.create("pools").add<Pool_filler>();
    // Without templates the filler keeps its default, empty prefabs, which is the case the last
    // test is about.
    if (!with_templates) return;
    filler.hit_effect = platform::Prefab<Hit_effect>(burst);
    filler.floor_trail = platform::Prefab<Floor_trail>(puff);
}

class Pool_filler_test : public ::testing::Test {
protected:
    // Registering only stores the builders under their names; a scene is built when a test loads
    // it.
    Pool_filler_test() {
        reset_pools();
        h.engine.scenes().register_scene("arena", [](platform::Scene& s) { build_scene(s, true); });
        h.engine.scenes().register_scene("bare", [](platform::Scene& s) { build_scene(s, false); });
    }
    // This body runs before h is destroyed, so the pools let go of their pointers while the
    // objects still exist.
    ~Pool_filler_test() override { reset_pools(); }

    // Assigning a new pool clears both lists and whatever else the pool remembers from the last
    // scene.
    static void reset_pools() {
        Hit_effect::pool = Pool<Hit_effect>();
        Floor_trail::pool = Pool<Floor_trail>();
    }

    // Keeps the order of the list, so comparing the result also checks the order in which the
    // copies were made.
    template <class T>
    static std::vector<std::string> names(const std::vector<T*>& list) {
        std::vector<std::string> out;
        for (const T* t : list)
            out.push_back(t->game_object().name);
        return out;
    }

    // Compares scenes by address over both lists. Empty pools pass too, so the tests check the
    // sizes beside it.
    template <class T>
    static bool all_in(const Pool<T>& pool, const platform::Scene* scene) {
        for (const T* t : pool.inactive)
            if (&t->game_object().scene() != scene) return false;
        for (const T* t : pool.active)
            if (&t->game_object().scene() != scene) return false;
        return true;
    }

    test::Harness h;
};

TEST_F(Pool_filler_test, FillsBothEffectPoolsWithTwoSleepingCopiesInItsScene) {
    platform::Scene* arena = h.engine.scenes().load_scene_now("arena");
    ASSERT_NE(arena, nullptr);
    EXPECT_EQ(names(Hit_effect::pool.inactive), (std::vector<std::string>{"burst0", "burst1"}));
    EXPECT_EQ(names(Floor_trail::pool.inactive), (std::vector<std::string>{"puff0", "puff1"}));
    EXPECT_TRUE(Hit_effect::pool.active.empty());
    EXPECT_TRUE(Floor_trail::pool.active.empty());
    EXPECT_TRUE(all_in(Hit_effect::pool, arena));
    EXPECT_TRUE(all_in(Floor_trail::pool, arena));
    for (const Hit_effect* e : Hit_effect::pool.inactive)
        EXPECT_FALSE(e->game_object().active_self());
    for (const Floor_trail* t : Floor_trail::pool.inactive)
        EXPECT_FALSE(t->game_object().active_self());

    // Copies asked for beyond the first two are made in the same scene.
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(Hit_effect::spawn({0, 0, 0}, {0, 0, 0}), nullptr);
    EXPECT_EQ(Hit_effect::pool.active.size(), 3u);
    EXPECT_TRUE(all_in(Hit_effect::pool, arena));
}

TEST_F(Pool_filler_test, ANewSceneDropsTheCopiesOfTheOldOne) {
    h.engine.scenes().load_scene_now("arena");
    // At the scene change one burst is playing and one is asleep, so both lists hold pointers that
    // have to be dropped.
    Hit_effect* old_burst = Hit_effect::spawn({0, 0, 0}, {0, 0, 0});
    ASSERT_NE(old_burst, nullptr);
    Floor_trail::spawn({0, 0, 0}, false);
    h.frames(1);

    // The old scene's objects are gone now; a pool still holding them would hand out freed
    // memory (the sanitizer build catches that).
    platform::Scene* second = h.engine.scenes().load_scene_now("arena");
    // Two, not three or four: the count would be higher if copies of the first scene had been kept
    // beside the new ones.
    EXPECT_EQ(Hit_effect::pool.inactive.size(), 2u) << "the old copies are forgotten";
    EXPECT_TRUE(Hit_effect::pool.active.empty());
    EXPECT_EQ(Floor_trail::pool.inactive.size(), 2u);
    EXPECT_TRUE(Floor_trail::pool.active.empty());
    EXPECT_TRUE(all_in(Hit_effect::pool, second));
    EXPECT_TRUE(all_in(Floor_trail::pool, second));

    // The effects of the new scene play and come back as usual.
    Hit_effect* fresh = Hit_effect::spawn({1, 0, 0}, {1, 0, 0});
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(&fresh->game_object().scene(), second);
    // At the end of the 120 frames the burst has finished and gone back, so the pool is at two
    // again: one that slept and one that returned.
    h.frames(120);
    EXPECT_EQ(Hit_effect::pool.inactive.size(), 2u);
}

TEST_F(Pool_filler_test, WithoutTemplatesThePoolsAreOnlyEmptied) {
    // The pools are filled first, so that the empty lists after the bare scene prove a clearing
    // and not just that nothing was ever there.
    h.engine.scenes().load_scene_now("arena");
    ASSERT_EQ(Hit_effect::pool.inactive.size(), 2u);
    h.engine.scenes().load_scene_now("bare");
    EXPECT_TRUE(Hit_effect::pool.inactive.empty());
    EXPECT_TRUE(Floor_trail::pool.inactive.empty());
    EXPECT_EQ(Hit_effect::spawn({0, 0, 0}, {0, 0, 0}), nullptr)
        << "no copy of the old scene's template is made";
    EXPECT_EQ(Floor_trail::spawn({0, 0, 0}, false), nullptr);
}

}  // namespace
