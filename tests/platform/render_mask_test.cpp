/*
 * Draws a white or four-coloured sprite through a hole on a small headless target and reads pixels
 * back to see what the mask lets through. SetUp builds one mask object and one sprite that shows
 * only inside a mask; the tests then alter the mask's shape, place, activity or assignment, draw,
 * and probe world points. A change shows up only in the next draw, so probes after a change follow
 * a fresh draw().
 */
#include "platform/sprite_mask.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"
#include "render_fixture.h"

namespace render_test {
namespace {

using platform::Sprite_mask;
using platform::Sprite_renderer;

class Render_mask : public Render_fixture {
protected:
    void SetUp() override {
        Render_fixture::SetUp();
        write("sprites/white.svg", solid_svg("#ffffff"));
        write("sprites/quarters.svg", quarters_svg());
        // The ellipse is nearly black, yet white is expected inside it: the mask lends its
        // outline, not its colour.
        write("sprites/hole.svg",
              "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 128 64'>"
              "<ellipse cx='64' cy='32' rx='64' ry='32' fill='#222222'/></svg>");
        load(
            "[white]\nfile = 'white.svg'\nsize = [6, 6]\n"
            "[quarters]\nfile = 'quarters.svg'\nsize = [4, 4]\n"
            "[hole]\nfile = 'hole.svg'\nsize = [4, 2]\n");
        hole_object = &harness->scene->create("hole");
        mask = &hole_object->add<Sprite_mask>();
        // The mask's own size stays unset, so the expected hole is the 4 by 2 units given in the
        // sprite list.
        mask->sprite = sprite("hole");
        masked = &harness->scene->create("masked").add<Sprite_renderer>();
        masked->sprite = sprite("white");
        masked->mask_interaction = Sprite_renderer::Mask_interaction::visible_inside_mask;
    }

    platform::Game_object* hole_object = nullptr;
    Sprite_mask* mask = nullptr;
    Sprite_renderer* masked = nullptr;
};

// Probes lie close to the outline on both sides. For (1.2, 0.7) the ellipse sum is 0.36 + 0.49 =
// 0.85, inside; for (1.8, 0.8) it is 0.81 + 0.64 = 1.45, outside although within the bounding box.
TEST_F(Render_mask, MaskedSpriteShowsOnlyInsideTheEllipse) {
    draw();
    // The ellipse has half axes 2 and 1 around the origin; the sprite covers 6 × 6.
    for (glm::vec2 inside : {glm::vec2(0, 0), glm::vec2(1.85f, 0), glm::vec2(-1.85f, 0),
                             glm::vec2(0, 0.9f), glm::vec2(0, -0.9f), glm::vec2(1.2f, 0.7f)})
        EXPECT_TRUE(near_color(at(inside), white)) << inside.x << ", " << inside.y;
    // Inside the sprite's square but outside the ellipse, including its bounding box corners.
    for (glm::vec2 outside : {glm::vec2(2.2f, 0), glm::vec2(0, 1.15f), glm::vec2(1.8f, 0.8f),
                              glm::vec2(-1.8f, -0.8f), glm::vec2(2.8f, 2.8f)})
        EXPECT_TRUE(near_color(at(outside), black)) << outside.x << ", " << outside.y;
}

TEST_F(Render_mask, ClippedTextureKeepsItsPlace) {
    // A rectangle mask over the left half keeps the left quarters where they were.
    mask->shape = Sprite_mask::Shape::rectangle;
    mask->size = {2.0f, 4.0f};
    // Centred at x = -1 and 2 wide, the mask spans x from -2 to 0, exactly the left half of the 4
    // by 4 picture. Clipping must cut the texture there, not squeeze it into the mask.
    hole_object->transform().set_position({-1.0f, 0.0f, 0.0f});
    masked->sprite = sprite("quarters");
    draw();
    EXPECT_TRUE(near_color(at({-1.0f, 1.0f}), red));
    EXPECT_TRUE(near_color(at({-1.0f, -1.0f}), blue));
    EXPECT_TRUE(near_color(at({1.0f, 1.0f}), black));
    EXPECT_TRUE(near_color(at({1.0f, -1.0f}), black));
}

TEST_F(Render_mask, MaskFollowsItsObject) {
    hole_object->transform().set_local_euler_angles({0.0f, 0.0f, 90.0f});  // now tall
    hole_object->transform().set_position({1.0f, 0.0f, 0.0f});
    draw();
    EXPECT_TRUE(near_color(at({1.0f, 1.8f}), white));
    EXPECT_TRUE(near_color(at({1.0f, -1.8f}), white));
    // An unturned ellipse at x = 1 would span -1 to 3 and include this probe and the next; turned,
    // it spans only 0 to 2.
    EXPECT_TRUE(near_color(at({2.5f, 0.0f}), black));
    EXPECT_TRUE(near_color(at({-0.5f, 0.0f}), black));
}

// A sprite that wants a mask and finds no active one disappears instead of showing whole.
TEST_F(Render_mask, WithoutALiveMaskNothingIsDrawn) {
    hole_object->set_active(false);
    draw();
    EXPECT_TRUE(near_color(at({0.0f, 0.0f}), black));
    masked->mask_interaction = Sprite_renderer::Mask_interaction::none;
    draw();
    EXPECT_TRUE(near_color(at({2.8f, 2.8f}), white)) << "unmasked, the whole square shows";
}

TEST_F(Render_mask, UsesTheGivenMaskOrElseTheNearest) {
    auto& other_object = harness->scene->create("other hole");
    other_object.transform().set_position({0.0f, 3.5f, 0.0f});
    auto& other = other_object.add<Sprite_mask>();
    other.sprite = sprite("hole");
    other.size = {2.0f, 1.0f};
    // The sprite's centre is now 1.5 units from the other hole and 2 from the first. It covers y
    // from -1 to 5, so both holes lie over it and only the choice of mask decides which probe is
    // white.
    masked->transform().set_position({0.0f, 2.0f, 0.0f});  // nearer the other hole
    draw();
    EXPECT_TRUE(near_color(at({0.0f, 3.5f}), white));
    EXPECT_TRUE(near_color(at({0.0f, 0.0f}), black));

    // An explicit mask wins over the nearer one.
    masked->mask = mask;
    draw();
    EXPECT_TRUE(near_color(at({0.0f, 3.5f}), black));
    EXPECT_TRUE(near_color(at({0.0f, 0.0f}), white));
}

}  // namespace
}  // namespace render_test
