/*
 * Takes ghosts through their whole life, from rising out of a hole, through being hit and knocked
 * out, to lying in their pool again, and checks what holds after an exact number of frames. A
 * contact is either passed straight to on_collision_enter, which marks the hit at once, or left
 * with the driver so that it arrives during a frame. The score follows only after the freeze, so
 * tests wait for it before they look at a dying ghost. Tests that take new ghosts for several
 * cases empty ghost_list first, since ghosts left in it would affect the next case.
 */
#include "ball/ball.h"
#include "ball/ball_settings.h"
#include "ball/ball_trail.h"
#include "opponents_fixture.h"

namespace opponents_test {
namespace {

using platform::math::angle;
using platform::math::normalized;

// Gives the match the two things a hit touches besides the ghost: the ball, whose settings and
// direction shape the impulse, and the trail, which goes off when the big ghost falls.
class Ghost_life : public Opponents_fixture {
protected:
    Ghost_life() {
        // The scope stays open to the end of the constructor, so all objects are created and
        // linked before it closes.
        platform::Scene_manager::Build_scope scope(h.engine.scenes());
        // A ball and a trail that never run by themselves: the ghosts only read and switch them.
        platform::Game_object& container = h.scene->create("ball_container");
        platform::Game_object& ball_object = h.scene->create("ball", &container.transform());
        // Deactivated before the component is added, so that Ball is created on an object that is
        // already asleep. The trail below follows the same order.
        ball_object.set_active(false);
        the_ball = &ball_object.add<Ball>();
        the_ball->ball_container = &container.transform();
        the_ball->settings = &plain;
        // With the ball flying along +x, a ghost with positive y lies left of its line and one
        // with negative y lies right of it.
        the_ball->current_direction = {1.0f, 0.0f};
        iron.iron = true;
        match->ball = the_ball;
        platform::Game_object& trail_object = h.scene->create("trail");
        trail_object.set_active(false);
        trail = &trail_object.add<Ball_trail>();
        // Starts switched on, so that finding it off after the last hit on the big ghost shows
        // that the hit did it.
        trail->active = true;
        match->ball_trail = trail;
    }

    /// A ball contact reported during the next frame's physics, offset from the body's centre.
    void hit_next_frame(Ghost& g, glm::vec2 offset = {-0.3f, 0.0f}) {
        // The body's position is read when the contact fires, not when it is scheduled, so the
        // offset still fits a ghost that has moved. The ghost is captured by reference and must
        // outlive that frame; the offset is a copy.
        driver->contact = [this, &g, offset] {
            const glm::vec2 body = glm::vec2(g.character->body->transform().position());
            g.on_collision_enter(ball_contact(g, body + offset));
        };
    }

    /// Frames until pred holds (checked after each frame), at most limit.
    template <class Pred>
    int frames_until(Pred pred, int limit = 400) {
        // One frame runs even if pred already holds, and the frame that makes it true is counted,
        // so 1 means the very next frame.
        for (int i = 1; i <= limit; ++i) {
            step();
            if (pred()) return i;
        }
        // No real count is negative, so callers detect a timeout by requiring a result above 0.
        return -1;
    }

    static bool masked(const Ghost& g) {
        return g.character->renderer->mask_interaction ==
               platform::Sprite_renderer::Mask_interaction::visible_inside_mask;
    }
    // Looks for the ghost's address in the pool of its own type; a ghost put into another type's
    // pool would not be found.
    static bool in_pool(const Ghost& g) {
        const auto& inactive = Ghost::ghost_pools[static_cast<std::size_t>(g.type)].inactive;
        return std::find(inactive.begin(), inactive.end(), &g) != inactive.end();
    }

