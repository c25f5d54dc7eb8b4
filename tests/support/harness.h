#pragma once

#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/random.h"
#include "platform/time.h"

namespace test {

/// A headless engine for one test: a scene to build in and frames to advance.
struct Harness {
    explicit Harness(std::string data_dir = {}, std::uint32_t seed = 1)
        : engine(platform::Engine_config{std::move(data_dir), true}) {
        platform::Random::init_state(seed);
        scene = &engine.scenes().create_scene("test");
    }

    /// Runs frames of the given length (seconds).
    void frames(int count, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i)
            engine.frame(seconds);
    }

    platform::Engine engine;
    platform::Scene* scene = nullptr;
};

}  // namespace test
