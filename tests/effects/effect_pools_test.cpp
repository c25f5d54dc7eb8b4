/*
 * Drives pooled hit bursts and floor puffs frame by frame and checks when a copy is handed out,
 * when it comes back and in what state it is used again. The fixture resets the static pools, its
 * fill helpers give them a factory that builds small objects in the harness scene, and a test then
 * spawns, advances the clock with frames() and looks at the active and inactive lists. Filling has
 * to come before spawning, since a pool without a template has nothing to hand out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "core/clock_fixture.h"
#include "effects/floor_trail.h"
#include "effects/hit_effect.h"
#include "effects/flip_book.h"
#include "platform/math.h"
#include "platform/particle_system.h"
#include "platform/prefab.h"
#include "platform/scene_manager.h"
#include "platform/sprite.h"
#include "platform/sprite_renderer.h"

namespace {

using platform::Game_object;
using platform::Particle_system;

/// Lifetimes of a test burst, in seconds.
struct Burst_look {
    // At 60 frames per second the defaults mean about 6 frames of ring and 30 of stars, so the
    // stars normally decide how long a burst lasts.
    float ring_life = 0.1f;
    float star_life = 0.5f;
    // When false, the burst's stars pointer is left unassigned and the ring alone decides when it
    // is over.
    bool with_stars = true;
};

Hit_effect& make_burst(platform::Scene& scene, const Burst_look& look) {
    Game_object& root = scene.create("burst");
    Game_object& anchor = scene.create("anchor", &root.transform());
    // The local helper borrows the scene and root by reference, which is fine because it is only
    // called inside this function.
    auto system = [&](const char* name, float life) -> Particle_system& {
        auto& particles = scene.create(name, &root.transform()).add<Particle_system>();
        // Particles must come only from the effect's own play, or the counts and ages checked
        // later would include some from before the spawn.
        particles.play_on_awake = false;
        particles.start_lifetime = life;
        return particles;
    };
    auto& effect = root.add<Hit_effect>();
    effect.animation = &system("ring", look.ring_life);
    if (look.with_stars) effect.stars = &system("stars", look.star_life);
    effect.anchor = &anchor.transform();
    return effect;
}

/// Hit bursts and puffs with their static pools, emptied around every test so no test sees
/// another's objects.
class Effect_pools : public test::Clock_fixture {
protected:
    // Assigning a new pool drops the template as well as the lists, so a test that fills nothing
    // starts without a factory.
    Effect_pools() {
        Hit_effect::pool = Pool<Hit_effect>();
        Floor_trail::pool = Pool<Floor_trail>();
        for (std::size_t i = 0; i < pictures.size(); ++i)
            pictures[i].name = "puff" + std::to_string(i);
    }
    // A derived destructor runs before the base fixture is torn down, so the static pools let go
    // of their pointers first.
    ~Effect_pools() override {
        Hit_effect::pool = Pool<Hit_effect>();
        Floor_trail::pool = Pool<Floor_trail>();
    }

    static void expect_near(glm::vec3 actual, glm::vec3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-5f);
        EXPECT_NEAR(actual.y, expected.y, 1e-5f);
        EXPECT_NEAR(actual.z, expected.z, 1e-5f);
    }

    // The look is captured by value because the pool calls the factory again when it runs out of
    // copies, long after this function and its argument are gone.
    void fill_bursts(const Burst_look& look, int count) {
        Hit_effect::pool.fill(
            platform::Prefab<Hit_effect>(
                [look](platform::Scene& s) -> Hit_effect& { return make_burst(s, look); }),
            count, h.scene);
    }

    // The times are authored frames for which a picture is held, at two drawn frames each when
    // running at 60 per second. The factory keeps its own copy of them, since it may run later.
    void fill_puffs(std::vector<int> times, int count) {
        Floor_trail::pool.fill(
            platform::Prefab<Floor_trail>([this, times](platform::Scene& s) -> Floor_trail& {
                Game_object& o = s.create("puff");
                auto& renderer = o.add<platform::Sprite_renderer>();
                auto& sheet = o.add<Flip_book>();
                sheet.renderer = &renderer;
                // There is one picture more than there are times, as the last one ends the
                // animation: {1, 2} uses pictures 0 to 2. With six pictures in the fixture, at
                // most five times can be given.
                for (int i = 0; i <= static_cast<int>(times.size()); ++i)
                    sheet.sprites.push_back(&pictures[static_cast<std::size_t>(i)]);
                sheet.animation.keyframe_times = times;
                auto& trail = o.add<Floor_trail>();
                trail.sheet = &sheet;
                return trail;
            }),
            count, h.scene);
    }

    template <class T>
    static bool handed_out(const Pool<T>& pool, const T* object) {
        // A copy counts as handed out while its pointer is in the active list, whatever its game
        // object's own flag says; tests check that flag separately.
        return std::find(pool.active.begin(), pool.active.end(), object) != pool.active.end();
    }

    // Renderers and flip-books point into this array, and its fixed size keeps those addresses
    // valid throughout a test.
    std::array<platform::Sprite, 6> pictures;
};

TEST_F(Effect_pools, SpawnPlacesTheBurstAndItsAnchorAndPlaysIt) {
    fill_bursts({}, 2);
    // The first point is where the burst goes, the second where its anchor goes.
    Hit_effect* effect = Hit_effect::spawn({1.0f, 2.0f, 0.0f}, {1.5f, 1.0f, 0.0f});
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->game_object().active_self());
    EXPECT_TRUE(handed_out(Hit_effect::pool, effect));
    EXPECT_EQ(effect->transform().position(), glm::vec3(1.0f, 2.0f, 0.0f));
    // The anchor is placed after the random turn, so the turn does not move it.
    expect_near(effect->anchor->position(), {1.5f, 1.0f, 0.0f});
    EXPECT_GE(effect->animation->particle_count(), 6);
    EXPECT_GE(effect->stars->particle_count(), 3);
    // The random turn is in whole degrees, so the angle must equal its own rounding within float
    // error.
    const float z = effect->transform().local_euler_angles().z;
    EXPECT_NEAR(z, static_cast<float>(platform::math::round_to_int(z)), 1e-3f);
}

TEST_F(Effect_pools, SingleSpawnTurnsByWholeAnglesAllRoundTheCircle) {
    Hit_effect& effect = make_burst(*h.scene, {});
    std::set<int> angles;
    for (int i = 0; i < 60; ++i) {
        effect.single_spawn();
        float z = effect.transform().local_euler_angles().z;
        // Negative angles are brought into 0..360, but not those a hair below zero: -0.0001 + 360
        // would round to 360 and fail the upper limit although it means 0.
        if (z < -1e-3f) z += 360.0f;
        const int whole = platform::math::round_to_int(z);
        EXPECT_NEAR(z, static_cast<float>(whole), 1e-3f);
        EXPECT_GE(whole, 0);
        EXPECT_LT(whole, 360);
        angles.insert(whole);
    }
    // Sixty draws from 360 angles give about 55 different ones, so 30 allows for repeats and still
    // catches a turn that is stuck or confined to a few steps.
    EXPECT_GT(angles.size(), 30u);
}

/// Whichever system outlives the other, a pooled burst goes back exactly when its last star
/// has died.
struct Return_case {
    const char* name;
    Burst_look look;
};

TEST_F(Effect_pools, APooledBurstReturnsOnceItsLastStarHasDied) {
    const Return_case cases[] = {
        {"rings die first", {0.1f, 0.5f, true}},
        {"rings outlive the stars", {2.0f, 0.3f, true}},
        {"no stars: the rings decide", {0.4f, 0.0f, false}},
    };
    for (const Return_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Bursts from the previous row were built with another look, so they must go before the
        // pool is filled again.
        Hit_effect::pool.clear();
        fill_bursts(c.look, 1);
        Hit_effect* effect = Hit_effect::spawn({0, 0, 0}, {0, 0, 0});
        ASSERT_NE(effect, nullptr);
        // The stars decide whenever there are any, even if the ring lives longer, as in the second
        // row.
        Particle_system& decider = c.look.with_stars ? *effect->stars : *effect->animation;
        int frames_run = 0;
        // The cap of 600 frames, ten seconds, turns particles that never die into a failure
        // instead of a hang.
        while (decider.particle_count() > 0 && frames_run < 600) {
            EXPECT_TRUE(handed_out(Hit_effect::pool, effect)) << "after frame " << frames_run;
            EXPECT_TRUE(effect->game_object().active_self());
            frames(1);
            ++frames_run;
        }
        const float life = c.look.with_stars ? c.look.star_life : c.look.ring_life;
        // A life of 0.3 seconds is 18 frames; one frame either way is allowed for rounding of the
        // summed time steps.
        EXPECT_NEAR(frames_run, life * 60.0f, 1.0f) << "the particles lived their lifetime";
        // The frame after the last star died the burst is back, its rings cleared with it.
        frames(1);
        EXPECT_FALSE(handed_out(Hit_effect::pool, effect));
        ASSERT_EQ(Hit_effect::pool.inactive.size(), 1u);
        EXPECT_EQ(Hit_effect::pool.inactive.front(), effect);
        EXPECT_FALSE(effect->game_object().active_self());
        // In the second row the ring would live 2 seconds but the stars only 0.3, so a count of
        // zero means the ring was cleared on return and did not simply run out.
        EXPECT_EQ(effect->animation->particle_count(), 0);
    }
}

TEST_F(Effect_pools, AReusedBurstStartsFresh) {
    fill_bursts({0.1f, 0.3f, true}, 1);
    Hit_effect* first = Hit_effect::spawn({0, 0, 0}, {0, -1, 0});
    // Forty frames are well past the star life of 0.3 seconds, or 18 frames, so the only copy is
    // back in the pool.
    frames(40);
    ASSERT_FALSE(handed_out(Hit_effect::pool, first));

    // The new place differs from the old one, so a position or particle left over from the first
    // use would show.
    Hit_effect* again = Hit_effect::spawn({3, 0, 0}, {3, -1, 0});
    EXPECT_EQ(again, first) << "the returned copy is used again, no new one made";
    EXPECT_EQ(Hit_effect::pool.active.size() + Hit_effect::pool.inactive.size(), 1u);
    EXPECT_EQ(again->transform().position(), glm::vec3(3, 0, 0));
    expect_near(again->anchor->position(), {3, -1, 0});
    ASSERT_GT(again->stars->particle_count(), 0);
    EXPECT_LE(again->animation->particle_count(), 13) << "only this burst's ring";
    for (int i = 0; i < again->stars->particle_count(); ++i) {
        // No frame has run since the spawn, so each star must have an age of exactly 0; an older
        // one would be left from the first use.
        EXPECT_EQ(again->stars->particle(i).age, 0.0f);
        EXPECT_EQ(again->stars->particle(i).position, glm::vec3(3, 0, 0));
    }
}

TEST_F(Effect_pools, BurstsOverlapByTakingMoreCopies) {
    fill_bursts({}, 2);
    Hit_effect* a = Hit_effect::spawn({0, 0, 0}, {});
    Hit_effect* b = Hit_effect::spawn({1, 0, 0}, {});
    // Both prepared copies are out, so the third spawn has to build a new one from the template;
    // numbering starts at 0, which makes it burst2.
    Hit_effect* c = Hit_effect::spawn({2, 0, 0}, {});
    ASSERT_NE(c, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_EQ(c->game_object().name, "burst2");
    EXPECT_EQ(Hit_effect::pool.active.size(), 3u);
    // One second is longer than the default star life of half a second, and the extra copy joins
    // the pool like the others.
    frames(60);
    EXPECT_EQ(Hit_effect::pool.inactive.size(), 3u) << "all three came back";
}

TEST_F(Effect_pools, AnEffectPlacedByHandPlaysAgainAndStays) {
    // The pool holds one copy of its own, so a hand-placed burst wrongly returned to it would show
    // as a second inactive entry.
    fill_bursts({}, 1);
    Hit_effect& chest = make_burst(*h.scene, {0.1f, 0.2f, true});
    for (int round = 0; round < 2; ++round) {
        chest.single_spawn();
        EXPECT_GT(chest.stars->particle_count(), 0);
        // Half a second outlasts the 0.2 seconds of the stars, so the second round plays from a
        // finished burst.
        frames(30);
        EXPECT_EQ(chest.stars->particle_count(), 0);
        EXPECT_TRUE(chest.game_object().active_self()) << "not the pool's to take back";
    }
    EXPECT_EQ(Hit_effect::pool.inactive.size(), 1u);
    EXPECT_TRUE(Hit_effect::pool.active.empty());
}

TEST_F(Effect_pools, AnEmptyPoolWithoutATemplateSpawnsNothing) {
    // An unfilled pool is not an error: spawn returns null, which callers have to check for.
    EXPECT_EQ(Hit_effect::spawn({0, 0, 0}, {0, 0, 0}), nullptr);
    EXPECT_EQ(Floor_trail::spawn({0, 0, 0}, true), nullptr);
}

TEST_F(Effect_pools, APuffIsBackInItsPoolTheFrameItsFlipBookEnds) {
    fill_puffs({1, 2}, 1);  // 3 authored frames: 6 drawn frames at 60 per second
    Floor_trail* puff = Floor_trail::spawn({2.0f, -1.0f, 0.0f}, true);
    ASSERT_NE(puff, nullptr);
    EXPECT_EQ(puff->transform().position(), glm::vec3(2.0f, -1.0f, 0.0f));
    EXPECT_TRUE(puff->sheet->renderer->flip_x);
    EXPECT_EQ(puff->sheet->renderer->sprite, &pictures[0]);
    // The puff must stay out for five frames and return on the sixth, so coming back one frame
    // early or late both fail.
    for (int frame = 1; frame <= 5; ++frame) {
        frames(1);
        EXPECT_TRUE(handed_out(Floor_trail::pool, puff)) << "frame " << frame;
    }
    frames(1);
    EXPECT_FALSE(handed_out(Floor_trail::pool, puff));
    EXPECT_FALSE(puff->game_object().active_self());
    EXPECT_EQ(puff->sheet->renderer->sprite, &pictures[2]) << "it played to its last picture";
}

TEST_F(Effect_pools, AReusedPuffReplaysFromItsFirstPicture) {
    fill_puffs({1, 1, 1}, 1);
    Floor_trail* puff = Floor_trail::spawn({0, 0, 0}, true);
    // Three authored frames take 6 drawn ones, so after 10 the puff is back.
    frames(10);
    ASSERT_FALSE(handed_out(Floor_trail::pool, puff));

    // The first use was mirrored and this one is not, so a flag kept from before would be noticed.
    Floor_trail* again = Floor_trail::spawn({1, 1, 0}, false);
    EXPECT_EQ(again, puff);
    EXPECT_FALSE(again->sheet->renderer->flip_x) << "the mirroring is set anew";
    EXPECT_TRUE(again->sheet->renderer->enabled());
    EXPECT_EQ(again->sheet->index, 0);
    EXPECT_EQ(again->sheet->renderer->sprite, &pictures[0]);
    // Two drawn frames are one authored frame, just enough to move on to the second picture.
    frames(2);
    EXPECT_EQ(again->sheet->renderer->sprite, &pictures[1]);
}

TEST_F(Effect_pools, PuffsStandStillInAFreeze) {
    fill_puffs({1, 1}, 1);
    Floor_trail* puff = Floor_trail::spawn({0, 0, 0}, false);
    clock.frozen = true;
    frames(20);
    EXPECT_TRUE(handed_out(Floor_trail::pool, puff)) << "the flip-book waits for the game";
    clock.frozen = false;
    // The book lasts 2 authored or 4 drawn frames. Ending after exactly four unfrozen ones shows
    // that the 20 frozen frames counted for nothing.
    frames(4);
    EXPECT_FALSE(handed_out(Floor_trail::pool, puff));
}

}  // namespace
