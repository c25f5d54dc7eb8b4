/*
 * Draws one quad built by hand and probes the target to check vertex colours, texture orientation,
 * the fade picture read through the second texture coordinates, and tolerance of bad indices.
 * SetUp creates a single mesh renderer with an empty mesh; quad() fills it, and each test sets
 * what else it needs before draw(). Because quad() clears the mesh first, uv2 has to be assigned
 * after it.
 */
#include "platform/mesh_renderer.h"
#include "platform/transform.h"
#include "render_fixture.h"

namespace render_test {
namespace {

using platform::Mesh_renderer;

class Render_mesh : public Render_fixture {
protected:
    void SetUp() override {
        Render_fixture::SetUp();
        write("sprites/quarters.svg", quarters_svg());
        // Fade picture: transparent left half, opaque right half.
        write("sprites/fade.svg",
              "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 64 16'>"
              "<rect x='32' y='0' width='32' height='16' fill='#ffffff'/>"
              "</svg>");
        load(
            "[quarters]\nfile = 'quarters.svg'\nsize = [1, 1]\n"
            "[fade]\nfile = 'fade.svg'\nsize = [1, 0.25]\nsampled = true\n");
        mesh_renderer = &harness->scene->create("mesh").add<Mesh_renderer>();
    }

    /// A quad from (-2, -2) to (2, 2): vertices bottom-left, bottom-right, top-right, top-left.
    void quad(glm::vec4 left_color, glm::vec4 right_color) {
        platform::Mesh& mesh = mesh_renderer->mesh;
        // Starting empty drops a uv2 left by an earlier case; the fade test's last case relies on
        // having none.
        mesh.clear();
        mesh.vertices = {{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}};
        // Colours and coordinates follow the vertex order, so left is used for vertices 0 and 3
        // and right for 1 and 2.
        mesh.colors = {left_color, right_color, right_color, left_color};
        mesh.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        mesh.indices = {0, 1, 2, 0, 2, 3};
    }

    Mesh_renderer* mesh_renderer = nullptr;
};

TEST_F(Render_mesh, VertexColoursBlendAcrossTheMesh) {
    quad({1, 0, 0, 1}, {0, 0, 1, 1});
    // The quad now spans x from -1.5 to 2.5. The probe at -1.4 is 0.1 / 4 = 2.5 % of the way to
    // blue, about (249, 0, 6), which is why the ends need a wider tolerance.
    mesh_renderer->transform().set_position({0.5f, 0.0f, 0.0f});
    draw();
    EXPECT_TRUE(near_color(at({-1.4f, 0.0f}), red, 20));
    EXPECT_TRUE(near_color(at({2.4f, 0.0f}), blue, 20));
    EXPECT_TRUE(near_color(at({0.5f, 0.0f}), {128, 0, 128, 255}, 12));
    EXPECT_TRUE(near_color(at({-1.7f, 0.0f}), black)) << "the object's position moves the mesh";
}

// v = 1 is the top of the picture, so the SVG's top-left red quarter must appear at the upper
// left, at (-1, 1).
TEST_F(Render_mesh, TextureSpansItsSpriteWithVUp) {
    quad({1, 1, 1, 1}, {1, 1, 1, 1});
    mesh_renderer->texture = sprite("quarters");
    draw();
    EXPECT_TRUE(near_color(at({-1.0f, 1.0f}), red));
    EXPECT_TRUE(near_color(at({1.0f, 1.0f}), green));
    EXPECT_TRUE(near_color(at({-1.0f, -1.0f}), blue));
    EXPECT_TRUE(near_color(at({1.0f, -1.0f}), white));
}

// The fade picture is transparent for u below 0.5 and opaque above. In the first case the left
// vertices read u = 0.1 and the right ones 0.9, so white goes from hidden to full and is half
// covered in the middle, 128 over black. The tolerance of 16 allows for a ramp that already
// reaches about 6 at the left probe.
TEST_F(Render_mesh, FadeTextureAtUv2MultipliesVertexAlpha) {
    struct Case {
        const char* what;
        bool with_uv2;
        float left_u, right_u;  // uv2.x of the left and right vertices
        SDL_Color left, middle, right;
    };
    const Case cases[] = {
        {"left end faded out", true, 0.1f, 0.9f, black, {128, 128, 128, 255}, white},
        {"both ends opaque", true, 0.8f, 0.95f, white, white, white},
        {"both ends faded", true, 0.05f, 0.2f, black, black, black},
        {"without uv2 nothing fades", false, 0.0f, 0.0f, white, white, white},
    };
    mesh_renderer->fade_texture = sprite("fade");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quad({1, 1, 1, 1}, {1, 1, 1, 1});
        if (c.with_uv2) {
            mesh_renderer->mesh.uv2 = {
                {c.left_u, 0.5f}, {c.right_u, 0.5f}, {c.right_u, 0.5f}, {c.left_u, 0.5f}};
        }
        draw();
        EXPECT_TRUE(near_color(at({-1.9f, 0.0f}), c.left, 16));
        EXPECT_TRUE(near_color(at({0.0f, 0.0f}), c.middle, 16));
        EXPECT_TRUE(near_color(at({1.9f, 0.0f}), c.right, 16));
    }
}

TEST_F(Render_mesh, EmptyOrBrokenMeshesDrawNothing) {
    quad({1, 1, 1, 1}, {1, 1, 1, 1});
    // Index 9 is past the four vertices, and 0, 2 lack a third corner. Both are skipped without
    // drawing or reading beyond the arrays.
    mesh_renderer->mesh.indices = {0, 1, 9, 0, 2};  // one triangle out of range, one unfinished
    draw();
    EXPECT_TRUE(near_color(at({0.0f, 0.0f}), black));
    mesh_renderer->mesh.clear();
    draw();
    EXPECT_TRUE(near_color(at({0.0f, 0.0f}), black));
}

}  // namespace
}  // namespace render_test
