/*
 * Pins down when the engine calls behaviour hooks and how objects and scenes come and go. Recorder
 * behaviours append each hook they receive to one shared journal; a test changes the scene or runs
 * frames through the harness, then takes the journal and compares it with the exact expected
 * sequence. Taking empties the journal, so a test often takes once just to discard set-up hooks.
 * Activation hooks appear at once, while start, update, late update and end of frame need a frame
 * to run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/prefab.h"
#include "support/harness.h"

using platform::Behaviour;
using platform::Game_object;
using platform::Scene;

namespace {

// Shared by all recorders, so the order of entries shows how hooks of different objects
// interleave. The fixture clears it before each test.
std::vector<std::string> journal;

/// Writes every hook it receives to the journal as "tag:hook".
class Recorder : public Behaviour {
public:
    explicit Recorder(std::string tag, int order = 0) : tag_(std::move(tag)) {
        // Set in the constructor so that the order is in place before the object can receive a
        // hook.
        execution_order = order;
    }
    void awake() override { note("awake"); }
    void on_enable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override {
        note("update");
        // Runs after the note, so whatever the callback triggers is journaled behind this object's
        // own update entry.
        if (on_update) on_update(*this);
    }
    void late_update() override { note("late"); }
    void end_of_frame() override { note("eof"); }
    void on_disable() override { note("disable"); }
    void on_destroy() override { note("destroy"); }
    void on_application_pause(bool paused) override { note(paused ? "pause" : "resume"); }
    void on_application_quit() override { note("quit"); }

    std::function<void(Recorder&)> on_update;
    int value = 0;

private:
    void note(const char* hook) { journal.push_back(tag_ + ":" + hook); }
    std::string tag_;
};

/// A singleton in the engine's usual shape: the static is cleared when its object goes.
class Keeper final : public Behaviour {
public:
    static Keeper* instance;
    void awake() override { instance = this; }
    void on_destroy() override {
        // If a newer Keeper has already taken the slot, destroying the older one must not clear
        // it.
        if (instance == this) instance = nullptr;
    }
};
Keeper* Keeper::instance = nullptr;

class Object_model : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    // Returns what was written since the last take and starts afresh, so each comparison covers
    // one stretch of the test.
    std::vector<std::string> take() {
        auto copy = journal;
        journal.clear();
        return copy;
    }
    test::Harness h;
};

using Log = std::vector<std::string>;

TEST_F(Object_model, HooksOfABuiltSceneRunInFrameOrder) {
    h.engine.scenes().register_scene("one", [](Scene& scene) {
        auto& a = scene.create("a").add<Recorder>("a");
        a.value = 7;  // set by the builder before awake
        scene.create("b").add<Recorder>("b");
    });
    // Loading runs awake and enable at once, finishing one object before the next. Start waits for
    // the first frame, where each phase passes over both objects before the following phase
    // begins.
    h.engine.scenes().load_scene_now("one");
    EXPECT_EQ(take(), (Log{"a:awake", "a:enable", "b:awake", "b:enable"}));
    h.frames(1);
    EXPECT_EQ(take(), (Log{"a:start", "b:start", "a:update", "b:update", "a:late", "b:late",
                           "a:eof", "b:eof"}));
    h.frames(1);
    EXPECT_EQ(take(), (Log{"a:update", "b:update", "a:late", "b:late", "a:eof", "b:eof"}));
}

TEST_F(Object_model, BuilderFieldsAreSetBeforeAwake) {
    int seen_in_awake = -1;
    struct Reader final : Behaviour {
        int value = 0;
        int* seen = nullptr;
        void awake() override { *seen = value; }
    };
    // The add call alone must not trigger awake: seen is still null at that point and awake writes
    // through it. Hooks have to wait until the builder has returned.
    platform::Prefab<Reader> prefab([&](Scene& scene) -> Reader& {
        auto& r = scene.create("reader").add<Reader>();
        r.seen = &seen_in_awake;
        r.value = 42;
        return r;
    });
    prefab.instantiate(*h.scene);
    EXPECT_EQ(seen_in_awake, 42);
}

TEST_F(Object_model, ExecutionOrderBeatsCreationOrder) {
    h.scene->create("late").add<Recorder>("late", 0);
    h.scene->create("early").add<Recorder>("early", -5);
    // Drops the hooks from creation, so the log starts with the frame itself, where order -5 comes
    // before order 0.
    take();
    h.frames(1);
    const Log log = take();
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "early:start");
    EXPECT_EQ(log[1], "late:start");
    EXPECT_EQ(log[2], "early:update");
}

TEST_F(Object_model, ObjectMadeDuringUpdateStartsNextFrame) {
    auto& maker = h.scene->create("maker").add<Recorder>("maker");
    maker.on_update = [&](Recorder& self) {
        // The frame check makes the callback create one child, in the second frame, and not
        // another in each later update.
        if (platform::Time::frame_count == 2)
            self.game_object().scene().create("child").add<Recorder>("new");
    };
    h.frames(1);
    take();
    h.frames(1);
    // The child wakes in the middle of the maker's update and gets no start, update or late update
    // in this frame. It does get end_of_frame, so that hook can run before start and must not rely
    // on it.
    EXPECT_EQ(take(), (Log{"maker:update", "new:awake", "new:enable", "maker:late", "maker:eof",
                           "new:eof"}));
    h.frames(1);
    EXPECT_EQ(take(), (Log{"new:start", "maker:update", "new:update", "maker:late", "new:late",
                           "maker:eof", "new:eof"}));
}

TEST_F(Object_model, DeactivatingAParentDisablesEverythingBelow) {
    Game_object& parent = h.scene->create("parent");
    Game_object& child = h.scene->create("child", &parent.transform());
    child.add<Recorder>("child");
    h.frames(1);
    take();

    // The disable hook fires inside set_active, without a frame in between.
    parent.set_active(false);
    EXPECT_EQ(take(), (Log{"child:disable"}));
    // The child's own flag is untouched; it is inactive because of its parent. That is why
    // switching the parent back on is enough to revive it.
    EXPECT_TRUE(child.active_self());
    EXPECT_FALSE(child.active_in_hierarchy());
    h.frames(2);
    EXPECT_TRUE(take().empty());

    parent.set_active(true);  // re-activation: enable again, but no second awake or start
    EXPECT_EQ(take(), (Log{"child:enable"}));
    h.frames(1);
    EXPECT_EQ(take(), (Log{"child:update", "child:late", "child:eof"}));
}

TEST_F(Object_model, InactiveObjectWakesOnFirstActivation) {
    Game_object& object = h.scene->create("sleeper");
    // Switched off before the behaviour is added, so awake is held back too, not just enable.
    // Running a frame does not change that.
    object.set_active(false);
    object.add<Recorder>("sleeper");
    h.frames(1);
    EXPECT_TRUE(take().empty());
    object.set_active(true);
    EXPECT_EQ(take(), (Log{"sleeper:awake", "sleeper:enable"}));
    h.frames(1);
    EXPECT_EQ(take(), (Log{"sleeper:start", "sleeper:update", "sleeper:late", "sleeper:eof"}));
}

TEST_F(Object_model, DisabledBehaviourWakesButNeitherEnablesNorRuns) {
    Game_object& object = h.scene->create("o");
    {
        // The scope delays awake until it closes, which leaves time to disable the behaviour
        // first. Without it, add would send awake and enable before set_enabled is reached.
        platform::Scene_manager::Build_scope scope(h.engine.scenes());
        object.add<Recorder>("r").set_enabled(false);
    }
    h.frames(1);
    EXPECT_EQ(take(), (Log{"r:awake"}));
    // Awake is not repeated. Start was still owed from the disabled time and comes in the next
    // frame, ahead of the first update.
    object.get<Recorder>()->set_enabled(true);
    h.frames(1);
    EXPECT_EQ(take(), (Log{"r:enable", "r:start", "r:update", "r:late", "r:eof"}));
}

TEST_F(Object_model, DestroyIsDeferredToTheEndOfTheFrame) {
    Game_object& parent = h.scene->create("parent");
    h.scene->create("child", &parent.transform()).add<Recorder>("child");
    // Order -1 makes the killer update before the child, so the child's update in the same frame
    // proves that destroy did not act immediately.
    auto& killer = h.scene->create("killer").add<Recorder>("killer", -1);
    killer.on_update = [&](Recorder&) {
        if (platform::Time::frame_count == 2) parent.destroy();
    };
    h.frames(1);
    take();
    h.frames(1);
    // The child still runs this frame; it goes after the end-of-frame hooks.
    EXPECT_EQ(take(), (Log{"killer:update", "child:update", "killer:late", "child:late",
                           "killer:eof", "child:eof", "child:disable", "child:destroy"}));
    EXPECT_EQ(h.scene->find("parent"), nullptr);
    EXPECT_EQ(h.scene->find("child"), nullptr);
    h.frames(1);
    EXPECT_EQ(take(), (Log{"killer:update", "killer:late", "killer:eof"}));
}

TEST_F(Object_model, DestroyingParentAndChildInOneFrameIsSafe) {
    // Either order: the child first, or the parent first and then the child.
    for (bool child_first : {true, false}) {
        Game_object& parent = h.scene->create("parent");
        Game_object& child = h.scene->create("child", &parent.transform());
        child.add<Recorder>("child");
        if (child_first) child.destroy();
        parent.destroy();
        if (!child_first) child.destroy();
        // Discards awake and enable. What follows is a full first frame, start included, although
        // both objects are already marked, and then exactly one disable and one destroy in either
        // order.
        take();
        h.frames(1);
        EXPECT_EQ(take(), (Log{"child:start", "child:update", "child:late", "child:eof",
                               "child:disable", "child:destroy"}))
            << "child first: " << child_first;
        // The scene must be empty again, or the second pass would begin with leftovers from the
        // first.
        EXPECT_EQ(h.scene->object_count(), 0u);
    }
}

TEST_F(Object_model, SceneLoadReplacesScenesAndClearsTheirSingletons) {
    auto& scenes = h.engine.scenes();
    scenes.register_scene("first", [](Scene& scene) {
        scene.create("keeper").add<Keeper>();
        scene.create("r").add<Recorder>("first");
    });
    scenes.register_scene("second",
                          [](Scene& scene) { scene.create("r").add<Recorder>("second"); });
    scenes.register_scene("extra", [](Scene& scene) { scene.create("r").add<Recorder>("extra"); });
    scenes.load_scene_now("first");
    Game_object& kept = scenes.active_scene()->create("kept");
    kept.add<Recorder>("kept");
    // Exempts this object from the scene change, so no kept:destroy may appear below although its
    // first scene is gone.
    scenes.dont_destroy_on_load(kept);
    ASSERT_NE(Keeper::instance, nullptr);
    h.frames(1);
    take();

    // This merely requests the load; the result tells whether the name is registered, as the
    // "nowhere" case at the end shows.
    ASSERT_TRUE(scenes.load_scene("second"));
    EXPECT_EQ(scenes.active_scene()->name(), "first");  // not before the end of the frame
    h.frames(1);
    EXPECT_EQ(Keeper::instance, nullptr);
    EXPECT_EQ(scenes.active_scene()->name(), "second");
    EXPECT_EQ(scenes.find_scene("first"), nullptr);
    // Entries are searched for rather than compared as a list, since the order of the teardown is
    // not under test here.
    const Log log = take();
    EXPECT_NE(std::find(log.begin(), log.end(), "first:destroy"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "kept:destroy"), log.end());

    // An additive load leaves the present scene loaded and active, so the new one is reachable by
    // name but does not become the active scene.
    ASSERT_TRUE(scenes.load_scene_additive("extra"));
    h.frames(1);
    EXPECT_NE(scenes.find_scene("second"), nullptr);
    EXPECT_NE(scenes.find_scene("extra"), nullptr);
    EXPECT_EQ(scenes.active_scene()->name(), "second");
    EXPECT_FALSE(scenes.load_scene("nowhere"));
}

TEST_F(Object_model, SceneEventIsWrittenWhenASceneStarts) {
    // Must be on before the scene starts, so that its event is kept for the comparison. The load
    // completes at the end of the first frame, hence frame 1 in the text.
    h.engine.events().keep_copy = true;
    h.engine.scenes().register_scene("menu", [](Scene&) {});
    h.engine.scenes().load_scene("menu");
    h.frames(1);
    h.engine.events().flush();
    EXPECT_EQ(h.engine.events().copy(), "{\"frame\":1,\"event\":\"scene\",\"name\":\"menu\"}\n");
}

TEST_F(Object_model, ApplicationPauseAndQuitReachLiveBehaviours) {
    h.scene->create("r").add<Recorder>("r");
    // Stays silent in the expected log: an inactive object receives neither pause nor quit. The
    // repeated set_paused and quit calls add no entries either.
    Game_object& off = h.scene->create("off");
    off.add<Recorder>("off");
    off.set_active(false);
    take();
    h.engine.set_paused(true);
    h.engine.set_paused(true);  // no repeat
    h.engine.set_paused(false);
    h.engine.quit();
    h.engine.quit();
    EXPECT_EQ(take(), (Log{"r:pause", "r:resume", "r:quit"}));
}

TEST_F(Object_model, ComponentLookups) {
    struct Marker final : Behaviour {};
    Game_object& root = h.scene->create("root");
    Game_object& a = h.scene->create("a", &root.transform());
    Game_object& b = h.scene->create("b", &a.transform());
    auto& deep = b.add<Marker>();
    // get looks at the object itself, get_in_children searches down through several levels, and
    // get_in_parent begins with the object it is called on.
    EXPECT_EQ(root.get<Marker>(), nullptr);
    EXPECT_EQ(root.get_in_children<Marker>(), &deep);
    EXPECT_EQ(b.get_in_parent<Marker>(), &deep);
    // With the middle object off, b is inactive as well, so the default search skips its Marker.
    // Passing true includes inactive objects.
    a.set_active(false);
    EXPECT_EQ(root.get_in_children<Marker>(), nullptr);
    EXPECT_EQ(root.get_in_children<Marker>(true), &deep);
    std::vector<Marker*> all;
    root.get_all_in_children(all, true);
    EXPECT_EQ(all.size(), 1u);
}

TEST_F(Object_model, ReparentingUnderAnInactiveParentDisables) {
    Game_object& off = h.scene->create("off");
    off.set_active(false);
    Game_object& mover = h.scene->create("mover");
    mover.add<Recorder>("m");
    take();
    // Activity is worked out again as soon as the parent changes. Moving back to the root enables
    // the behaviour without a second awake.
    mover.transform().set_parent(&off.transform());
    EXPECT_EQ(take(), (Log{"m:disable"}));
    mover.transform().set_parent(nullptr);
    EXPECT_EQ(take(), (Log{"m:enable"}));
}

}  // namespace

namespace {

TEST(Engine_shutdown, BehavioursReachTheEngineWhileTheyAreDestroyed) {
    struct Needs_engine final : Behaviour {
        // Points to a flag outside the harness, because the behaviour itself is gone by the time
        // the result is checked.
        bool* reached = nullptr;
        void on_destroy() override {
            *reached = platform::Engine::exists() && &platform::Engine::get().scenes();
        }
    };
    bool reached = false;
    {
        // The inner block destroys the harness before the check. The hook runs during that
        // teardown and must still find the engine; if it did not run at all, the flag would stay
        // false and the test would fail.
        test::Harness h;
        h.scene->create("o").add<Needs_engine>().reached = &reached;
    }
    EXPECT_TRUE(reached);
}

}  // namespace
