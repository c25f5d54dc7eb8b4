// Where sounds sit between the speakers: positional ones by their place on the screen.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "audio/mix_meter.h"
#include "platform/audio_clip.h"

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

TEST(Stereo, ASoundOnTheLeftOfTheScreenComesOutLouderOnTheLeftAndStillOnTheRight) {
    // OpenAL Soft's wave writer records what the device plays; it reads its driver list
    // and settings once, when a process first opens a device (CTest gives each test one).
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("stereo_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path wav = dir / "out.wav";
    std::ofstream(dir / "alsoft.conf") << "[wave]\nfile = " << wav.string() << "\n";
    setenv("ALSOFT_DRIVERS", "wave", 1);
    setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);
    {
        test::Harness h;
        if (!h.engine.audio().open_device(nullptr)) {
            fs::remove_all(dir);
            GTEST_SKIP() << "OpenAL Soft's wave writer does not open (needs a process of its own)";
        }
        auto& camera = h.scene->create("camera").add<platform::Camera>();
        camera.orthographic_size = 5.0f;
        camera.set_target_size(100, 100);
        std::vector<float> tone(platform::Audio_clip::frequency);
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.5f * static_cast<float>(std::sin(6.2831853 * 1000.0 * i / 44100.0));
        platform::Audio_clip& clip = h.engine.audio().add_clip(platform::Audio_clip("tone", tone));
        platform::Game_object& hit = h.scene->create("hit");
        hit.transform().set_position({-5.0f, 0.0f, 0.0f});  // the left edge of the view
        auto& source = hit.add<platform::Audio_source>();
        source.clip = &clip;
        source.positional = true;
        source.play();
        for (int i = 0; i < 20; ++i) {  // the writer mixes in real time
            h.frames(1, 1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(17));
        }
        source.stop();
        h.engine.audio().close_device();  // writes the file's sizes
    }
    Mix_meter::Recording out;
    std::string error;
    ASSERT_TRUE(Mix_meter::read_wav(wav.string(), out, error)) << error;
    fs::remove_all(dir);
    ASSERT_FALSE(out.right.empty());
    const double lean = Mix_meter::to_dbfs(Mix_meter::rms(out.left)) -
                        Mix_meter::to_dbfs(Mix_meter::rms(out.right));
    EXPECT_GT(lean, 3.0) << "heard on its side";
    EXPECT_LT(lean, 20.0) << "and still on the other: a modest width";
}

}  // namespace
