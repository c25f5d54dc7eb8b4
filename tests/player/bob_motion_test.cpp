/*
 * Holds or releases the fixture's stick, advances whole frames, then reads what came of it: the
 * driver's velocity, the state, the position and the display's rotation. At the 60 fps these
 * numbers assume, a drawn frame is one tick and an authored frame two. The parts check and the
 * wall slide table skip the frame loop and call Bob's methods directly.
 */
#include "bob_fixture.h"

#include <string>

namespace bob_test {
namespace {

using Bob_motion = Bob_fixture;

TEST_F(Bob_motion, APartTheBuilderLeftOutIsNamedByTheSetUpCheck) {
    const struct {
        const char* missing;
        void (*drop)(Bob&);
    } cases[] = {
        {"Bob::match", [](Bob& b) { b.match = nullptr; }},
        {"Bob::character", [](Bob& b) { b.character = nullptr; }},
        {"Bob::character->rotate", [](Bob& b) { b.character->rotate = nullptr; }},
        {"Bob::character->plus_one_point", [](Bob& b) { b.character->plus_one_point = nullptr; }},
        {"Bob::swing_collider", [](Bob& b) { b.swing_collider = nullptr; }},
        {"Bob::racket->racket", [](Bob& b) { b.racket->racket = nullptr; }},
        {"Bob::cursor", [](Bob& b) { b.cursor = nullptr; }},
        {"Bob::gold_sparkle", [](Bob& b) { b.gold_sparkle = nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        // The statement runs in a child process, so a part dropped there is still in place here.
        // Later cases can therefore reach through b.character after an earlier one nulled it.
        EXPECT_DEATH(
            {
                c.drop(*bob);
                bob->require_parts();
            },
            std::string("scene reference missing: ") + c.missing);
    }
}

TEST_F(Bob_motion, SpeedRampsUpOverTheAccelerationTime) {
    hold_stick({1.0f, 0.0f});
    frames(1);  // the stick reaches the figure: it starts running, still at rest
    EXPECT_TRUE(state_is(bob->run));
    EXPECT_FLOAT_EQ(glm::length(driver->velocity), 0.0f);

    // acceleration_time 6 frames is 12 ticks at 60 fps; max_speed 7.
    struct Case {
        int frame;
        float speed;
    };
    // Speed is 7 × frame / 12 until full: 6 frames give 3.5, 12 give 7, and 20 show that it stays
    // there.
    const Case cases[] = {{1, 7.0f / 12.0f}, {2, 14.0f / 12.0f}, {6, 3.5f}, {12, 7.0f}, {20, 7.0f}};
    int frame = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        frames(c.frame - frame);
        frame = c.frame;
        EXPECT_NEAR(driver->velocity.x, c.speed, 1e-4f);
        EXPECT_NEAR(driver->velocity.y, 0.0f, 1e-4f);
    }
}

TEST_F(Bob_motion, AReversalRestartsTheRampButAQuarterTurnKeepsTheSpeed) {
    hold_stick({1.0f, 0.0f});
    frames(20);
    hold_stick({0.0f, 1.0f});
    frames(1);
    expect_vec(driver->velocity, {0.0f, 7.0f});

    // Straight against the current run: the first frame drops to zero, then three ticks of the new
    // ramp give 7 × 3 / 12 = 1.75 downward.
    hold_stick({0.0f, -1.0f});
    frames(1);
    expect_vec(driver->velocity, {0.0f, 0.0f});
    frames(3);
    expect_vec(driver->velocity, {0.0f, -7.0f * 3.0f / 12.0f});
}

TEST_F(Bob_motion, TheRunDirectionSlidesAlongTheWallsItPushesInto) {
    const float r = 0.70710677f;
    struct Case {
        const char* what;
        bool keyboard;
        // Normals point from the wall to the figure: a wall on the right has (-1, 0).
        std::vector<glm::vec2> normals;
        glm::vec2 direction;
        glm::vec2 slide;
    };
    // The part going into a wall is taken out and the rest brought back to length 1: (r, r)
    // against (-1, 0) leaves (0, r), which becomes (0, 1). Head-on leaves nothing, so touch takes
    // the normal turned by +90°, (0, -1), while the keyboard gives zero.
    const std::vector<Case> cases = {
        {"no walls", false, {}, {r, r}, {r, r}},
        {"away from the wall", false, {{-1.0f, 0.0f}}, {-r, r}, {-r, r}},
        {"along the wall", false, {{-1.0f, 0.0f}}, {0.0f, 1.0f}, {0.0f, 1.0f}},
        {"45° into a wall on the right: up along it", false, {{-1.0f, 0.0f}}, {r, r}, {0.0f, 1.0f}},
        {"45° into a wall on the right: down along it",
         false,
         {{-1.0f, 0.0f}},
         {r, -r},
         {0.0f, -1.0f}},
        {"head-on, touch: slides to the +90° side",
         false,
         {{-1.0f, 0.0f}},
         {1.0f, 0.0f},
         {0.0f, -1.0f}},
        {"head-on, keyboard: stops", true, {{-1.0f, 0.0f}}, {1.0f, 0.0f}, {0.0f, 0.0f}},
        {"not quite head-on, keyboard: slides",
         true,
         {{-1.0f, 0.0f}},
         {0.9998477f, 0.0174524f},
         {0.0f, 1.0f}},
        {"into a corner", false, {{-1.0f, 0.0f}, {0.0f, -1.0f}}, {r, r}, {0.0f, 0.0f}},
        {"two points of one wall count once",
         false,
         {{-1.0f, 0.0f}, {-1.0f, 0.0f}},
         {r, r},
         {0.0f, 1.0f}},
        {"the floor of a corner only",
         false,
         {{-1.0f, 0.0f}, {0.0f, -1.0f}},
         {-r, r},
         {-1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings->is_mobile = !c.keyboard;
        // Normals of earlier cases stay in the slots beyond this case's own, so the count passed
        // below must limit what is read.
        for (std::size_t i = 0; i < c.normals.size(); ++i)
            bob->wall_contacts[i].normal = c.normals[i];
        expect_vec(bob->wall_slide_direction(c.direction, static_cast<int>(c.normals.size())),
                   c.slide);
    }
}

TEST_F(Bob_motion, RunningIntoAWallSlidesAlongItAtFullSpeed) {
    wall({1.5f, 0.0f}, {1.0f, 20.0f});  // its face at x = 1, half a figure away
    // Unslid, the upward speed would be about 7 × 0.707 = 4.95; reading 7 below shows the whole
    // speed going along the wall.
    hold_stick(glm::normalize(glm::vec2(1.0f, 1.0f)));
    frames(30);
    EXPECT_NEAR(position().x, 0.5f, 0.02f);  // the feet box rests on the face
    expect_vec(driver->velocity, {0.0f, 7.0f}, 1e-3f);
}

TEST_F(Bob_motion, ReleasedItSettlesThenBreathes) {
    hold_stick({1.0f, 0.0f});
    frames(10);
    release_stick();
    frames(1);
    EXPECT_TRUE(state_is(bob->stand));
    expect_vec(driver->velocity, {0.0f, 0.0f});
    EXPECT_EQ(bob->current_animation, &bob->bounce_back);
    // The settle stretches the figure up: the display's up axis is turned to the left.
    expect_vec(glm::vec2(character->display->up()), {-1.0f, 0.0f});

    int settle = 1;
    // Breathing counts as finished until it is started; the bound of 30 ends the loop if it never
    // is.
    while (bob->breathing.finished() && settle < 30) {
        frames(1);
        ++settle;
    }
    // 5 frames of settle (10 ticks), then breathing from the next stand update.
    EXPECT_EQ(settle, 11);
    EXPECT_EQ(bob->current_animation, &bob->breathing);
    expect_vec(glm::vec2(character->display->up()), {0.0f, 1.0f});
}

TEST_F(Bob_motion, TheFacingPivotShowsOnlyWhileTheStickIsHeld) {
    frames(1);
    EXPECT_FALSE(character->rotate->game_object().active_self());
    hold_stick({0.0f, -1.0f});
    frames(1);
    EXPECT_TRUE(character->rotate->game_object().active_self());
    expect_vec(glm::vec2(character->rotate->up()), {0.0f, -1.0f});
}

}  // namespace
}  // namespace bob_test
