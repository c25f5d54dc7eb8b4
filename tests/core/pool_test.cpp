/*
 * Checks how a Pool hands out and takes back copies of a prefab, with wake-ups, enables and
 * disables written to a shared journal so that order can be compared as well as state. A copy
 * starts in the inactive list, moves to active when handed out and goes to the back of inactive
 * when returned; an empty pool makes a further copy. The last tests follow the copies into other
 * scenes, through a scene change and into a scene still being built.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pool.h"
#include "platform/prefab.h"
#include "support/harness.h"

namespace {

using Log = std::vector<std::string>;

// Global because the components have no link to the fixture; the fixture's constructor empties it
// so nothing carries over from the previous test.
Log journal;

/// A pooled object that writes its wake-ups to the journal.
struct Pooled final : platform::Behaviour {
    void awake() override { journal.push_back(game_object().name + " awake"); }
    void on_enable() override { journal.push_back(game_object().name + " enable"); }
    void on_disable() override { journal.push_back(game_object().name + " disable"); }
    int resets = 0;
};

class Pool_test : public ::testing::Test {
protected:
    Pool_test() {
        journal.clear();
        prefab = platform::Prefab<Pooled>([](platform::Scene& scene) -> Pooled& {
            platform::Game_object& root = scene.create("pop");
            scene.create("label", &root.transform());
            return root.add<Pooled>();
        });
    }
    static std::vector<std::string> names(const std::vector<Pooled*>& list) {
        std::vector<std::string> out;
        for (const Pooled* p : list)
            out.push_back(p->game_object().name);
        return out;
    }

    test::Harness h;
    platform::Prefab<Pooled> prefab;
    Pool<Pooled> pool;
};

TEST_F(Pool_test, FillMakesNumberedCopiesThatWakeButStayOffUntilHandedOut) {
    // Their set-up (awake) is done at fill time, so handing one out in play does no set-up
    // work; they are neither enabled nor updated until then.
    pool.fill(prefab, 3);
    EXPECT_EQ(names(pool.inactive), (Log{"pop0", "pop1", "pop2"}));
    EXPECT_TRUE(pool.active.empty());
    for (Pooled* p : pool.inactive) {
        EXPECT_FALSE(p->game_object().active_self());
        EXPECT_TRUE(p->awoken());
        EXPECT_EQ(&p->game_object().scene(), h.scene);
    }
    EXPECT_EQ(journal, (Log{"pop0 awake", "pop1 awake", "pop2 awake"}));
    journal.clear();
    h.frames(2);
    EXPECT_EQ(journal, Log{});
}

TEST_F(Pool_test, ActivateHandsOutTheFrontThenResetsAndPositions) {
    pool.fill(prefab, 2);
    pool.reset = [](Pooled& p) {
        ++p.resets;
        journal.push_back(p.game_object().name + " reset");
        // A decoy: if the position were set before the reset, the object would end at (9, 9, 9).
        p.transform().set_position({9, 9, 9});
    };
    Pooled* first = pool.activate_with_position({1, 2, 3});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->game_object().name, "pop0");
    EXPECT_EQ(journal, (Log{"pop0 awake", "pop1 awake", "pop0 enable", "pop0 reset"}));
    EXPECT_EQ(first->transform().position(), glm::vec3(1, 2, 3));  // after the reset
    EXPECT_TRUE(first->game_object().active_in_hierarchy());
    EXPECT_EQ(names(pool.active), Log{"pop0"});
    EXPECT_EQ(names(pool.inactive), Log{"pop1"});
}

TEST_F(Pool_test, GrowsByOneCopyWhenEmptyAndNeverShrinks) {
    pool.fill(prefab, 1);
    Pooled* a = pool.activate();
    Pooled* b = pool.activate();
    Pooled* c = pool.activate();
    EXPECT_EQ(names(pool.active), (Log{"pop0", "pop1", "pop2"}));
    EXPECT_TRUE(pool.inactive.empty());
    EXPECT_TRUE(pool.deactivate(b));
    EXPECT_TRUE(pool.deactivate(a));
    EXPECT_EQ(names(pool.active), Log{"pop2"});
    EXPECT_EQ(names(pool.inactive), (Log{"pop1", "pop0"}));  // returned ones go to the back
    EXPECT_FALSE(b->game_object().active_self());
    // Copies are reused first in, first out. b went back before a, so b comes out first; the call
    // after these two finds inactive empty and makes pop3. Numbers follow the copies made, not the
    // pool's current size.
    EXPECT_EQ(pool.activate(), b);
    EXPECT_EQ(pool.activate(), a);
    EXPECT_EQ(pool.activate()->game_object().name, "pop3");
    EXPECT_EQ(pool.active.size() + pool.inactive.size(), 4u);
    EXPECT_TRUE(c->game_object().active_self());
}

TEST_F(Pool_test, EmptyPoolWithAPrefabMakesItsFirstMember) {
    // Filling with zero makes no copies but still gives the pool its prefab, which is what sets
    // this case apart from a pool that was never filled.
    pool.fill(prefab, 0);
    EXPECT_TRUE(pool.inactive.empty());
    Pooled* made = pool.activate();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->game_object().name, "pop0");
    EXPECT_TRUE(made->game_object().active_self());
}

TEST_F(Pool_test, DeactivateRefusesObjectsItDidNotHandOut) {
    Pool<Pooled> other;
    other.fill(prefab, 1);
    Pooled* foreign = other.activate();
    pool.fill(prefab, 1);
    Pooled* own = pool.activate();
    // The foreign object has the same type, prefab and name (pop0) as own, so the refusal has to
    // rest on membership in this pool's active list.
    EXPECT_FALSE(pool.deactivate(foreign));
    EXPECT_TRUE(foreign->game_object().active_self());
    EXPECT_EQ(pool.active.size(), 1u);
    EXPECT_EQ(pool.inactive.size(), 0u);
    EXPECT_EQ(other.active.size(), 1u);
    EXPECT_TRUE(pool.deactivate(own));
    // A second return must fail, or the object would stand in inactive twice and could be handed
    // to two users.
    EXPECT_FALSE(pool.deactivate(own));  // already back
    EXPECT_EQ(pool.inactive.size(), 1u);
}

TEST_F(Pool_test, NothingToCopyGivesNull) {
    EXPECT_EQ(pool.activate(), nullptr);
    EXPECT_EQ(pool.activate_with_position({1, 1, 1}), nullptr);
}

TEST_F(Pool_test, ClearForgetsObjectsButLeavesThemAlone) {
    pool.fill(prefab, 2);
    Pooled* out = pool.activate();
    pool.clear();
    EXPECT_TRUE(pool.active.empty());
    EXPECT_TRUE(pool.inactive.empty());
    EXPECT_TRUE(out->game_object().active_self());
    // pop1 was still waiting, so it is switched off, yet find returns it: clear destroys nothing.
    EXPECT_NE(h.scene->find("pop1"), nullptr);
    // The running number goes on, so names stay unique.
    pool.fill(prefab, 1);
    EXPECT_EQ(names(pool.inactive), Log{"pop2"});
}

TEST_F(Pool_test, CopiesGoToTheSceneGivenToFill) {
    platform::Scene& side = h.engine.scenes().create_scene("side");
    pool.fill(prefab, 1, &side);
    pool.activate();
    // The pool was filled with one copy, so this second call has to grow it, and the new copy must
    // go to the remembered scene although another one is active.
    Pooled* grown = pool.activate();
    EXPECT_EQ(&grown->game_object().scene(), &side);
    EXPECT_EQ(&pool.active.front()->game_object().scene(), &side);
    EXPECT_EQ(h.engine.scenes().active_scene(), h.scene);
}

TEST_F(Pool_test, ClearedAlongWithItsSceneItFillsAgainInTheNewOne) {
    h.engine.scenes().register_scene("next", [](platform::Scene&) {});
    pool.fill(prefab, 2);
    h.engine.scenes().load_scene("next");
    h.frames(1);
    // The load took effect during the frame, so the lists still point at objects of the old scene.
    // They have to be dropped before the pool is used again.
    pool.clear();
    pool.fill(prefab, 1);
    Pooled* p = pool.activate();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->game_object().scene().name(), "next");
}

TEST_F(Pool_test, FilledWhileASceneIsBuiltCopiesWakeWithTheSceneButStayOff) {
    h.engine.scenes().register_scene("built", [this](platform::Scene&) {
        pool.fill(prefab, 2);
        EXPECT_EQ(journal, Log{}) << "inside the build, awake waits for its end";
    });
    h.engine.scenes().load_scene_now("built");
    ASSERT_EQ(pool.inactive.size(), 2u);
    EXPECT_EQ(pool.inactive[0]->game_object().scene().name(), "built");
    EXPECT_TRUE(pool.inactive[0]->awoken());
    EXPECT_FALSE(pool.inactive[0]->game_object().active_self());
    EXPECT_EQ(journal, (Log{"pop0 awake", "pop1 awake"}));
}

}  // namespace
