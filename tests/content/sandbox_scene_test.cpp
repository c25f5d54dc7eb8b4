#include <cmath>
#include <string>
#include <vector>

#include "platform/audio_source.h"
#include "platform/particle_system.h"
#include "platform/rigid_body.h"
#include "sandbox_fixture.h"

namespace sandbox_test {
namespace {

using platform::Input;

TEST_F(Sandbox_fixture, BallBouncesOffEveryWallWithAThumpAndKeepsItsSpeed) {
    platform::Game_object& ball = object("ball");
    auto* body = ball.get<platform::Rigid_body>();
    auto* thump = ball.get<platform::Audio_source>();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(thump, nullptr);
    ASSERT_NE(thump->clip, nullptr);
    const float speed = glm::length(body->velocity());
    ASSERT_GT(speed, 1.0f);

    // The inside of the box, from its walls; the ball's centre stays a radius inside it.
    const float left = object("box_left").transform().position().x + 0.2f;
    const float right = object("box_right").transform().position().x - 0.2f;
    const float bottom = object("box_bottom").transform().position().y + 0.2f;
    const float top = object("box_top").transform().position().y - 0.2f;

    int left_hits = 0, right_hits = 0, bottom_hits = 0, top_hits = 0;
    glm::vec2 previous = body->velocity();
    for (int i = 0; i < 1200; ++i) {  // 20 seconds
        h.frames(1);
        const glm::vec2 v = body->velocity();
        const glm::vec2 p = body->position();
        const bool turned_x = (v.x > 0.0f) != (previous.x > 0.0f);
        const bool turned_y = (v.y > 0.0f) != (previous.y > 0.0f);
        if (turned_x) (v.x > 0.0f ? left_hits : right_hits)++;
        if (turned_y) (v.y > 0.0f ? bottom_hits : top_hits)++;
        if (turned_x || turned_y) {
            // The thump starts in the frame of the bounce.
            EXPECT_TRUE(thump->is_playing()) << "frame " << i;
            EXPECT_EQ(thump->time(), 0.0) << "frame " << i;
        }
        EXPECT_NEAR(glm::length(v), speed, speed * 0.01f) << "frame " << i;
        EXPECT_GT(p.x, left + 0.25f - 0.05f);
        EXPECT_LT(p.x, right - 0.25f + 0.05f);
        EXPECT_GT(p.y, bottom + 0.25f - 0.05f);
        EXPECT_LT(p.y, top - 0.25f + 0.05f);
        previous = v;
        if (HasFailure()) break;
    }
    // About 3.3 and 2.4 units per second across a 7.2 × 5.6 box: every wall, several times.
    for (int hits : {left_hits, right_hits, bottom_hits, top_hits})
        EXPECT_GE(hits, 3);
}

TEST_F(Sandbox_fixture, BallMovesTheSameAtAnyFrameRate) {
    // Two seconds at 60 and at 30 frames a second end in the same place.
    platform::Game_object& ball = object("ball");
    h.frames(120, 1.0 / 60.0);
    const glm::vec2 at_60(ball.transform().position());
    h.engine.scenes().load_scene_now(sandbox_scene_name);
    scene = h.engine.scenes().find_scene(sandbox_scene_name);
    h.frames(60, 1.0 / 30.0);
    const glm::vec2 at_30(object("ball").transform().position());
    EXPECT_NEAR(at_30.x, at_60.x, 1e-3f);
    EXPECT_NEAR(at_30.y, at_60.y, 1e-3f);
}

TEST_F(Sandbox_fixture, ButtonCountsTapsThatEndOnIt) {
    struct Tap {
        glm::vec2 down_offset;  // from the button's centre, in screen pixels
        glm::vec2 up_offset;
        bool same_frame;  // down and up within one frame
        const char* label_after;
    };
    // One button, taps in order; the label reads the running count.
    const Tap taps[] = {
        {{0, 0}, {0, 0}, true, "clicks: 1"},
        {{50, 10}, {-40, -10}, false, "clicks: 2"},  // held, moved, still on it
        {{0, 0}, {0, 300}, false, "clicks: 2"},      // dragged off before release
        {{0, 300}, {0, 0}, false, "clicks: 2"},      // pressed elsewhere, released on it
        {{0, 0}, {0, 0}, false, "clicks: 3"},
    };
    frame();
    EXPECT_EQ(label(), "clicks: 0");
    const glm::vec2 center = button_center();
    for (const Tap& tap : taps) {
        SCOPED_TRACE(tap.label_after);
        Input::queue_touch_down(4, center + tap.down_offset);
        if (!tap.same_frame) {
            frame();
            Input::queue_touch_move(4, center + tap.up_offset);
            frame();
        }
        Input::queue_touch_up(4);
        frame();
        EXPECT_EQ(label(), tap.label_after);
    }
}

TEST_F(Sandbox_fixture, MaskCutsTheGhostToTheHole) {
    frame();
    const Rgb ghost{0xbd, 0xe0, 0xfe};
    const Rgb hole{0x1d, 0x1b, 0x2e};
    const Rgb floor{0xe9, 0xdc, 0xc9};
    const glm::vec2 c(object("hole").transform().position());
    // The hole's ellipse has half axes 1 and 0.5; the ghost, 1.28 × 1.44, sits on its centre.
    EXPECT_TRUE(near(at(c), ghost)) << at(c);
    EXPECT_TRUE(near(at(c + glm::vec2(0.0f, 0.42f)), ghost)) << "inside, near the top";
    // Its head above the ellipse and its body beside it are cut off.
    for (glm::vec2 cut : {glm::vec2(0.0f, 0.6f), glm::vec2(0.0f, 0.66f), glm::vec2(0.2f, 0.55f),
                          glm::vec2(-0.2f, 0.55f)})
        EXPECT_TRUE(near(at(c + cut), floor, 32)) << cut.x << ", " << cut.y << ": " << at(c + cut);
    // Inside the ellipse but beside the ghost the hole shows.
    EXPECT_TRUE(near(at(c + glm::vec2(0.85f, 0.0f)), hole)) << at(c + glm::vec2(0.85f, 0.0f));
}

TEST_F(Sandbox_fixture, SpritesDrawByLayerThenOrderNotByCreation) {
    frame();
    // The front ghost was made before the back one but has the higher order; the star was
    // made first of all but sits in the effect layer.
    const glm::vec2 front(object("front_ghost").transform().position());
    EXPECT_TRUE(near(at(front + glm::vec2(-0.3f, 0.65f)), {0xbd, 0xe0, 0xfe}))
        << "where the ghosts overlap, the front one: " << at(front + glm::vec2(-0.3f, 0.65f));
    const glm::vec2 star(object("star").transform().position());
    EXPECT_TRUE(near(at(star), {0xff, 0xc3, 0x00})) << at(star);
}

TEST_F(Sandbox_fixture, StarsBurstEverySecond) {
    auto* particles = object("burst").get<platform::Particle_system>();
    ASSERT_NE(particles, nullptr);
    std::vector<int> burst_frames;
    int before = 0;
    for (int i = 1; i <= 200; ++i) {
        h.frames(1);
        if (particles->particle_count() > before) burst_frames.push_back(i);
        before = particles->particle_count();
    }
    ASSERT_GE(burst_frames.size(), 3u);
    EXPECT_EQ(burst_frames[1] - burst_frames[0], 60);
    EXPECT_EQ(burst_frames[2] - burst_frames[1], 60);
    // A burst lives longer than the pause between two, so a picture always has stars.
    for (int i = 0; i < 120; ++i) {
        h.frames(1);
        EXPECT_GT(particles->particle_count(), 0);
    }
}

}  // namespace
}  // namespace sandbox_test
