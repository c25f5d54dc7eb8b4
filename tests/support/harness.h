#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/random.h"
#include "platform/time.h"

namespace test {

/// How often text occurs in the events written so far (the writer must keep a copy:
/// engine.events().keep_copy = true), e.g. count_events(engine, "\"saved\"").
inline int count_events(platform::Engine& engine, std::string_view text) {
    engine.events().flush();
    const std::string& written = engine.events().copy();
    int count = 0;
    for (std::size_t at = written.find(text); at != std::string::npos;
         at = written.find(text, at + 1))
        ++count;
    return count;
}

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