    // The ball only points at its settings, so a test changes the kind of ball by redirecting that
    // pointer to one of these two.
    Ball_settings plain, iron;
    Ball* the_ball = nullptr;
    Ball_trail* trail = nullptr;
};

TEST_F(Ghost_life, APartTheBuilderLeftOutStopsTheGhostWhenItWakesNamingIt) {
    // Each entry takes one reference away from an otherwise complete ghost, so the message can
    // only come from that one. The lambdas capture nothing, which lets them convert to plain
    // function pointers.
    const struct {
        const char* missing;
        void (*drop)(Ghost&);
    } cases[] = {
        {"Ghost::match", [](Ghost& g) { g.match = nullptr; }},
        {"Ghost::character", [](Ghost& g) { g.character = nullptr; }},
        {"Ghost::character->body_transform",
         [](Ghost& g) { g.character->body_transform = nullptr; }},
        {"Ghost::hole", [](Ghost& g) { g.hole = nullptr; }},
        {"Ghost::shadow_sprite", [](Ghost& g) { g.shadow_sprite = nullptr; }},
        {"Ghost::scream", [](Ghost& g) { g.scream = nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        // The block runs in a child process, so the ghost built there and the abort leave this
        // process untouched. The reference must be dropped after the build and before set_active,
        // because the check happens on waking.
        EXPECT_DEATH(
            {
                Ghost* ghost = nullptr;
                {
                    platform::Scene_manager::Build_scope scope(h.engine.scenes());
                    ghost = &build_ghost(*h.scene, Ghost::normal_type);  // built asleep
                }
                c.drop(*ghost);
                ghost->game_object().set_active(true);
            },
            std::string("scene reference missing: ") + c.missing);
    }
}

TEST_F(Ghost_life, ATakenGhostRisesOutOfItsHoleBeforeItCanBeHit) {
    Ghost& g = take(Ghost::normal_type);
    EXPECT_EQ(g.state_machine.state, &g.start_state);
    EXPECT_FALSE(g.character->body->enabled());
    EXPECT_EQ(g.hit_points, g.max_hit_points);
    EXPECT_TRUE(masked(g));
    EXPECT_EQ(g.character->renderer->mask, g.hole);
    EXPECT_FLOAT_EQ(g.character->renderer->color.w, match->tuning.transparent_alpha);
    EXPECT_FALSE(g.shadow_sprite->game_object().active_self());
    EXPECT_TRUE(g.hole->game_object().active_self());
    EXPECT_TRUE(g.field.contains(position(g)));

    // Both values are durations in frames, laid end to end: first the rise out of the floor, then
    // a hold. Stepping rise − 1 frames and then one more pins the change to a single frame.
    const int rise = g.animation.keyframe_times[0], hold = g.animation.keyframe_times[1];
    step(rise - 1);
    EXPECT_TRUE(masked(g));
    step();  // out of the floor
    EXPECT_FALSE(masked(g));
    EXPECT_FLOAT_EQ(g.character->renderer->color.w, 1.0f);
    EXPECT_TRUE(g.shadow_sprite->game_object().active_self());
    EXPECT_FALSE(g.hole->game_object().active_self());
    EXPECT_EQ(g.state_machine.state, &g.start_state);
    EXPECT_FALSE(g.character->body->enabled());
    // Being fully visible is not enough to be hit: the body stays disabled through the hold and
    // comes on together with the floating state.
    step(hold);
    EXPECT_EQ(g.state_machine.state, &g.floating_state);
    EXPECT_TRUE(g.character->body->enabled());
    // Bobbing begins at time 0 of its cycle, so the first height depends on the ghost's phase
    // alone. The call also writes current_float_value, so it is not a pure query.
    EXPECT_NEAR(g.character->body_transform->local_position().y, g.compute_float_height(0.0f),
                1e-5f);
}

TEST_F(Ghost_life, SpawnPointsKeepClearOfLiveGhostsButTheBigGhostOnlyOfRisingOnes) {
    struct Case {
        const char* what;
        int type;
        bool other_rising;
        bool may_overlap;
    };
    const Case cases[] = {
        {"normal next to a rising ghost", Ghost::normal_type, true, false},
        {"normal next to a floating ghost", Ghost::normal_type, false, false},
        {"big next to a rising ghost", Ghost::big_type, true, false},
        {"big next to a floating ghost", Ghost::big_type, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes the ghosts of the previous case out of the list, so that only the one made next
        // can restrict the spawn points.
        match->ghost_list.clear();
        Ghost& other = take(Ghost::normal_type);
        // Either leaves the other ghost rising or carries it past its appearance, which is the
        // difference the big ghost goes by.
        if (!c.other_rising) step(appear_frames(other) + 1);
        place(other, {0.0f, 0.0f});
        Ghost& g = take(c.type);
        // Each ghost claims 1.35 times its diameter. Two normal ghosts of diameter 1 need 2.7
        // between them; a big one of diameter 2 and a normal one need 2.7 + 1.35 = 4.05.
        const float reach = 1.35f * g.character->diameter + 1.35f * other.character->diameter;
        int overlaps = 0;
        // Spawn points vary from reset to reset, so a single one proves little. In the strict
        // cases all 30 must keep clear, while the permissive case needs just one overlap.
        for (int i = 0; i < 30; ++i) {
            Ghost::reset(g);
            EXPECT_TRUE(g.field.contains(position(g)));
            if (glm::length(position(g) - position(other)) < reach) ++overlaps;
        }
        if (c.may_overlap)
            EXPECT_GT(overlaps, 0);
        else
            EXPECT_EQ(overlaps, 0);
    }
}

TEST_F(Ghost_life, OnlyContactsOnTheBallsLayerHitAGhost) {
    Ghost& g = floating(Ghost::normal_type, {0.0f, 0.0f});
    // These contacts land on the same point as the ball contact at the end, so the layer alone
    // decides. They must be dropped before the hit is marked or the body disabled.
    for (const int layer : {ghost_layer, wall_layer, h.engine.physics().add_layer("player")}) {
        SCOPED_TRACE(layer);
        g.on_collision_enter(ball_contact(g, position(g), layer));
        EXPECT_FALSE(g.hit);
        EXPECT_EQ(g.state_machine.state, &g.floating_state);
        EXPECT_TRUE(g.character->body->enabled());
    }
    // Gives anything a rejected contact might have left pending some frames to show up in the
    // score.
    step(5);
    EXPECT_EQ(match->score, 0);
    g.on_collision_enter(ball_contact(g, position(g), ball_layer));
    EXPECT_TRUE(g.hit);
}

TEST_F(Ghost_life, AHitWaitsForTheFreezeAndIsProcessedInTheFirstFrameAfterIt) {
    Ghost& g = floating(Ghost::normal_type, {1.0f, 1.0f});
    // Sets the ghost moving, so that the zero velocity after the contact is a real change.
    g.character->rigid_body->set_velocity({1.0f, 0.0f});
    // The impulse is body minus contact point, so a contact at (−0.3, 0.1) from the body gives
    // (0.3, −0.1), pointing away from the ball.
    hit_next_frame(g, {-0.3f, 0.1f});
    step();
    ASSERT_TRUE(g.hit);
    EXPECT_TRUE(clock.frozen);
    EXPECT_EQ(g.state_machine.state, &g.empty_state);
    EXPECT_FALSE(g.character->body->enabled()) << "no second contact can follow";
    EXPECT_EQ(g.character->rigid_body->velocity(), glm::vec2(0.0f));
    EXPECT_EQ(sprite_set(g), 1);
    EXPECT_NEAR(g.impulse.x, 0.3f, 1e-5f);
    EXPECT_NEAR(g.impulse.y, -0.1f, 1e-5f);
    EXPECT_EQ(match->score, 0);

    const int waited = frames_until([&] { return match->score == 1; });
    // The frozen frames pass first, then one normal frame processes the hit. A freeze of 4 frames
    // would thus give 5.
    EXPECT_EQ(waited, match->tuning.freeze_frames + 1);
    EXPECT_FALSE(g.hit);
    EXPECT_TRUE(dying(&g));
    EXPECT_FALSE(live(&g));
    EXPECT_FALSE(match->spawn_timer.elapsed()) << "a hit asks for the next spawn";
    EXPECT_EQ(match->spawn_timer.frames(), match->tuning.spawner_time);
}

TEST_F(Ghost_life, KnockedOutGhostsGoBackToTheirPoolOnTime) {
    struct Case {
        const char* what;
        int type;
        int hit_points;
        bool after_boss;
        int frames;
    };
    // One ball hit finishes a small ghost whatever its hit points, so the row with 3 also takes 42
    // frames. The sweep after the boss is 7 frames shorter.
    const Case cases[] = {
        {"normal, by the ball", Ghost::normal_type, 1, false, 42},
        {"nasty, by the ball", Ghost::nasty_type, 1, false, 42},
        {"easy, by the ball", Ghost::easy_type, 1, false, 42},
        {"normal with 3 hit points, by the ball", Ghost::normal_type, 3, false, 42},
        {"normal, swept after the boss", Ghost::normal_type, 1, true, 35},
        {"nasty, swept after the boss", Ghost::nasty_type, 1, true, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        match->ghost_list.clear();
        match->score = 0;
        Ghost& g = floating(c.type, {0.0f, 0.0f});
        g.max_hit_points = g.hit_points = c.hit_points;
        if (c.after_boss) {
            // Needs neither contact nor freeze: the ghost is dying and shows its hurt look as soon
            // as the call returns.
            g.kill(true);
            EXPECT_EQ(sprite_set(g), 1);
        } else {
            hit_next_frame(g, {-0.4f, 0.0f});
            ASSERT_GT(frames_until([&] { return match->score == 1; }), 0);
        }
        ASSERT_TRUE(dying(&g));
        // Read after the hit was processed, when half of the 0.7 throw is already done; the other
        // 0.35 is what the last check finds. The frame count below starts here too, so it leaves
        // out the freeze.
        const glm::vec2 start = position(g);
        const int gone = frames_until([&] { return !dying(&g); });
        EXPECT_EQ(gone, c.frames);
        EXPECT_FALSE(g.game_object().active_self());
        EXPECT_TRUE(in_pool(g));
        EXPECT_EQ(sprite_set(g), 2) << "lies knocked out before it fades";
        EXPECT_NEAR(g.character->renderer->color.w, 0.0f, 1e-5f);
        if (!c.after_boss) {
            // Thrown 0.7 away from the contact (the dash's first half at once, the rest at
            // the end of the dash).
            EXPECT_NEAR(position(g).x - start.x, 0.35f, 1e-3f);
        }
    }
}

TEST_F(Ghost_life, TheKnockBackDashEndsAtItsTargetSquaredToAnAxis) {
    Ghost& g = floating(Ghost::normal_type, {0.0f, 0.0f});
    hit_next_frame(g, {-0.2f, -0.1f});  // thrown up-right, nearer right
    frames_until([&] { return match->score == 1; });
    // The target is worked out when the hit is processed, so it can be read only after the wait
    // above.
    const glm::vec3 target = g.character->jump_target_point;
    step(2);
    EXPECT_NEAR(position(g).x, target.x, 1e-5f);
    EXPECT_NEAR(position(g).y, target.y, 1e-5f);
    // The impulse is (0.2, 0.1), larger along x, so the figure's up vector snaps to (1, 0).
    // Following the throw itself would give about (0.89, 0.45).
    const glm::vec2 up = glm::vec2(g.display->up());
    EXPECT_NEAR(up.x, 1.0f, 1e-4f);
    EXPECT_NEAR(up.y, 0.0f, 1e-4f);
}

TEST_F(Ghost_life, AnIronBallThrowsSmallGhostsSidewaysOffItsLine) {
    struct Case {
        const char* what;
        int type;
        bool iron_ball;
        glm::vec2 raw;  // body centre minus contact point
        glm::vec2 impulse;
    };
    // The iron rows equal twice the raw vector plus one unit toward the ghost's side of the line:
    // (−0.6, 0.8) + (0, 1) = (−0.6, 1.8), and mirrored with (0, −1). The other rows keep the raw
    // vector.
    const Case cases[] = {
        {"plain ball", Ghost::normal_type, false, {-0.3f, 0.4f}, {-0.3f, 0.4f}},
        {"iron ball, ghost left of the line",
         Ghost::normal_type,
         true,
         {-0.3f, 0.4f},
         {-0.6f, 1.8f}},
        {"iron ball, ghost right of the line",
         Ghost::nasty_type,
         true,
         {-0.3f, -0.4f},
         {-0.6f, -1.8f}},
        {"iron ball against the big ghost", Ghost::big_type, true, {-0.3f, 0.4f}, {-0.3f, 0.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        match->ghost_list.clear();
        // Has to be chosen before the contact, because the impulse is worked out inside
        // on_collision_enter and read back without running a frame.
        the_ball->settings = c.iron_ball ? &iron : &plain;
        Ghost& g = floating(c.type, {0.0f, 0.0f});
        const glm::vec2 body = glm::vec2(g.character->body->transform().position());
        g.on_collision_enter(ball_contact(g, body - c.raw));
        EXPECT_NEAR(g.impulse.x, c.impulse.x, 1e-4f);
        EXPECT_NEAR(g.impulse.y, c.impulse.y, 1e-4f);
        // Plays out the freeze and the hit, so that the next case starts with a running clock.
        step(match->tuning.freeze_frames + 2);
    }
}

TEST_F(Ghost_life, AReusedGhostStartsAfresh) {
    match->tuning.ghost_lazyness = 0.0f;
    Ghost& g = floating(Ghost::normal_type, {0.0f, 0.0f});
    // Leftovers of a first life that the second must not inherit.
    g.time_counter = 7.0f;
    g.lazy_counter = 2.0f;
    const float old_phase = g.float_offset = 0.123f;
    g.kill(true);
    ASSERT_GT(frames_until([&] { return in_pool(g); }), 0);

    // The pool hands back the same object, so from here on the checks through g read the new life.
    Ghost& again = take(Ghost::normal_type);
    ASSERT_EQ(&again, &g);
    EXPECT_EQ(sprite_set(g), 0);
    EXPECT_EQ(g.hit_points, g.max_hit_points);
    EXPECT_FALSE(g.hit);
    EXPECT_FALSE(g.lazy);
    EXPECT_EQ(g.time_counter, 0.0f);
    EXPECT_EQ(g.lazy_counter, 0.0f);
    EXPECT_NE(g.float_offset, old_phase);
    // The current value is phase plus time in the cycle; being equal to the phase, it shows that
    // the cycle is back at 0.
    EXPECT_EQ(g.float_offset, g.current_float_value);
    EXPECT_EQ(g.state_machine.state, &g.start_state);
    step(appear_frames(g));
    // The fade of the first life left alpha at 0, so a reused ghost would stay invisible if its
    // colour were not restored.
    EXPECT_FLOAT_EQ(g.character->renderer->color.w, 1.0f);
    EXPECT_TRUE(g.shadow_sprite->game_object().active_self());
}

TEST_F(Ghost_life, TheBigGhostTakesFiveHitsAndLeavesAfterTheLast) {
    Ghost& g = floating(Ghost::big_type, {2.0f, 0.0f}, {1.0f, 0.2f});
    ASSERT_NE(g.chef, nullptr);
    EXPECT_EQ(g.max_hit_points, 5);
    // A round is one complete hit: contact, freeze, score, 15 hurt frames and back to floating.
    // The fifth round ends after two hurt frames, and the counts after the loop go on from there.
    for (int hit = 1; hit <= 5; ++hit) {
        SCOPED_TRACE(hit);
        // Two contacts before the hit is processed still count once.
        driver->contact = [this, &g] {
            g.on_collision_enter(ball_contact(g, position(g) + glm::vec2(-0.5f, 0.5f)));
            EXPECT_TRUE(g.character->body->enabled()) << "the big ghost keeps its body";
            g.on_collision_enter(ball_contact(g, position(g) + glm::vec2(-0.5f, 0.6f)));
        };
        step();
        ASSERT_EQ(frames_until([&] { return match->score == hit; }),
                  match->tuning.freeze_frames + 1);
        // A second score from the doubled contact would show up here. These are also the first two
        // hurt frames; 13 more complete the 15.
        step(2);
        EXPECT_EQ(match->score, hit);
        EXPECT_EQ(g.hit_points, 5 - hit);
        EXPECT_EQ(g.state_machine.state, &g.chef_state);
        if (hit < 5) {
            EXPECT_TRUE(live(&g));
            step(13);
            EXPECT_EQ(g.state_machine.state, &g.floating_state);
            EXPECT_EQ(sprite_set(g), 0);
            step(2);
        }
    }
    // The boss is down: the ball leaves, the sweep of the others is scheduled.
    EXPECT_TRUE(dying(&g));
    EXPECT_FALSE(live(&g));
    EXPECT_FALSE(the_ball->ball_container->game_object().active_self());
    EXPECT_FALSE(trail->active);
    EXPECT_FALSE(match->kill_all_timer.elapsed());
    EXPECT_EQ(match->kill_all_timer.frames(), 15);
    // Only the last hit disables the big ghost's body; it stayed enabled before so that further
    // hits could land.
    EXPECT_FALSE(g.character->body->enabled());

    // The hurt animation still plays in full (15 frames), keeping the hurt look.
    const bool right = g.character->turned_right();
    // Two hurt frames ran in the loop, so these make 14 and the state still holds. The next step
    // is the fifteenth and starts the departure.
    step(12);
    EXPECT_EQ(g.state_machine.state, &g.chef_state);
    step();
    EXPECT_EQ(g.state_machine.state, &g.leaving_state);
    EXPECT_EQ(sprite_set(g), 1);
    EXPECT_FLOAT_EQ(g.character->renderer->color.w, match->tuning.transparent_alpha);
    EXPECT_NEAR(angle(heading(g), {right ? 1.0f : -1.0f, 0.0f}), 0.0f, 1e-3f)
        << "out on the side it faces";

    const int out = frames_until([&] { return !dying(&g); });
    ASSERT_GT(out, 0);
    // The ghost stops counting as dying only far outside the arena, whose side walls are 5.3 from
    // the centre.
    EXPECT_GT(position(g).x * (right ? 1.0f : -1.0f), 10.0f);
    EXPECT_TRUE(in_pool(g));
    EXPECT_FALSE(g.game_object().active_self());
}

}  // namespace
}  // namespace opponents_test
