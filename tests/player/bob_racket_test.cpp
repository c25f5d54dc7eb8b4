#include "bob_fixture.h"

namespace bob_test {
namespace {

using Bob_racket = Bob_fixture;

TEST_F(Bob_racket, TheBallInFrontSwingsByItselfButNotBehind) {
    frames(1);
    face({1.0f, 0.0f});
    platform::Circle_collider& behind = touching(ball_swing_layer, {-1.0f, 0.0f});
    bob->on_trigger_enter(behind);
    EXPECT_TRUE(state_is(bob->stand));
    EXPECT_TRUE(bob->swing_collider->enabled());

    // Turning to face it while it is still in reach: the lasting contact swings.
    frames(8);  // the facing lock runs out
    face({-1.0f, 0.0f});
    bob->on_trigger_stay(behind);
    EXPECT_TRUE(state_is(bob->swing));
    EXPECT_FALSE(bob->swing_collider->enabled());
    EXPECT_FALSE(bob->cursor->game_object().active_self());
    EXPECT_EQ(racket->racket_sign, 1);
    // The figure faces the stick's aim (left, its starting aim) and lunges that way.
    expect_vec(bob->jump_vector, {-0.8f, 0.0f});
}

TEST_F(Bob_racket, NoSwingOutsideTheReachAngleOrWhileBusy) {
    frames(1);
    face({0.0f, 1.0f});
    struct Case {
        const char* what;
        glm::vec2 ball;
        bool swings;
    };
    const Case cases[] = {
        {"69° off the facing", platform::math::direction_from_angle(90.0f - 69.0f), true},
        {"71° off the facing", platform::math::direction_from_angle(90.0f + 71.0f), false},
        {"straight behind", {0.0f, -1.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bob->state_machine.state = &bob->stand;
        face({0.0f, 1.0f});
        bob->on_trigger_enter(touching(ball_swing_layer, c.ball));
        EXPECT_EQ(state_is(bob->swing), c.swings);
    }
    // Busy in a swing or its cooldown: a ball right in front does nothing.
    for (auto* busy : {&bob->swing, &bob->cooldown}) {
        bob->state_machine.state = busy;
        bob->swing_collider->set_enabled(true);
        bob->on_trigger_enter(touching(ball_swing_layer, {0.0f, 1.0f}));
        EXPECT_TRUE(bob->swing_collider->enabled());
    }
}

TEST_F(Bob_racket, TheSwingLungesAndTheRacketIsReadyAfterTheCooldown) {
    frames(1);
    face({1.0f, 0.0f});
    input->stick_data.direction = {1.0f, 0.0f};  // aiming right
    platform::Circle_collider& ball = touching(ball_swing_layer, {1.0f, 0.0f});
    bob->on_trigger_enter(ball);
    ball.game_object().set_active(false);  // hit and gone
    const float hold = racket->racket->transform().local_euler_angles().z;
    EXPECT_NEAR(hold, 30.0f, 1e-3f);  // held at 30° on the +1 side after the swing

    // racket_cooldown 12 frames: the turn-over starts at 9, the reach returns at 12.
    int frame = 0;
    int cursor_back = -1, reach_back = -1, standing = -1;
    while (frame < 40 && (reach_back < 0 || standing < 0)) {
        frames(1);
        ++frame;
        if (cursor_back < 0 && bob->cursor->game_object().active_self()) cursor_back = frame;
        if (reach_back < 0 && bob->swing_collider->enabled()) reach_back = frame;
        if (standing < 0 && state_is(bob->stand)) standing = frame;
    }
    EXPECT_EQ(cursor_back, 18);  // 9 frames = 18 ticks at 60 fps
    EXPECT_EQ(reach_back, 24);
    // The racket turned over in the last 3 frames of the cooldown.
    EXPECT_NEAR(racket->racket->transform().local_scale().x, -1.0f, 1e-4f);
    // The lunge: jump_length (0.8) along the facing, then back to standing.
    EXPECT_NEAR(position().x, 0.8f, 1e-4f);
    EXPECT_NEAR(position().y, 0.0f, 1e-4f);
    EXPECT_GT(standing, 0);
}

TEST_F(Bob_racket, ASwingDuringTheTurnOverFinishesItAtOnce) {
    frames(1);
    racket->flip_animation.start();  // x scale 1 → −1 over 3 frames
    frames(2);
    EXPECT_GT(racket->racket->transform().local_scale().x, -1.0f);
    racket->flip_racket();
    EXPECT_FLOAT_EQ(racket->racket->transform().local_scale().x, -1.0f);
    EXPECT_TRUE(racket->flip_animation.finished());
    EXPECT_EQ(racket->racket_sign, 1);
    racket->flip_racket();
    EXPECT_EQ(racket->racket_sign, -1);
    EXPECT_FLOAT_EQ(racket->racket->transform().local_scale().x, -1.0f);  // nothing ran
}

class Keyboard_racket : public Bob_fixture {
protected:
    Keyboard_racket() { settings->is_mobile = false; }
    void press_space() {
        platform::Input::queue_key(platform::Key::space, true);
        frames(1);
        platform::Input::queue_key(platform::Key::space, false);
    }
};

TEST_F(Keyboard_racket, SpaceSwingsOncePerCooldownWithAOneFrameArea) {
    frames(1);
    press_space();
    EXPECT_TRUE(state_is(bob->swing));
    EXPECT_TRUE(area->collider->enabled());  // the area is live for the swing's frame
    frames(1);
    EXPECT_TRUE(area->collider->enabled());
    frames(1);  // 2 ticks since the swing
    EXPECT_FALSE(area->collider->enabled());

    frames(3);
    press_space();  // within racket_cooldown: nothing
    EXPECT_FALSE(area->collider->enabled());
    EXPECT_FALSE(state_is(bob->swing));
    frames(24);
    press_space();
    EXPECT_TRUE(state_is(bob->swing));
    EXPECT_TRUE(area->collider->enabled());
}

TEST_F(Bob_racket, TheSwingAreaStaysOffInTouchMode) {
    area->game_object().set_active(false);
    area->game_object().set_active(true);
    EXPECT_FALSE(area->collider->enabled());
}

using Bob_hurt = Bob_fixture;

TEST_F(Bob_hurt, AGhostKnocksTheFigureBackAndCostsHalfABall) {
    frames(1);
    const int balls = match->half_balls;
    bob->on_trigger_enter(touching(ghost_layer, {-0.5f, 0.0f}));
    EXPECT_TRUE(state_is(bob->swing));
    EXPECT_TRUE(bob->pain);
    EXPECT_FALSE(character->body->enabled());
    EXPECT_EQ(match->half_balls, balls - 1);
    EXPECT_EQ(match->freeze_data.start_frames, match->tuning.freeze_frames);
    expect_vec(match->screen_shake, {match->tuning.screen_shake_value, 0.0f});
    expect_vec(bob->jump_vector, {0.8f, 0.0f});

    // A knife hurts the same way; other layers do nothing.
    bob->state_machine.state = &bob->stand;
    bob->on_trigger_enter(touching(wall_layer, {0.5f, 0.0f}));
    EXPECT_TRUE(state_is(bob->stand));
    bob->on_trigger_enter(touching(knife_layer, {0.0f, 0.5f}));
    EXPECT_EQ(match->half_balls, balls - 2);
}

TEST_F(Bob_hurt, AKnockBackTowardAWallStopsAtTheWall) {
    wall({1.5f, 0.0f}, {1.0f, 20.0f});  // its face at x = 1; the feet reach it at x = 0.5
    character->transform().set_position({0.2f, 0.0f, 0.0f});
    frames(1);
    bob->on_trigger_enter(touching(ghost_layer, {-0.5f, 0.0f}));
    frames(10);
    EXPECT_NEAR(position().x, 0.5f, 0.02f);
}

TEST_F(Bob_hurt, UntouchableAndBlinkingForTheInvincibleTime) {
    // A ghost on the figure all along, through physics: only the first touch counts.
    const int body_layer = physics().add_layer("player_body");
    character->body->game_object().layer = body_layer;
    const int feet_layer = character->floor_collider->game_object().layer;
    physics().set_layer_collision(ghost_layer, feet_layer, false);
    platform::Game_object& ghost = h.scene->create("ghost");
    ghost.layer = ghost_layer;
    ghost.add<platform::Rigid_body>().set_body_type(platform::Body_type::kinematic);
    ghost.add<platform::Circle_collider>().set_radius(0.3f);
    ghost.transform().set_position({-0.3f, 0.5f, 0.0f});

    const int balls = match->half_balls;
    frames(1);
    EXPECT_EQ(match->half_balls, balls - 1);
    float lowest_alpha = 1.0f;
    int hurt_again = -1;
    for (int frame = 1; frame <= 130 && hurt_again < 0; ++frame) {
        // The ghost follows the figure.
        ghost.transform().set_position(character->transform().position() +
                                       glm::vec3(-0.3f, 0.5f, 0.0f));
        frames(1);
        lowest_alpha = std::min(lowest_alpha, character->renderer->color.w);
        if (match->half_balls < balls - 1) hurt_again = frame;
    }
    // invincible_time 60 frames = 120 ticks: touchable again, and hurt again at once.
    EXPECT_EQ(hurt_again, 120);
    EXPECT_EQ(match->half_balls, balls - 2);
    EXPECT_NEAR(lowest_alpha, match->tuning.invincible_blink_alpha, 0.05f);
}

}  // namespace
}  // namespace bob_test
