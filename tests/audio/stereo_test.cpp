// Where sounds sit between the speakers: positional ones by their place on the screen.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio_source.h"
#include "platform/audio_system.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "support/harness.h"

namespace {

using platform::Audio_system;

TEST(Stereo, PanRunsLinearlyAcrossTheScreenAndStopsAtItsEdges) {
    const float w = Audio_system::stereo_width;
    const struct {
        float viewport_x;
        float pan;
    } cases[] = {
        {0.0f, -w}, {0.25f, -w / 2}, {0.5f, 0.0f}, {0.75f, w / 2},
        {1.0f, w},  {-3.0f, -w},     {7.0f, w},    {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Audio_system::pan_at(c.viewport_x), c.pan) << "at " << c.viewport_x;
    // A sound at the edge leans to its side but is still heard on the other.
    EXPECT_GT(w, 0.0f);
    EXPECT_LT(w, 1.0f);
}

TEST(Stereo, PositionalSourcesSoundFromTheirPlaceInTheCamerasView) {
    test::Harness h;
    const float w = Audio_system::stereo_width;
    platform::Game_object& sound = h.scene->create("sound");
    auto& source = sound.add<platform::Audio_source>();
    source.positional = true;
    sound.transform().set_position({-4.0f, 1.0f, 0.0f});
    EXPECT_EQ(source.pan(), 0.0f) << "no camera: the middle";

    // A camera seeing x from -3 to 7 (size 5, square target, centred on x = 2).
    platform::Game_object& eye = h.scene->create("camera");
    auto& camera = eye.add<platform::Camera>();
    camera.orthographic_size = 5.0f;
    camera.set_target_size(100, 100);
    eye.transform().set_position({2.0f, 0.0f, -10.0f});
    const struct {
        float x;
        float pan;
    } places[] = {{-3.0f, -w}, {2.0f, 0.0f}, {4.5f, w / 2}, {7.0f, w}, {20.0f, w}};
    for (const auto& p : places) {
        sound.transform().set_position({p.x, 3.0f, 0.0f});
        EXPECT_NEAR(source.pan(), p.pan, 1e-5f) << "at x " << p.x;
    }
    // Music and the interface stay in the middle wherever their objects are.
    source.positional = false;
    EXPECT_EQ(source.pan(), 0.0f);
}

}  // namespace
