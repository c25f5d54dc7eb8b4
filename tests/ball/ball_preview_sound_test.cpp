/*
 * Checks what the player sees and hears of a bounce: the arrows that preview the coming wall hits,
 * and the pooled sounds with their dust. The placement test calls calculate_arrows directly on a
 * ball set by hand, while the fade test runs frames and counts them. The sound test plays straight
 * from the static pool, which the fixture empties before and after each test.
 */
#include "ball/ball_fixture.h"

#include <cmath>

#include "platform/math.h"

namespace ball_test {
namespace {

namespace math = platform::math;

TEST_F(Ball_world, PreviewShowsTheNextBouncesAsStrikesAllow) {
    serve_and_hit({1.0f, 0.0f});
    const glm::vec2 diagonal = math::normalized(glm::vec2(1.0f, 1.0f));
    struct Case {
        const char* name;
        glm::vec2 start;  // heading up-right into the right wall
        int wall_hits;
        bool shown, second, head, double_arrow;
    };
    // From (4.5, y) the right wall is met at y + 0.8; the top wall is then 6.2 − (y + 0.8)
    // higher, √2 times that away along the reflection.
    const Case cases[] = {
        {"close second wall", {4.5f, 4.7f}, 0, true, true, true, true},
        {"close second wall, one strike left", {4.5f, 4.7f}, 2, true, true, true, true},
        {"far second wall", {4.5f, 2.2f}, 1, true, true, true, true},
        {"far second wall, one strike left", {4.5f, 2.2f}, 2, true, false, false, false},
        {"no second wall, one strike left", {4.5f, -0.8f}, 2, true, false, true, false},
        {"losing hit next", {4.5f, 4.7f}, 3, false, true, true, true},
    };
    for (const Case& c : cases) {
        ball->transform().set_position(glm::vec3(c.start, 0.0f));
        ball->current_direction = diagonal;
        match->wall_hits = c.wall_hits;
        // Cleared so that a true value can only come from this call. The last case shows the
        // arrows are still worked out while their parent is hidden, as active_self reads an
        // object's own flag.
        ball->double_arrow = false;
        ball->calculate_arrows();
        EXPECT_EQ(ball->arrow->transform().parent()->game_object().active_self(), c.shown)
            << c.name;
        EXPECT_EQ(ball->arrow2->game_object().active_self(), c.second) << c.name;
        EXPECT_EQ(ball->arrow_head->game_object().active_self(), c.head) << c.name;
        EXPECT_EQ(ball->double_arrow, c.double_arrow) << c.name;
        const glm::vec2 at(ball->arrow->transform().position());
        EXPECT_NEAR(at.x, half_width, 1e-3f) << c.name;
        EXPECT_NEAR(at.y, c.start.y + 0.8f, 1e-3f) << c.name;
        const float second = (half_height - (c.start.y + 0.8f)) * std::sqrt(2.0f);
        const float height = second < Ball::arrow_length ? second : Ball::arrow_length;
        EXPECT_NEAR(ball->arrow->size.y, height, 1e-3f) << c.name;
        EXPECT_EQ(ball->arrow->size.x, 0.3f) << c.name;  // the width is kept
        // The arrow points along the reflected path: the right wall flips x and leaves y.
        const glm::vec2 up(ball->arrow->transform().up());
        EXPECT_NEAR(up.x, -diagonal.x, 1e-4f) << c.name;
        EXPECT_NEAR(up.y, diagonal.y, 1e-4f) << c.name;
    }
}

TEST_F(Ball_world, PreviewFadesOutThenInAtItsNewPlace) {
    serve_and_hit({1.0f, 0.0f});
    // Drops the hit's freeze frames, which would otherwise delay the frame counts below.
    match->freeze_data.start_frames = -1;
    ball->transform().set_position({0.0f, 0.0f, 0.0f});
    // Fading out over 6 frames from where the preview was (transparent at the serve).
    for (int frame = 0; frame < 5; ++frame) {
        frames(1);
        EXPECT_EQ(ball->arrow->color.w, 0.0f) << frame;
    }
    frames(1);  // the fade-out ends: recomputed, fading in
    EXPECT_FALSE(ball->direction_changed);
    frames(3);
    EXPECT_NEAR(ball->arrow->color.w, 0.5f, 1e-5f);
    frames(3);
    EXPECT_EQ(ball->arrow->color.w, 1.0f);
    // A change now fades out from full; a second change half-way keeps the alpha reached.
    ball->direction_change();
    frames(3);
    EXPECT_NEAR(ball->arrow->color.w, 0.5f, 1e-5f);
    ball->direction_change();
    frames(1);
    // Restarting the 6-frame fade from 0.5 gives about 0.42 after one frame; restarting from full
    // would give about 0.83.
    EXPECT_LT(ball->arrow->color.w, 0.5f);
    EXPECT_GT(ball->arrow->color.w, 0.3f);
}

TEST_F(Ball_world, EveryBounceSoundGetsItsOwnCopyWithTheCurrentSettings) {
    // One copy fewer than the three sounds played, so the third play has to make the pool grow.
    fill_sound_pool(2);
    std::vector<float> pcm(4410, 0.0f);
    platform::Audio_clip thump("thump", pcm);
    platform::Audio_clip clang("clang", pcm);
    settings.ball_clip = &thump;
    settings.ball_volume = 0.5f;
    serve();
    Ball_settings iron = settings;
    iron.ball_clip = &clang;
    iron.ball_volume = 0.8f;

    Ball_sound* a = Ball_sound::play({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f}, ball->settings);
    Ball_sound* b = Ball_sound::play({1.0f, 0.0f, 0.0f}, {0.0f, 1.0f}, ball->settings);
    ball->set_ball_settings(&iron);
    Ball_sound* c = Ball_sound::play({2.0f, 0.0f, 0.0f}, {-1.0f, 0.0f}, ball->settings);
    ASSERT_TRUE(a && b && c);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_NE(a, c);
    EXPECT_EQ(Ball_sound::pool.active.size(), 3u);
    for (Ball_sound* s : {a, b, c})
        EXPECT_TRUE(s->source->is_playing());
    // Checked after the switch to iron: a sound already playing keeps the clip and volume it
    // started with.
    EXPECT_EQ(b->source->clip, &thump);
    EXPECT_EQ(b->source->volume, 0.5f);
    EXPECT_EQ(c->source->clip, &clang);
    EXPECT_EQ(c->source->volume, 0.8f);
    EXPECT_GT(c->dust->particle_count(), 0);
    const glm::vec2 up(c->transform().up());
    // The copy is turned so that its up axis follows the bounce normal passed to play.
    EXPECT_NEAR(up.x, -1.0f, 1e-5f);
    // Each copy returns once its 0.1 s sound and its dust are over.
    frames(10);
    EXPECT_TRUE(Ball_sound::pool.active.empty());
    EXPECT_EQ(Ball_sound::pool.inactive.size(), 3u);
}

}  // namespace
}  // namespace ball_test
