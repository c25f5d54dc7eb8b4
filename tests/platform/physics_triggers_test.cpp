#include "physics_fixture.h"

namespace physics_test {
namespace {

using platform::Body_type;

enum class Kind { none, kinematic, dynamic };

const char* name_of(Kind kind) {
    switch (kind) {
        case Kind::none:
            return "static";
        case Kind::kinematic:
            return "kinematic";
        case Kind::dynamic:
            return "dynamic";
    }
    return "?";
}

class Triggers : public Physics_world {
protected:
    /// A circle of radius 0.5 at position, with a body of the given kind (if any).
    Circle_collider& disc(glm::vec2 position, Kind kind, bool trigger) {
        Game_object& o = object("disc", position);
        if (kind != Kind::none) {
            o.add<Rigid_body>().set_body_type(kind == Kind::dynamic ? Body_type::dynamic
                                                                    : Body_type::kinematic);
        }
        auto& circle = o.add<Circle_collider>();
        circle.set_radius(0.5f);
        circle.set_trigger(trigger);
        return circle;
    }
};

TEST_F(Triggers, EnterOnceThenStayEveryStepForEveryPairingOfBodies) {
    // Box2D itself makes contacts only when a dynamic body takes part; a trigger must
    // still notice kinematic bodies (a kinematic ghost reaching a coin). Two static
    // colliders never meet (a coin lying on a wall is not collected by it).
    struct Case {
        Kind trigger;
        Kind other;
        bool other_is_trigger;
        bool reported;
    };
    const Case cases[] = {
        {Kind::none, Kind::dynamic, false, true},
        {Kind::none, Kind::kinematic, false, true},
        {Kind::kinematic, Kind::dynamic, false, true},
        {Kind::kinematic, Kind::kinematic, false, true},
        {Kind::kinematic, Kind::none, false, true},
        {Kind::dynamic, Kind::dynamic, true, true},
        {Kind::kinematic, Kind::kinematic, true, true},
        {Kind::none, Kind::none, false, false},
        {Kind::none, Kind::none, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << name_of(c.trigger) << " trigger, " << name_of(c.other)
                                        << (c.other_is_trigger ? " trigger" : " collider"));
        Circle_collider& trigger = disc({0.0f, 0.0f}, c.trigger, true);
        Circle_collider& other = disc({0.6f, 0.0f}, c.other, c.other_is_trigger);
        auto& trigger_log = trigger.game_object().add<Physics_log>();
        auto& other_log = other.game_object().add<Physics_log>();
        steps(5);
        const int enters = c.reported ? 1 : 0;
        const int stays = c.reported ? 4 : 0;
        EXPECT_EQ(trigger_log.count("enter"), enters);
        EXPECT_EQ(trigger_log.count("stay"), stays);
        EXPECT_EQ(other_log.count("enter"), enters);
        EXPECT_EQ(other_log.count("stay"), stays);
        if (c.reported) {
            EXPECT_EQ(trigger_log.entries.front().other, &other);
            EXPECT_EQ(other_log.entries.front().other, &trigger);
        }
        // A trigger never pushes.
        EXPECT_EQ(other.transform().position().x, 0.6f);
        EXPECT_EQ(trigger_log.count("collision") + other_log.count("collision"), 0);
        trigger.game_object().set_active(false);
        other.game_object().set_active(false);
    }
}

TEST_F(Triggers, LeavingEndsTheStaysAndComingBackOrReEnablingEntersAgain) {
    Circle_collider& coin = disc({0.0f, 0.0f}, Kind::none, true);
    auto& coin_log = coin.game_object().add<Physics_log>();
    // A kinematic body sweeping through the coin at 3 units per second.
    Circle_collider& visitor = disc({-1.5f, 0.0f}, Kind::kinematic, false);
    auto& body = *visitor.rigid_body();
    body.set_velocity({3.0f, 0.0f});
    steps(60);  // from -1.5 to +1.5: overlapping while |x| < 1
    EXPECT_EQ(coin_log.count("enter"), 1);
    const int stays = coin_log.count("stay");
    EXPECT_NEAR(stays, 39, 2);
    steps(10);
    EXPECT_EQ(coin_log.count("stay"), stays);

    body.set_velocity({0.0f, 0.0f});
    visitor.transform().set_position({0.2f, 0.0f, 0.0f});
    steps(2);
    EXPECT_EQ(coin_log.count("enter"), 2);
    // Switching the coin off and on while the visitor stays on it is a new overlap.
    coin.set_enabled(false);
    steps(1);
    coin.set_enabled(true);
    steps(1);
    EXPECT_EQ(coin_log.count("enter"), 3);
}

TEST_F(Triggers, MovingAChildTriggerWithinItsBodyKeepsTheOverlap) {
    // A ghost's body collider bobs up and down on a child object every frame; that must
    // not read as leaving and entering again.
    Circle_collider& sensor = disc({0.0f, 0.0f}, Kind::none, true);
    auto& log = sensor.game_object().add<Physics_log>();
    Game_object& ghost = object("ghost", {0.5f, 0.0f});
    ghost.add<Rigid_body>().set_body_type(Body_type::kinematic);
    Game_object& body = object("body", {0.5f, 0.0f}, &ghost);
    auto& circle = body.add<Circle_collider>();
    circle.set_radius(0.4f);
    for (int i = 0; i < 10; ++i) {
        body.transform().set_local_position({0.0f, 0.05f * static_cast<float>(i % 3), 0.0f});
        physics.step(dt);
    }
    EXPECT_EQ(log.count("enter"), 1);
    EXPECT_EQ(log.count("stay"), 9);
}

TEST_F(Triggers, AHandlerSwitchingItsTriggerOffEndsTheOverlapAtOnce) {
    // The player's reach circle switches itself off when it swings at the ball.
    Game_object& player = object("player", {0.0f, 0.0f});
    player.add<Rigid_body>();
    auto& player_log = player.add<Physics_log>();
    Game_object& reach_object = object("reach", {0.0f, 0.0f}, &player);
    auto& reach = reach_object.add<Circle_collider>();
    reach.set_radius(1.0f);
    reach.set_trigger(true);
    Circle_collider& ball_trigger = disc({0.8f, 0.0f}, Kind::dynamic, true);
    auto& ball_log = ball_trigger.game_object().add<Physics_log>();
    player_log.on_trigger = [&](Collider& other) {
        if (&other == &ball_trigger) reach.set_enabled(false);
    };
    steps(5);
    // The player's object heard it through its child; the ball heard the same enter.
    EXPECT_EQ(player_log.count("enter"), 1);
    EXPECT_EQ(ball_log.count("enter"), 1);
    EXPECT_EQ(player_log.count("stay") + ball_log.count("stay"), 0);
}

}  // namespace
}  // namespace physics_test
