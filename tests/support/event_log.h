#pragma once

// Comparing two event logs (JSON lines) so that a failure shows where they part.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace test {

/// Success when both logs hold the same lines; otherwise the number of the first line that
/// differs, both versions of it (or which log ended first) and the lines' counts.
inline ::testing::AssertionResult same_events(const std::string& expected,
                                              const std::string& actual) {
    if (expected == actual) return ::testing::AssertionSuccess();
    std::istringstream a(expected);
    std::istringstream b(actual);
    std::string line_a;
    std::string line_b;
    int line = 0;
    for (;;) {
        ++line;
        const bool more_a = static_cast<bool>(std::getline(a, line_a));
        const bool more_b = static_cast<bool>(std::getline(b, line_b));
        if (!more_a && !more_b) break;
        if (more_a && more_b && line_a == line_b) continue;
        auto failure = ::testing::AssertionFailure();
        failure << "the event logs part at line " << line
                << ":\n  expected: " << (more_a ? line_a : "(end of log)")
                << "\n  actual:   " << (more_b ? line_b : "(end of log)");
        return failure;
    }
    return ::testing::AssertionFailure() << "the event logs differ only in their line ends";
}

}  // namespace test
