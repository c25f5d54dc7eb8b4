// The command line checked before the game writes anything, and the ways a run can end.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file_test_support.h"
#include "platform/pref_store.h"
#include "support/game_process.h"

namespace {

// A headless run's arguments over the data folder DATA in folder.
std::vector<std::string> headless(const test::Temp_folder& folder, std::vector<std::string> more) {
    // The data folder is only named here, not created, so a "data" entry in folder after a run was
    // put there by the run. The caller's own arguments follow these three.
    std::vector<std::string> arguments = {"--headless", "--data-dir", folder.at("data")};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// Bad input gives one line naming it and exit code 2, and nothing is written.
void expect_refused(const test::Temp_folder& folder, const test::Game_end& end,
                    const std::string& message) {
    // A hang is checked first because it is the failure the FIFO and device inputs are meant to
    // provoke.
    EXPECT_FALSE(end.timed_out) << "the game hung";
    EXPECT_EQ(end.exit_code, 2) << end.err;
    EXPECT_NE(end.err.find(message), std::string::npos) << end.err;
    // Exactly one newline: a second line of complaint fails, and so does a message without its
    // line end.
    EXPECT_EQ(std::count(end.err.begin(), end.err.end(), '\n'), 1) << end.err;
    // Only these two names are looked for, since a test may have put its own FIFO or folder beside
    // them. They match the "data" that headless passes and the "e.jsonl" the tests use for events.
    const std::vector<std::string> names = folder.names();
    EXPECT_TRUE(std::find(names.begin(), names.end(), "data") == names.end()) << "data written";
    EXPECT_TRUE(std::find(names.begin(), names.end(), "e.jsonl") == names.end())
        << "events written";
}

// Each input exists and can be named, but reading it as a script would go wrong in its own way:
// opening a FIFO with no writer blocks, a folder has no bytes to read, and /dev/zero never ends.
// The game has to refuse by file type, within the 30 passed as the limit.
TEST(Command_line_checks, AFifoOrDeviceNamedOnTheCommandLineNeverHangsTheStart) {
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

    // Events may go to a pipe someone reads; a FIFO nobody reads fails instead of waiting.
    const test::Game_end end =
        test::run_game(headless(folder, {"--frames", "5", "--events", fifo}), 30);
    // Opening a FIFO for writing normally blocks until a reader comes, and none does here. The
    // checks are spelled out because the message is matched only up to the path.
    EXPECT_FALSE(end.timed_out) << "the game hung";
    EXPECT_EQ(end.exit_code, 2) << end.err;
    EXPECT_NE(end.err.find("cannot write events file " + fifo), std::string::npos) << end.err;
}

TEST(Command_line_checks, EveryArgumentIsCheckedBeforeAnythingIsWritten) {
    test::Temp_folder folder;
    // A writable events path goes into the rows whose fault lies in another argument. If the game
    // opened its log before checking the rest, e.jsonl would appear and expect_refused would catch
    // it.
    const std::string events = folder.at("e.jsonl");
    const std::string png_folder = folder.at("folder.png");
    // The name ends in .png, so the row using it is about the path being a folder and not about
    // the file extension.
    ASSERT_EQ(::mkdir(png_folder.c_str(), 0700), 0);
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--scene", ""}, "option --scene needs a scene name"},
        {{"--events", ""}, "option --events needs a file"},
        {{"--input", ""}, "option --input needs a file"},
        {{"--scene", "nowhere", "--events", events}, "unknown scene 'nowhere'"},
        {{"--frames", "9", "--events", events, "--screenshot",
          "5:" + folder.at("no/such/folder/s.png")},
         "cannot write screenshot " + folder.at("no/such/folder/s.png") + ": there is no folder " +
             folder.at("no/such/folder")},
        {{"--frames", "9", "--events", events, "--screenshot", "5:" + png_folder},
         "cannot write screenshot " + png_folder + ": it is a folder"},
        {{"--frames", "9", "--events", folder.at("none/e.jsonl")},
         "cannot write events file " + folder.at("none/e.jsonl") + ": there is no folder"},
    };
    // All rows share one folder, so a file left behind by one row would also fail the rows after
    // it.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        expect_refused(folder, test::run_game(headless(folder, c.arguments), 60), c.message);
    }
}

// The events lines that contain text.
std::vector<std::string> events_with(const std::string& path, const std::string& text) {
    std::vector<std::string> found;
    for (const std::string& line : test::lines_of(test::read_file(path)))
        if (line.find(text) != std::string::npos) found.push_back(line);
    return found;
}

TEST(Command_line_checks, QuitSignalsEndTheRunAsAPlayerQuitting) {
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(number));
        test::Temp_folder folder;
        const std::string events = folder.at("e.jsonl");
        // The frame count is far beyond what the waits below allow for, so it is the signal that
        // ends the run and not the frame bound.
        test::Game_process game(headless(folder, {"--scene", "game", "--autoplay", "--seed", "3",
                                                  "--frames", "100000000", "--events", events}));
        // Without a running process the wait below would be pointless. That wait polls every 50 ms
        // up to 600 times, about 30 s, then gives the match another half second. If records.txt
        // never appears the signal is sent anyway and the later checks report it.
        ASSERT_TRUE(game.started());
        // Under way: the start-up save is on disk, and the match has run a while.
        for (int wait = 0; wait < 600 && !test::file_exists(folder.at("data/records.txt")); ++wait)
            ::usleep(50000);
        ::usleep(500000);
        game.send(number);
        const test::Game_end end = game.wait(60);
        EXPECT_EQ(end.exit_code, 0) << end.err << " (signal " << end.signal << ")";
        // Nothing on stderr but a debug build's diagnostic of the display's dots per inch.
        std::string complaints;
        // Lines starting with "dpi: " are dropped and the rest gathered, so a failure shows the
        // full text of what was unexpected.
        std::istringstream err(end.err);
        for (std::string line; std::getline(err, line);)
            if (line.rfind("dpi: ", 0) != 0) complaints += line + "\n";
        EXPECT_EQ(complaints, "");

        // The log is whole and ends with the quit's save, the records on disk are whole.
        const std::string log = test::read_file(events);
        const std::vector<std::string> saves = events_with(events, "\"event\":\"saved\"");
        // Two saves at least: the one at start-up and the one the quit makes. A single one would
        // mean the signal ended the run without saving.
        EXPECT_GE(saves.size(), 2u) << log.substr(0, 400);
        // EXPECT does not stop the test, and back() on an empty string or vector is undefined, so
        // these checks run only when a saved line was found.
        if (!saves.empty()) {
            // lines_of drops newlines and would accept a last line cut short, so the final newline
            // is checked on the raw text.
            EXPECT_EQ(log.back(), '\n');
            EXPECT_EQ(test::lines_of(log).back(), saves.back());
            EXPECT_NE(saves.back().find("\"ok\":1"), std::string::npos) << saves.back();
        }
        // The game ran as a separate process, so this captures only what loading its records
        // prints in the test itself. Any complaint about the file makes the text non-empty.
        testing::internal::CaptureStderr();
        const platform::Pref_store records(folder.at("data"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(records.has_key("easy_highscore"));
    }
}

}  // namespace
