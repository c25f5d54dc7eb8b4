/*
 * Checks how a wanted direction becomes a shown facing. change_direction takes the direction and
 * turns the rotate pivot, and set_direction then brings the picture, its mirroring and the hand
 * images in line with it. A visible change starts a lock of 8 drawn frames during which
 * set_direction leaves the picture alone, so tests that need a second change wait it out with
 * unlock. The running lean and the hit flash are tested apart from that path.
 */
#include "character_fixture.h"
#include "effects/attached_image.h"

namespace character_test {
namespace {

class Character_facing : public Character_fixture {
protected:
    /// Faces left, then waits out the lock, so that facing right next is a change.
    void face_left_unlocked() {
        character->change_direction({-1.0f, 0.0f});
        character->set_direction();
        // A fatal assertion leaves only this helper, not the calling test, so a failure here is
        // reported and the test body still goes on.
        ASSERT_TRUE(mirrored());
        unlock();
    }
};

TEST_F(Character_facing, DirectionPicksSideMirroringAndImagePlaces) {
    // Fatal because both hands are indexed right below.
    ASSERT_EQ(character->front_images.size(), 2u) << "both hands are collected";
    // The first hand is a rider with a picture for each side; the second keeps its own.
    platform::Sprite front_side, back_side, own;
    Attached_image& rider = *character->front_images[0];
    rider.front_sprite = &front_side;
    rider.back_sprite = &back_side;
    character->front_images[1]->renderer->sprite = &own;
    struct Case {
        const char* what;
        glm::vec2 direction;
        bool front;
        bool mirrored;
    };
    // Two separate thresholds. Front gives way to back between 0.2° and 0.4° above sideways, so a
    // level run shows the front. Right needs some rightward part: exactly up or down counts as
    // left, while 89.9°, just right of up, counts as right.
    const Case cases[] = {
        {"right: exactly sideways shows the front", {1.0f, 0.0f}, true, false},
        {"up: the back, counted as left", {0.0f, 1.0f}, false, true},
        {"down: the front, counted as left", {0.0f, -1.0f}, true, true},
        {"left", {-1.0f, 0.0f}, true, true},
        {"up and right", {1.0f, 1.0f}, false, false},
        {"up and left", {-1.0f, 1.0f}, false, true},
        {"down and right", {1.0f, -1.0f}, true, false},
        {"89.8 degrees from up still shows the front", platform::math::direction_from_angle(0.2f),
         true, false},
        {"89.6 degrees from up shows the back", platform::math::direction_from_angle(0.4f), false,
         false},
        {"a hair right of straight up faces right", platform::math::direction_from_angle(89.9f),
         false, false},
        {"a hair left of straight down faces left", platform::math::direction_from_angle(-90.1f),
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case may have changed the facing and locked it, and this case's
        // set_direction would then be dropped.
        unlock();
        character->change_direction(c.direction);
        // These two already answer for the new direction before set_direction has touched the
        // picture.
        EXPECT_EQ(character->is_show_front(), c.front);
        EXPECT_EQ(character->turned_right(), !c.mirrored);
        character->set_direction();
        EXPECT_EQ(shown(), c.front ? "front" : "back");
        EXPECT_EQ(character->sprites->show_front, c.front);
        EXPECT_EQ(mirrored(), c.mirrored);
        EXPECT_EQ(character->facing_right, !c.mirrored);
        for (Attached_image* hand : character->front_images)
            EXPECT_EQ(hand->behind, !c.front) << "images go behind a figure that shows its back";
        EXPECT_EQ(rider.renderer->sprite, c.front ? &front_side : &back_side);
        EXPECT_EQ(character->front_images[1]->renderer->sprite, &own);
    }
}

TEST_F(Character_facing, AChangeLocksTheFacingForFourFrames) {
    face_left_unlocked();
    character->change_direction({1.0f, 0.0f});
    character->set_direction();
    ASSERT_FALSE(mirrored());

    // Turning left one frame later waits: every frame asks again until the lock runs out.
    int turned_at = -1;
    // Requests in frames 1 to 7 are dropped and do not prolong the lock; the one in frame 8 turns
    // the figure. The bound of 12 ends the loop if none does.
    for (int frame = 1; frame <= 12 && turned_at < 0; ++frame) {
        frames(1);
        character->change_direction({-1.0f, 0.0f});
        character->set_direction();
        if (mirrored()) turned_at = frame;
    }
    EXPECT_EQ(turned_at, 8) << "4 authored frames after the first change";
}

TEST_F(Character_facing, RequestsWhileLockedAreDroppedNotQueued) {
    face_left_unlocked();
    character->change_direction({1.0f, 0.0f});
    character->set_direction();  // a change: locks

    frames(2);
    character->change_direction({0.0f, 1.0f});  // up: back and left, while locked
    character->set_direction();
    EXPECT_EQ(shown(), "front");
    EXPECT_FALSE(mirrored()) << "mirroring is skipped too";

    frames(2);
    character->change_direction({1.0f, 0.0f});  // back to the shown side before the lock ends
    // Four frames of the lock have passed, so these eight outlast it. The latest direction is
    // right again, which is already shown; had the upward request been queued, the back would
    // appear now.
    unlock();
    character->set_direction();
    EXPECT_EQ(shown(), "front");
    EXPECT_FALSE(mirrored());

    // Nothing changed, so nothing is locked: the next change is immediate.
    frames(1);
    // Only one frame after the last set_direction: had that call locked the facing, this turn
    // would be dropped.
    character->change_direction({0.0f, 1.0f});
    character->set_direction();
    EXPECT_EQ(shown(), "back");
    EXPECT_TRUE(mirrored());
}

TEST_F(Character_facing, AZeroDirectionKeepsTheFacing) {
    character->change_direction({1.0f, 1.0f});
    character->change_direction({0.0f, 0.0f});
    const glm::vec3 up = character->rotate->up();
    EXPECT_NEAR(up.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(up.y, std::sqrt(0.5f), 1e-5f);
}

TEST_F(Character_facing, LeanFollowsSidewaysRunningAndSpeed) {
    struct Case {
        const char* what;
        glm::vec2 direction;
        float factor;
        float lean;
    };
    // The tilt falls linearly with the angle away from sideways, not with its cosine: 30° below
    // right leaves 60/90 of 10, or 6.67, where a cosine would give 8.66. The factor then
    // multiplies it, 10 × 0.25 = 2.5, and the side sets the sign.
    const Case cases[] = {
        {"running right tilts clockwise", {1.0f, 0.0f}, 1.0f, -10.0f},
        {"running left tilts counter-clockwise", {-1.0f, 0.0f}, 1.0f, 10.0f},
        {"running up: upright", {0.0f, 1.0f}, 1.0f, 0.0f},
        {"running down: upright", {0.0f, -1.0f}, 1.0f, 0.0f},
        {"half-way between right and up: half", {1.0f, 1.0f}, 1.0f, -5.0f},
        {"half-way between left and down: half", {-1.0f, -1.0f}, 1.0f, 5.0f},
        {"a third of the way from right to down", platform::math::direction_from_angle(-30.0f),
         1.0f, -20.0f / 3.0f},
        {"speed factor scales it", {-1.0f, 0.0f}, 0.25f, 2.5f},
        {"no speed, no tilt", {1.0f, 0.0f}, 0.0f, 0.0f},
        {"no direction, no tilt", {0.0f, 0.0f}, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        character->lean_running(10.0f, c.factor, c.direction);
        EXPECT_NEAR(lean(), c.lean, 1e-3f);
    }
    // Tilts the figure to -10° first, so that the reset has something to undo.
    character->lean_running(10.0f, 1.0f, {1.0f, 0.0f});
    character->reset_animations();
    EXPECT_NEAR(lean(), 0.0f, 1e-5f);
}

TEST_F(Character_facing, TheHitFlashPlaysThroughFreezes) {
    for (bool frozen : {false, true}) {
        SCOPED_TRACE(frozen ? "frozen" : "running");
        clock.frozen = frozen;
        // Back to white for each pass, with an alpha other than 1 to show that the flash leaves it
        // alone.
        character->renderer->color = {1.0f, 1.0f, 1.0f, 0.4f};
        character->blink_red();
        EXPECT_EQ(character->renderer->color, glm::vec4(0.0f, 0.0f, 0.0f, 0.4f)) << "black at once";
        // 1 authored frame dark, then 2 rising: at 60 fps, six drawn frames in all.
        const float expected[] = {0.0f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
        // The two zeros are the dark authored frame, the next four values rise by a quarter each,
        // and the seventh shows that the colour stays full afterwards. The same list holds for
        // both passes, so freezing the clock must not slow the flash.
        for (float value : expected) {
            frames(1);
            character->do_update();
            EXPECT_NEAR(character->renderer->color.x, value, 1e-5f);
            EXPECT_NEAR(character->renderer->color.z, value, 1e-5f);
            EXPECT_FLOAT_EQ(character->renderer->color.w, 0.4f) << "alpha is kept";
        }
    }
}

}  // namespace
}  // namespace character_test
