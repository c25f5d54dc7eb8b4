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
        character->update_spring(c.t, c.squash);
        const glm::vec3 scale = character->display->local_scale();
        EXPECT_NEAR(scale.y, c.s, 1e-5f);
        EXPECT_NEAR(scale.x, 1.0f / c.s, 1e-5f);
        EXPECT_FLOAT_EQ(scale.z, 1.0f);
    }
    character->reset_animations();
    EXPECT_EQ(character->display->local_scale(), glm::vec3(1.0f));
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
        character->transform().set_position(glm::vec3(0.0f));
        character->reset_animations();
        character->jump(c.jump);
        EXPECT_NEAR(character->jump_target_point.x, c.travel.x, 0.02f);
        EXPECT_NEAR(character->jump_target_point.y, c.travel.y, 0.02f);
        // At once it stands half-way, stretched over the whole path and thinned across it.
        EXPECT_NEAR(position().x, character->jump_target_point.x * 0.5f, 1e-5f);
        EXPECT_NEAR(position().y, character->jump_target_point.y * 0.5f, 1e-5f);
        const float length = glm::length(glm::vec2(character->jump_target_point));
        EXPECT_NEAR(character->display->local_scale().y, length + 1.0f, 1e-4f);
        EXPECT_FLOAT_EQ(character->display->local_scale().x, character->jump_squash);
        const glm::vec3 up = character->display->up();
        EXPECT_NEAR(up.x, c.travel.x / glm::length(c.travel), 0.02f);
        EXPECT_NEAR(up.y, c.travel.y / glm::length(c.travel), 0.02f);
    }
}

TEST_F(Character_motion, AFigureAtAWallDashesAwayFreelyButNotIntoIt) {
    wall({1.0f, 0.0f}, {1.0f, 4.0f});  // its face touches the feet box's right edge
    character->jump({-1.0f, 0.0f});
    EXPECT_NEAR(character->jump_target_point.x, -1.0f, 1e-4f);

    character->transform().set_position(glm::vec3(0.0f));
    character->jump({1.0f, 0.0f});
    EXPECT_NEAR(character->jump_target_point.x, 0.0f, 0.02f);
    EXPECT_NEAR(character->display->local_scale().y, 1.0f, 0.02f);
}

TEST_F(Character_motion, ADashEndingAtTheWallDoesNotSinkIntoIt) {
    wall({2.0f, 0.0f}, {1.0f, 6.0f});
    character->jump({3.0f, 0.0f});
    // The owner finishes the dash at the target; the physics then leaves the figure there.
    character->transform().set_position(character->jump_target_point);
    character->rigid_body->set_velocity({0.0f, 0.0f});
    for (int i = 0; i < 10; ++i)
        physics().step(1.0f / 60.0f);
    EXPECT_LE(position().x + 0.5f, 1.5f + 0.01f) << "the feet stay out of the wall";
    EXPECT_NEAR(position().x, 1.0f, 0.02f);
}

TEST_F(Character_motion, ADashOfNothingGoesNowhere) {
    character->transform().set_position({0.5f, -0.5f, 0.0f});
    character->jump({0.0f, 0.0f});
    EXPECT_EQ(character->jump_target_point, glm::vec3(0.5f, -0.5f, 0.0f));
    EXPECT_EQ(position(), glm::vec2(0.5f, -0.5f));
    EXPECT_NEAR(character->display->local_scale().y, 1.0f, 1e-6f);
}

TEST_F(Character_motion, TheDashStretchIsDrawnUpright) {
    // Dashing right turns the squash container by −90°; below it the sprite must stay
    // upright, stretched along x (the path) and thinned along y.
    character->change_direction({1.0f, 0.0f});
    character->set_direction();
    character->jump({1.0f, 0.0f});
    frames(1);  // the counter-rotation applies after the frame's updates
    const platform::Transform& sprite = character->renderer->transform();
    const glm::vec4 across = sprite.local_to_world() * glm::vec4(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec4 along = sprite.local_to_world() * glm::vec4(0.0f, 1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(across.x, 2.0f, 1e-4f);
    EXPECT_NEAR(across.y, 0.0f, 1e-4f);
    EXPECT_NEAR(along.x, 0.0f, 1e-4f);
    EXPECT_NEAR(along.y, character->jump_squash, 1e-4f);
}

TEST_F(Character_motion, LayoutFollowsTheFigureSize) {
    character->diameter = 2.0f;
    character->above_floor = 0.4f;
    character->shadow_height = 0.3f;
    character->body_factor = 0.8f;
    character->apply_layout();
    EXPECT_FLOAT_EQ(character->radius(), 1.0f);
    EXPECT_FLOAT_EQ(character->body->radius(), 0.8f);
    EXPECT_EQ(character->middle->local_position(), glm::vec3(0.0f, 0.8f, 0.0f));
    EXPECT_EQ(character->body_transform->local_position(), glm::vec3(0.0f, 0.8f, 0.0f));
    EXPECT_EQ(character->floor_collider->size(), glm::vec2(2.0f, 0.6f));
}

}  // namespace
}  // namespace character_test
