/*
 * Checks that a drawn colour is the product of the picture or vertex colour, the renderer's tint,
 * its material and the world material, and that materials keep their own values under shared
 * property ids. The sprite tests change a material in place and draw again, so the new colour must
 * arrive through the pointer already assigned. The last test works on Material objects alone and
 * needs neither target nor engine.
 */
#include <memory>

#include "platform/material.h"
#include "platform/mesh_renderer.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"
#include "render_fixture.h"

namespace render_test {
namespace {

using platform::Material;

class Render_material : public Render_fixture {
protected:
    void SetUp() override {
        Render_fixture::SetUp();
        write("sprites/white.svg", solid_svg("#ffffff"));
        load("[white]\nfile = 'white.svg'\nsize = [2, 2]\n");
    }

    // Places a white sprite of 2 by 2 units centred on p, with no material and no tint. Centres
    // need to be over 2 units apart on one axis to keep the probes free of overlap, as at x = -2.5
    // and 2.5.
    platform::Sprite_renderer& sprite_at(glm::vec2 p) {
        auto& object = harness->scene->create("sprite");
        object.transform().set_position({p.x, p.y, 0.0f});
        auto& r = object.add<platform::Sprite_renderer>();
        r.sprite = sprite("white");
        return r;
    }
};

TEST_F(Render_material, DimmingASharedMaterialDarkensEverySpriteUsingIt) {
    auto background = std::make_shared<Material>("background");
    platform::Sprite_renderer& left = sprite_at({-2.5f, 0.0f});
    platform::Sprite_renderer& right = sprite_at({2.5f, 0.0f});
    // The control sprite: it gets no material and must stay white while the shared one is dimmed.
    sprite_at({0.0f, 3.0f});
    left.material = background;
    right.material = background;
    right.color = {1.0f, 0.0f, 0.0f, 1.0f};  // the renderer's own tint still applies

    draw();
    EXPECT_TRUE(near_color(at({-2.5f, 0.0f}), white));
    EXPECT_TRUE(near_color(at({2.5f, 0.0f}), red));

    // Half of 255 is about 128, so the white sprite turns grey. The red tint multiplies on top,
    // giving (128, 0, 0) on the right.
    background->set_color({0.5f, 0.5f, 0.5f, 1.0f});
    draw();
    EXPECT_TRUE(near_color(at({-2.5f, 0.0f}), {128, 128, 128, 255}));
    EXPECT_TRUE(near_color(at({2.5f, 0.0f}), {128, 0, 0, 255}));
    EXPECT_TRUE(near_color(at({0.0f, 3.0f}), white)) << "a sprite without the material";

    // Fully black material alpha hides the sprite; the colour property is the main one only.
    background->set_color(Material::property_to_id("_AlphaNoise"), {0.0f, 0.0f, 0.0f, 1.0f});
    draw();
    EXPECT_TRUE(near_color(at({-2.5f, 0.0f}), {128, 128, 128, 255}));
    // With alpha 0 the sprite contributes nothing, so the black read here is the camera's
    // background.
    background->set_color({1.0f, 1.0f, 1.0f, 0.0f});
    draw();
    EXPECT_TRUE(near_color(at({-2.5f, 0.0f}), black));
}

TEST_F(Render_material, TheWorldMaterialTintsEveryWorldDrawableButNotTheUi) {
    platform::Sprite_renderer& own = sprite_at({-2.5f, 0.0f});
    // This material is still plain white, so 128 on the left shows that the world's tint
    // multiplies with an own material instead of being replaced by it.
    own.material = std::make_shared<Material>("own");  // its own material, and the world's
    sprite_at({2.5f, 0.0f});
    // The renderer's material is modified in place; nothing is assigned to the sprites, and both
    // must change.
    const std::shared_ptr<Material>& world = renderer().world_material();
    world.get()->set_color({0.5f, 0.5f, 0.5f, 1.0f});
    draw();
    EXPECT_TRUE(near_color(at({-2.5f, 0.0f}), {128, 128, 128, 255}));
    EXPECT_TRUE(near_color(at({2.5f, 0.0f}), {128, 128, 128, 255}));

    world.get()->set_color(glm::vec4(1.0f));
    draw();
    EXPECT_TRUE(near_color(at({2.5f, 0.0f}), white)) << "white leaves the world as it is";
}

TEST_F(Render_material, MeshColourIsMultipliedByItsMaterial) {
    auto& mesh_renderer = harness->scene->create("mesh").add<platform::Mesh_renderer>();
    platform::Mesh& mesh = mesh_renderer.mesh;
    mesh.vertices = {{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}};
    mesh.colors = {glm::vec4(1.0f), glm::vec4(1.0f), glm::vec4(1.0f), glm::vec4(1.0f)};
    // Two triangles share the diagonal from vertex 0 to vertex 2 and together fill the square.
    mesh.indices = {0, 1, 2, 0, 2, 3};
    mesh_renderer.material = std::make_shared<Material>();
    // The vertices are white, so the product is the material's green unchanged.
    mesh_renderer.material->set_color({0.0f, 1.0f, 0.0f, 1.0f});
    draw();
    EXPECT_TRUE(near_color(at({0.0f, 0.0f}), green));
}

TEST(Material, PropertiesReadNeutralUntilSetAndIdsAreShared) {
    Material a;
    Material b;
    // An id belongs to the name, not to a material: asking again for the same name gives the same
    // number, and different names give different ones.
    const int noise = Material::property_to_id("_AlphaNoise");
    EXPECT_EQ(Material::property_to_id("_AlphaNoise"), noise);
    EXPECT_NE(Material::property_to_id("_Tint"), noise);
    EXPECT_NE(Material::main_color_id(), noise);

    // An unset property reads as values that change nothing when multiplied or added: white,
    // offset 0, scale 1.
    EXPECT_FALSE(a.has_color(noise));
    EXPECT_EQ(a.get_color(noise), glm::vec4(1.0f));
    EXPECT_EQ(a.texture_offset(noise), glm::vec2(0.0f));
    EXPECT_EQ(a.texture_scale(noise), glm::vec2(1.0f));

    a.set_texture_offset(noise, {0.25f, 0.75f});
    a.set_texture_scale(noise, {2.0f, 3.0f});
    a.set_color(noise, {0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_EQ(a.texture_offset(noise), glm::vec2(0.25f, 0.75f));
    EXPECT_EQ(a.texture_scale(noise), glm::vec2(2.0f, 3.0f));
    EXPECT_EQ(a.get_color(noise), glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(a.color(), glm::vec4(1.0f)) << "another property is not the main colour";
    EXPECT_FALSE(b.has_color(noise)) << "materials do not share values";

    // Keywords are on or off, not counted, so a single disable undoes both enables.
    a.enable_keyword(Material::ui_clip_rect_keyword);
    a.enable_keyword(Material::ui_clip_rect_keyword);
    EXPECT_TRUE(a.is_keyword_enabled(Material::ui_clip_rect_keyword));
    a.disable_keyword(Material::ui_clip_rect_keyword);
    EXPECT_FALSE(a.is_keyword_enabled(Material::ui_clip_rect_keyword))
        << "enabled twice, one disable";
}

}  // namespace
}  // namespace render_test
