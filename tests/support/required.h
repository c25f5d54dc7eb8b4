#pragma once

// Tests that need something of the machine (a display, an audio device) skip with a reason
// where it is missing. Where it must be there (CI names it in SPOOKBALL_REQUIRE, a list of
// words such as "display audio_device"), the same test fails instead of skipping.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace test {

/// True when SPOOKBALL_REQUIRE names the feature.
inline bool required(const std::string& feature) {
    const char* list = std::getenv("SPOOKBALL_REQUIRE");
    std::istringstream words(list ? list : "");
    for (std::string word; words >> word;)
        if (word == feature) return true;
    return false;
}

}  // namespace test

/// Skips the running test because the feature is missing (why: a text), or fails it when the
/// machine is required to have the feature.
#define SPOOKBALL_SKIP_WITHOUT(feature, why)                                                 \
    do {                                                                                     \
        if (::test::required(feature)) {                                                     \
            FAIL() << "required " << (feature) << " is missing here: " << (why);             \
        } else {                                                                             \
            GTEST_SKIP() << (feature) << " missing: " << (why)                               \
                         << " (SPOOKBALL_REQUIRE=" << (feature) << " makes this a failure)"; \
        }                                                                                    \
    } while (0)
