/*
 * Checks how an orthographic camera maps between world, screen and viewport, which camera counts
 * as the main one, and when its setup callback runs. The target size belongs to the renderer and
 * is shared by the cameras, so tests change it there and then read the results from the camera.
 * Screen points count up from the bottom-left corner, while pixels read back from the target count
 * down from the top.
 */
#include "platform/camera.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"
#include "render_fixture.h"

namespace render_test {
namespace {

using platform::Camera;

class Render_camera : public Render_fixture {};

TEST_F(Render_camera, WorldAndScreenPointsAtSeveralAspects) {
    struct Case {
        int width, height;
        float size;
        glm::vec2 position;
    };
    const Case cases[] = {
        {540, 960, 10.928f, {0.0f, -1.91f}},   // the designed 9:16
        {1024, 768, 10.928f, {0.0f, -1.91f}},  // a landscape tablet
        {300, 650, 13.3185f, {2.0f, 3.0f}},    // a tall phone, camera off the origin
        {100, 100, 1.0f, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        renderer().set_target_size(c.width, c.height);
        camera->orthographic_size = c.size;
        // The camera stands at z = -10, so points at z = 0 are 10 in front of it, the depth
        // expected below.
        camera->transform().set_position({c.position.x, c.position.y, -10.0f});
        const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        EXPECT_FLOAT_EQ(camera->aspect(), w / h);
        EXPECT_FLOAT_EQ(camera->pixels_per_unit(), h / (2.0f * c.size));
        // The orthographic size is half the view's height. For 540 x 960 the half width is 10.928
        // * 540 / 960 = 6.147 units.
        const float half_width = c.size * w / h;

        // The centre, the bottom-left and the top-right corners of the view.
        const glm::vec3 centre = camera->world_to_screen_point({c.position.x, c.position.y, 0.0f});
        EXPECT_NEAR(centre.x, w / 2, 1e-3f);
        EXPECT_NEAR(centre.y, h / 2, 1e-3f);
        EXPECT_NEAR(centre.z, 10.0f, 1e-5f) << "z is the distance in front of the camera";
        const glm::vec3 low =
            camera->world_to_screen_point({c.position.x - half_width, c.position.y - c.size, 0.0f});
        EXPECT_NEAR(low.x, 0.0f, 1e-2f);
        EXPECT_NEAR(low.y, 0.0f, 1e-2f);
        // Viewport points run from 0 to 1 across the view whatever the target size, hence the
        // tighter tolerance than for pixels.
        const glm::vec3 high = camera->world_to_viewport_point(
            {c.position.x + half_width, c.position.y + c.size, 0.0f});
        EXPECT_NEAR(high.x, 1.0f, 1e-5f);
        EXPECT_NEAR(high.y, 1.0f, 1e-5f);

        // Round trips.
        const glm::vec3 screen(w * 0.3f, h * 0.8f, 10.0f);
        const glm::vec3 world = camera->screen_to_world_point(screen);
        EXPECT_NEAR(world.z, 0.0f, 1e-5f);
        const glm::vec3 back = camera->world_to_screen_point(world);
        EXPECT_NEAR(back.x, screen.x, 1e-2f);
        EXPECT_NEAR(back.y, screen.y, 1e-2f);
        // The same point given as fractions of the view must reach the same world position.
        const glm::vec3 from_viewport = camera->viewport_to_world_point({0.3f, 0.8f, 10.0f});
        EXPECT_NEAR(from_viewport.x, world.x, 1e-4f);
        EXPECT_NEAR(from_viewport.y, world.y, 1e-4f);
        EXPECT_NEAR(camera->view_size().x, 2.0f * half_width, 1e-3f);
    }
}

TEST_F(Render_camera, ScreenPointsAreDrawnWhereTheyAreComputed) {
    write("sprites/white.svg", solid_svg("#ffffff"));
    load("[white]\nfile = 'white.svg'\nsize = [0.5, 0.5]\n");
    camera->transform().set_position({3.0f, -2.0f, 0.0f});
    auto& r = harness->scene->create("dot").add<platform::Sprite_renderer>();
    r.sprite = sprite("white");
    r.transform().set_position({4.0f, 0.0f, 0.0f});
    draw();
    // The dot is (1, 2) units from the camera. At 20 pixels per unit that is (20, 40) from the
    // centre (100, 100), so (120, 140).
    const glm::vec3 s = camera->world_to_screen_point({4.0f, 0.0f, 0.0f});
    EXPECT_NEAR(s.x, 120.0f, 1e-3f);
    EXPECT_NEAR(s.y, 140.0f, 1e-3f) << "y counts up from the bottom";
    EXPECT_TRUE(near_color(pixel(120, 200 - 140), white));
    // The vertically mirrored point has to stay black; a picture drawn upside down would pass the
    // check above if both used the same wrong direction.
    EXPECT_TRUE(near_color(pixel(120, 140), black));
}

TEST_F(Render_camera, MainIsTheFirstLiveCamera) {
    EXPECT_EQ(Camera::main(), camera);
    auto& second_object = harness->scene->create("second camera");
    Camera& second = second_object.add<Camera>();
    EXPECT_EQ(Camera::main(), camera);
    // An inactive camera is passed over but keeps its place, so it becomes the main one again once
    // it is active.
    camera_object->set_active(false);
    EXPECT_EQ(Camera::main(), &second);
    camera_object->set_active(true);
    EXPECT_EQ(Camera::main(), camera);
    second_object.destroy();
    camera_object->destroy();
    // One frame runs first, so null is demanded after that frame and not right after destroy().
    harness->frames(1);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(Render_camera, SetupRunsNowAndWhenTheTargetSizeChanges) {
    // The game's fit: 12.294 units across, unless wider than 9:16.
    int runs = 0;
    camera->set_setup([&runs](Camera& c) {
        ++runs;
        // Up to 9:16 the width is fixed: 900 / 1950 is 0.4615, and 12.294 / 0.4615 / 2 gives
        // 13.3185. Wider targets keep the height of 9:16, 10.928. Both branches agree at exactly
        // 0.5625, so the view does not jump there.
        c.orthographic_size =
            c.aspect() > 0.5625f ? 12.294f / 0.5625f * 0.5f : 12.294f / c.aspect() * 0.5f;
    });
    EXPECT_EQ(runs, 1);
    EXPECT_NEAR(camera->orthographic_size, 10.928f, 1e-3f) << "square target";

    renderer().set_target_size(540, 960);
    EXPECT_EQ(runs, 2);
    EXPECT_NEAR(camera->orthographic_size, 10.928f, 1e-3f);
    renderer().set_target_size(540, 960);
    EXPECT_EQ(runs, 2) << "same size, no re-run";
    renderer().set_target_size(900, 1950);
    EXPECT_EQ(runs, 3);
    EXPECT_NEAR(camera->orthographic_size, 13.3185f, 1e-3f);
    EXPECT_NEAR(camera->view_size().x, 12.294f, 1e-3f);

    // A camera made later takes the current size.
    Camera& late = harness->scene->create("late").add<Camera>();
    // No size change follows its creation, so it must have read the renderer's size when it was
    // added.
    EXPECT_EQ(late.pixel_width(), 900);
    EXPECT_EQ(late.pixel_height(), 1950);
}

}  // namespace
}  // namespace render_test
