/*
 * Drives the core helpers together as one per-frame load and checks that, once warm, this load
 * leaves the allocation count unchanged. Everything is built first: the sequence, the two-state
 * machine, the timer, the pool and a small scene tree. Sixty warm-up frames then let callbacks and
 * lists reach their final size, and 600 measured frames compare the count before and after each
 * pass.
 */
#include <gtest/gtest.h>

#include <vector>

#include "clock_fixture.h"
#include "core/animation_sequence.h"
#include "core/easing.h"
#include "core/freeze_data.h"
#include "core/curves.h"
#include "core/lists.h"
#include "core/objects.h"
#include "core/vectors.h"
#include "core/pool.h"
#include "core/state_machine.h"
#include "core/timer.h"

#include "support/allocation_counter.h"

using test::allocations;

namespace {

struct Pooled final : platform::Behaviour {};
struct Named final : platform::Behaviour {};

using Steady_frames = test::Clock_fixture;

TEST_F(Steady_frames, CoreServicesAllocateNothingOnceWarm) {
    float value = 0.0f;
    Animation_sequence seq;
    seq.keyframe_times = {3, 2};
    seq.looping = true;
    seq.next_keyframe([&](float t) { value = Easing::Bounce::Out(t); }, [&] { value += 1.0f; });
    seq.next_keyframe([&](float t) { value = Easing::Elastic::Out(t); });
    seq.start_callback = [&] { value = 0.0f; };

    using state_machine::State;
    State idle, busy;
    state_machine::State_machine machine;
    // The two states hand over to each other, so each machine update also exercises a state
    // change.
    idle.update_action = [&] { machine.state = &busy; };
    busy.update_action = [&] { machine.state = &idle; };
    machine.state = &idle;

    Freeze_data freeze;
    Timer timer(4, true);

    Pool<Pooled> pool;
    pool.fill(platform::Prefab<Pooled>([](platform::Scene& scene) -> Pooled& {
                  return scene.create("pooled").add<Pooled>();
              }),
              2);
    std::vector<Pooled*> list{pool.inactive[0], pool.inactive[1]};
    auto& root = h.scene->create("root").add<Named>();
    h.scene->create("  leaf ", &root.transform()).add<Named>();

    auto per_frame = [&](int i) {
        seq.update();
        machine.update();
        if (timer.elapsed()) timer.start();
        // Warm-up reaches both rare branches: requests fall on frames 0, 17, 34 and 51, and the
        // true argument on frame 49.
        if (i % 17 == 0) freeze.request(2);
        freeze.update(i % 50 == 49);
        float x = 1.0f, v = 0.0f;
        Curves::spring(x, v, 0.0f, 0.5f, 8.0f, 1.0f / 60.0f);
        value += Curves::remap_clamp(x, 0, 1, 5, 2) + Curves::pure_bounce(v);
        value += Vectors::nearest_axis(Vectors::rotate_toward({1, 0}, {0, 1}, 3.0f)).x;
        // Index 2 lies past the two-entry list, so every third frame selects no entry.
        Objects::activate_only(list, i % 3);
        value += static_cast<float>(Lists::random_index(list, 0));
        if (Objects::child_by_name<Named>(root, "leaf") == nullptr) value = -1.0f;
        Pooled* p = pool.activate_with_position({1, 2, 0});
        pool.deactivate(p);
    };

    frames(1);
    seq.start();
    for (int i = 0; i < 60; ++i) {  // warm up: every path once, lists at their size
        frames(1);
        per_frame(i);
    }
    // A counter that never moved would let every comparison below pass.
    ASSERT_TRUE(test::counter_counts());
    for (int i = 0; i < 600; ++i) {
        frames(1, i % 2 ? 1.0 / 30.0 : 1.0 / 60.0);
        // Read after the engine's own frame, so only the work in per_frame is counted.
        const long frame_before = allocations.load();
        per_frame(i);
        ASSERT_EQ(allocations.load(), frame_before) << "frame " << i;
    }
    EXPECT_NE(value, -1.0f);
}

}  // namespace
