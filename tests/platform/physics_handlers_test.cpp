#include "physics_fixture.h"

namespace physics_test {
namespace {

/// Handlers that change the world while reports are being delivered.
class Handlers : public Physics_world {
protected:
    void SetUp() override {
        target = &wall({2.0f, 0.0f}, {1.0f, 6.0f});
        target_log = &target->game_object().add<Physics_log>();
    }
    Box_collider* target = nullptr;
    Physics_log* target_log = nullptr;
};

TEST_F(Handlers, BothPartiesHearAnEventWhateverTheFirstOneDoes) {
    // Whichever party hears first takes something out of the world; the other must still
    // hear the same collision (a ghost that turns its body off on a ball hit must not keep
    // the ball from rebounding).
    enum class Action {
        disable_own_collider,
        disable_other_collider,
        deactivate_own_object,
        disable_ball_body
    };
    for (const Action action : {Action::disable_own_collider, Action::disable_other_collider,
                                Action::deactivate_own_object, Action::disable_ball_body}) {
        SCOPED_TRACE(static_cast<int>(action));
        target->game_object().set_active(true);
        target->set_enabled(true);
        target_log->entries.clear();
        Rigid_body& body = ball({0.0f, 0.0f}, {12.0f, 0.0f}, 0.25f);
        auto& ball_collider = *body.game_object().get<Circle_collider>();
        auto& ball_log = body.game_object().add<Physics_log>();
        bool done = false;
        auto act = [&](const Collision& c) {
            if (done) return;
            done = true;
            switch (action) {
                case Action::disable_own_collider:
                    c.own_collider->set_enabled(false);
                    break;
                case Action::disable_other_collider:
                    c.collider->set_enabled(false);
                    break;
                case Action::deactivate_own_object:
                    c.own_collider->game_object().set_active(false);
                    break;
                case Action::disable_ball_body:
                    body.set_enabled(false);
                    break;
            }
        };
        ball_log.on_collision = act;
        target_log->on_collision = act;
        steps(20);
        EXPECT_TRUE(done);
        EXPECT_EQ(target_log->count("collision"), 1);
        EXPECT_EQ(ball_log.count("collision"), 1);
        EXPECT_FALSE(ball_collider.in_world() && target->in_world());
        body.game_object().set_active(false);
    }
}

TEST_F(Handlers, AnEventWhoseColliderLeftEarlierInTheSameStepIsDropped) {
    // Two balls reach the wall in the same step; the wall switches itself off at the first
    // report, so the second ball's report has nobody left to meet.
    Rigid_body& upper = ball({0.0f, 1.0f}, {12.0f, 0.0f}, 0.25f);
    Rigid_body& lower = ball({0.0f, -1.0f}, {12.0f, 0.0f}, 0.25f);
    auto& upper_log = upper.game_object().add<Physics_log>();
    auto& lower_log = lower.game_object().add<Physics_log>();
    target_log->on_collision = [&](const Collision&) { target->set_enabled(false); };
    steps(20);
    EXPECT_EQ(target_log->count("collision"), 1);
    EXPECT_EQ(upper_log.count("collision") + lower_log.count("collision"), 1);
    EXPECT_FALSE(target->in_world());
}

TEST_F(Handlers, DestroyingTheOtherObjectTakesEffectAtTheEndOfTheFrame) {
    Rigid_body& body = ball({0.0f, 0.0f}, {12.0f, 0.0f}, 0.25f);
    target_log->on_collision = [](const Collision& c) { c.collider->game_object().destroy(); };
    physics.sync();
    const int bodies_before = physics.body_count();
    steps(20);
    ASSERT_EQ(target_log->count("collision"), 1);
    EXPECT_TRUE(body.game_object().destroy_pending());
    h.frames(1);  // deferred destroys run at the end of the frame
    EXPECT_EQ(physics.body_count(), bodies_before - 1);
    EXPECT_EQ(physics.collider_count(), 1);
    steps(20);
    EXPECT_EQ(target_log->count("collision"), 1);
}

TEST_F(Handlers, EnablingAColliderInAHandlerPutsItInTheWorldForTheNextStep) {
    // The first hit raises a second wall behind the ball, which then bounces between both.
    Box_collider& back_wall = wall({-2.0f, 0.0f}, {1.0f, 6.0f});
    back_wall.game_object().set_active(false);
    auto& back_log = back_wall.game_object().add<Physics_log>();
    Rigid_body& body = ball({0.0f, 0.0f}, {12.0f, 0.0f}, 0.25f);
    target_log->on_collision = [&](const Collision&) { back_wall.game_object().set_active(true); };
    steps(30);
    EXPECT_TRUE(back_wall.in_world());
    EXPECT_EQ(back_log.count("collision"), 1);
    EXPECT_GT(body.velocity().x, 0.0f);
}

TEST_F(Handlers, QueriesInsideAHandlerSeeTheWorldAfterTheStep) {
    Rigid_body& body = ball({0.0f, 0.0f}, {12.0f, 0.0f}, 0.25f);
    int found = -1;
    target_log->on_collision = [&](const Collision&) {
        Collider* hits[4];
        found = physics.overlap_circle(body.position(), 0.3f, platform::Physics::all_layers, hits);
    };
    steps(20);
    EXPECT_EQ(found, 1);  // the ball itself, already bounced off the wall
}

}  // namespace
}  // namespace physics_test
