#include "character_fixture.h"
#include "platform/circle_collider.h"
#include "platform/rigid_body.h"

namespace character_test {
namespace {

using Character_motion = Character_fixture;

TEST_F(Character_motion, SpringSquashKeepsTheArea) {
    struct Case {
        float t, squash;
        float s;  // expected vertical scale; the horizontal one is 1 / s
    };
    const Case cases[] = {
        {0.0f, 0.82f, 0.82f}, {1.0f, 0.82f, 1.0f}, {1.0f, 0.5f, 1.0f}, {1.0f, 1.3f, 1.0f},
        {0.5f, 0.8f, 0.85f},  {0.5f, 1.2f, 1.15f}, {2.0f, 0.8f, 1.0f},  // t² beyond 1 is clamped
        {-0.5f, 0.8f, 0.85f},  // t is squared before the clamp
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.t) + " " + std::to_string(c.squash));
        chara->update_spring(c.t, c.squash);
        const glm::vec3 scale = chara->display->local_scale();
        EXPECT_NEAR(scale.y, c.s, 1e-5f);
        EXPECT_NEAR(scale.x, 1.0f / c.s, 1e-5f);
        EXPECT_FLOAT_EQ(scale.z, 1.0f);
    }
    chara->reset_animations();
    EXPECT_EQ(chara->display->local_scale(), glm::vec3(1.0f));
}

TEST_F(Character_motion, ADashStopsWhereTheFeetFirstTouchAWall) {
    // The feet box is 1 × 0.25 around the floor point; a wall's face at x = 1.5 is 1 unit
    // away from its right edge, another's face at y = 2.5 is 2.375 units above it.
    wall({2.0f, 0.0f}, {1.0f, 6.0f});
    wall({-3.0f, 3.0f}, {2.0f, 1.0f});
    // Something on another layer in the way does not stop a dash.
    wall({-1.5f, 0.0f}, {0.5f, 0.5f}, physics().add_layer("ghost"));
    struct Case {
        const char* what;
        glm::vec2 jump;
        glm::vec2 travel;
    };
    const Case cases[] = {
        {"3 units at a wall 1 unit away", {3.0f, 0.0f}, {1.0f, 0.0f}},
        {"short of the wall: the whole dash", {0.6f, 0.0f}, {0.6f, 0.0f}},
        {"diagonally into the wall", {2.0f, 2.0f}, {1.0f, 1.0f}},
        {"along the wall", {0.0f, -2.0f}, {0.0f, -2.0f}},
        {"through a figure on another layer", {-3.0f, 0.0f}, {-3.0f, 0.0f}},
        {"up into the ceiling wall", {-3.0f, 3.0f}, {-2.375f, 2.375f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chara->transform().set_position(glm::vec3(0.0f));
        chara->reset_animations();
        chara->jump(c.jump);
        EXPECT_NEAR(chara->jump_target_point.x, c.travel.x, 0.02f);
        EXPECT_NEAR(chara->jump_target_point.y, c.travel.y, 0.02f);
        // At once it stands half-way, stretched over the whole path and thinned across it.
        EXPECT_NEAR(position().x, chara->jump_target_point.x * 0.5f, 1e-5f);
        EXPECT_NEAR(position().y, chara->jump_target_point.y * 0.5f, 1e-5f);
        const float length = glm::length(glm::vec2(chara->jump_target_point));
        EXPECT_NEAR(chara->display->local_scale().y, length + 1.0f, 1e-4f);
        EXPECT_FLOAT_EQ(chara->display->local_scale().x, chara->jump_squash);
        const glm::vec3 up = chara->display->up();
        EXPECT_NEAR(up.x, c.travel.x / glm::length(c.travel), 0.02f);
        EXPECT_NEAR(up.y, c.travel.y / glm::length(c.travel), 0.02f);
    }
}

TEST_F(Character_motion, AFigureAtAWallDashesAwayFreelyButNotIntoIt) {
    wall({1.0f, 0.0f}, {1.0f, 4.0f});  // its face touches the feet box's right edge
    chara->jump({-1.0f, 0.0f});
    EXPECT_NEAR(chara->jump_target_point.x, -1.0f, 1e-4f);

    chara->transform().set_position(glm::vec3(0.0f));
    chara->jump({1.0f, 0.0f});
    EXPECT_NEAR(chara->jump_target_point.x, 0.0f, 0.02f);
    EXPECT_NEAR(chara->display->local_scale().y, 1.0f, 0.02f);
}

TEST_F(Character_motion, ADashEndingAtTheWallDoesNotSinkIntoIt) {
    wall({2.0f, 0.0f}, {1.0f, 6.0f});
    chara->jump({3.0f, 0.0f});
    // The owner finishes the dash at the target; the physics then leaves the figure there.
    chara->transform().set_position(chara->jump_target_point);
    chara->rigid->set_velocity({0.0f, 0.0f});
    for (int i = 0; i < 10; ++i)
        physics().step(1.0f / 60.0f);
    EXPECT_LE(position().x + 0.5f, 1.5f + 0.01f) << "the feet stay out of the wall";
    EXPECT_NEAR(position().x, 1.0f, 0.02f);
}

TEST_F(Character_motion, ADashOfNothingGoesNowhere) {
    chara->transform().set_position({0.5f, -0.5f, 0.0f});
    chara->jump({0.0f, 0.0f});
    EXPECT_EQ(chara->jump_target_point, glm::vec3(0.5f, -0.5f, 0.0f));
    EXPECT_EQ(position(), glm::vec2(0.5f, -0.5f));
    EXPECT_NEAR(chara->display->local_scale().y, 1.0f, 1e-6f);
}

TEST_F(Character_motion, TheDashStretchIsDrawnUpright) {
    // Dashing right turns the squash container by −90°; below it the sprite must stay
    // upright, stretched along x (the path) and thinned along y.
    chara->change_direction({1.0f, 0.0f});
    chara->set_direction();
    chara->jump({1.0f, 0.0f});
    frames(1);  // the counter-rotation applies after the frame's updates
    const platform::Transform& sprite = chara->renderer->transform();
    const glm::vec4 across = sprite.local_to_world() * glm::vec4(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec4 along = sprite.local_to_world() * glm::vec4(0.0f, 1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(across.x, 2.0f, 1e-4f);
    EXPECT_NEAR(across.y, 0.0f, 1e-4f);
    EXPECT_NEAR(along.x, 0.0f, 1e-4f);
    EXPECT_NEAR(along.y, chara->jump_squash, 1e-4f);
}

TEST_F(Character_motion, LayoutFollowsTheFigureSize) {
    chara->diameter = 2.0f;
    chara->above_floor = 0.4f;
    chara->shadow_height = 0.3f;
    chara->body_factor = 0.8f;
    chara->apply_layout();
    EXPECT_FLOAT_EQ(chara->radius(), 1.0f);
    EXPECT_FLOAT_EQ(chara->body->radius(), 0.8f);
    EXPECT_EQ(chara->middle->local_position(), glm::vec3(0.0f, 0.8f, 0.0f));
    EXPECT_EQ(chara->body_transf->local_position(), glm::vec3(0.0f, 0.8f, 0.0f));
    EXPECT_EQ(chara->floor_collider->size(), glm::vec2(2.0f, 0.6f));
}

}  // namespace
}  // namespace character_test
