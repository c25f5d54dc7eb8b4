// The command line checked before the game writes anything, and the ways a run can end.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/file_test_support.h"
#include "support/game_process.h"

namespace {

// A headless run's arguments over the data folder DATA in folder.
std::vector<std::string> headless(const test::Temp_folder& folder, std::vector<std::string> more) {
    std::vector<std::string> arguments = {"--headless", "--data-dir", folder.at("data")};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// Bad input gives one line naming it and exit code 2, and nothing is written.
void expect_refused(const test::Temp_folder& folder, const test::Game_end& end,
                    const std::string& message) {
    EXPECT_FALSE(end.timed_out) << "the game hung";
    EXPECT_EQ(end.exit_code, 2) << end.err;
    EXPECT_NE(end.err.find(message), std::string::npos) << end.err;
    EXPECT_EQ(std::count(end.err.begin(), end.err.end(), '\n'), 1) << end.err;
    const std::vector<std::string> names = folder.names();
    EXPECT_TRUE(std::find(names.begin(), names.end(), "data") == names.end()) << "data written";
    EXPECT_TRUE(std::find(names.begin(), names.end(), "e.jsonl") == names.end())
        << "events written";
}

TEST(Command_line_checks, AnInputThatIsNotARegularFileIsRefusedWithoutWaiting) {
    test::Temp_folder folder;
    const std::string fifo = folder.at("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string subfolder = folder.at("folder");
    ASSERT_EQ(::mkdir(subfolder.c_str(), 0700), 0);
    for (const std::string& input : {fifo, subfolder, std::string("/dev/zero")}) {
        SCOPED_TRACE(input);
        const test::Game_end end = test::run_game(
            headless(folder, {"--frames", "5", "--input", input, "--events", folder.at("e.jsonl")}),
            30);
        expect_refused(folder, end, "cannot read input script " + input + ": not a regular file");
    }
}

}  // namespace
