/*
 * Runs the game from a string of arguments and checks its exit code, its printed text and the
 * events file it leaves; the layout of the help is checked on the text function directly. The
 * fixture gives each test a folder of its own, where the data folder, input scripts and events
 * files are placed. A refused command line ends with 2 and a normal run with 0. Scripts must be
 * written and closed before the run, and events are read after it has returned.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/scenes.h"
#include "platform/options.h"
#include "platform/scene_manager.h"
#include "support/event_log.h"
#include "support/game_run.h"

namespace fs = std::filesystem;

namespace {

using Outcome = test::Game_run;

/// The game run with these arguments (bounded to test::default_frame_bound frames).
Outcome run(const std::string& arguments) {
    return test::run_game(arguments);
}

std::string read(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class Command_line : public ::testing::Test {
protected:
    // The process id and the test's name keep tests running at the same time out of each other's
    // folders. Ids are reused, so anything left by an earlier process is removed first.
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("spookball_cli_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string at(const char* name) const { return (dir / name).string(); }
    std::string headless() const { return "--headless --data-dir " + at("data"); }
    fs::path dir;
};

TEST_F(Command_line, HelpAndVersion) {
    const Outcome help = run("--help");
    EXPECT_EQ(help.exit_code, 0);
    for (const char* option :
         {"--headless", "--frames", "--frame-ms", "--seed", "--data-dir", "--scene", "--input",
          "--events", "--screenshot", "--window", "--fullscreen", "--version"})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    const Outcome version = run("--version");
    EXPECT_EQ(version.exit_code, 0);
    // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
    // version number open.
    EXPECT_EQ(version.output.rfind("spookball ", 0), 0u);
}

// --help names exactly the scenes the game registers, and each of them starts.
TEST_F(Command_line, HelpListsEveryRegisteredScene) {
    platform::Scene_manager registry;
    // Registering into a local manager yields the names without starting the game, as the
    // reference for the printed list.
    game_setup().register_scenes(registry);
    const std::vector<std::string> registered = registry.scene_names();
    ASSERT_FALSE(registered.empty());

    const Outcome help = run("--help");
    ASSERT_EQ(help.exit_code, 0);
    const auto heading = help.output.find("scenes for --scene:");
    ASSERT_NE(heading, std::string::npos) << help.output;
    // Everything after the heading is taken as the list, so the scenes must stay the last part of
    // the help: any text added below them would be read as scene names. Commas become spaces and
    // the words are split on white space, so "a, b" gives a and b.
    std::string list = help.output.substr(heading + std::string("scenes for --scene:").size());
    std::replace(list.begin(), list.end(), ',', ' ');
    std::istringstream words(list);
    std::vector<std::string> listed;
    for (std::string word; words >> word;)
        listed.push_back(word);
    // Vectors compare in order, so the help must list the scenes in the order scene_names returns
    // them, without repeats.
    EXPECT_EQ(listed, registered);

    for (const std::string& scene : listed) {
        const Outcome started = run(headless() + " --frames 2 --scene " + scene);
        EXPECT_EQ(started.exit_code, 0) << scene << ": " << started.output;
    }
}

// Thirty names of 13 letters make 390 characters before any separators, so the list cannot fit on
// one 80-column line and has to be wrapped.
TEST(Help_text, FitsEightyColumns) {
    const std::vector<std::string> names(30, std::string(13, 's'));
    const std::string text = platform::help_text(names);
    std::istringstream lines(text);
    int scene_lines = 0;
    bool in_list = false;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 80u) << line;
        // Tested before the heading is recognised, so the heading itself is not counted as a scene
        // line.
        if (in_list) ++scene_lines;
        if (line == "scenes for --scene:") in_list = true;
    }
    EXPECT_GT(scene_lines, 1);
    EXPECT_NE(text.find(std::string(13, 's') + "\n"), std::string::npos) << "the last has no comma";
}

TEST_F(Command_line, BadArgumentsExitWithTwoAndOneLine) {
    struct Case {
        std::string arguments;
        std::string message;
    };
    // The rows cover a missing value, text that is no number, and values out of range: 99999999999
    // does not fit in 32 bits, and 10x10 has the right form but is still refused.
    const Case cases[] = {
        {"--bogus", "unknown option '--bogus'"},
        {"--frames", "option --frames needs a value"},
        {"--frames ten", "option --frames needs a whole number"},
        {"--frames -3", "option --frames needs a whole number"},
        {"--seed 99999999999", "option --seed needs a whole number"},
        {"--frame-ms 0", "option --frame-ms needs a number"},
        {"--difficulty 3", "option --difficulty needs a whole number from 0 to 2"},
        {"--window 10x10", "option --window needs WIDTHxHEIGHT"},
        {"--screenshot 5:shot.jpg", "option --screenshot needs FRAME:FILE.png"},
        {"--screenshot shot.png", "option --screenshot needs FRAME:FILE.png"},
        {headless() + " --scene nowhere", "unknown scene 'nowhere'"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.arguments);
        EXPECT_EQ(r.exit_code, 2) << c.arguments;
        EXPECT_NE(r.output.find(c.message), std::string::npos)
            << c.arguments << " said: " << r.output;
        // One newline in the whole output means the message stands alone, with no usage text after
        // it.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    }
}

TEST_F(Command_line, BadInputScriptWritesNothing) {
    std::ofstream(at("input.txt")) << "1 touch_down 0 0.5 0.5\n2 wiggle\n";
    const Outcome bad =
        run(headless() + " --frames 5 --input " + at("input.txt") + " --events " + at("e.jsonl"));
    EXPECT_EQ(bad.exit_code, 2);
    EXPECT_NE(bad.output.find(at("input.txt") + ":2: unknown event kind 'wiggle'"),
              std::string::npos)
        << bad.output;
    // The events path was writable, so its absence shows the script was parsed before the log was
    // opened.
    EXPECT_FALSE(fs::exists(at("e.jsonl")));

    const Outcome missing =
        run(headless() + " --input " + at("absent.txt") + " --events " + at("e.jsonl"));
    EXPECT_EQ(missing.exit_code, 2);
    EXPECT_NE(missing.output.find(at("absent.txt")), std::string::npos);
    EXPECT_FALSE(fs::exists(at("e.jsonl")));
}

TEST_F(Command_line, HeadlessRunWritesTheSameEventsEveryTime) {
    // Both runs share one data folder, so the second starts with whatever the first saved there.
    // The events must agree even so.
    const std::string arguments = headless() + " --frames 120 --seed 1 --events ";
    ASSERT_EQ(run(arguments + at("a.jsonl")).exit_code, 0);
    ASSERT_EQ(run(arguments + at("b.jsonl")).exit_code, 0);
    const std::string events = read(at("a.jsonl"));
    EXPECT_NE(events.find("\"event\":\"scene\""), std::string::npos) << events;
    EXPECT_TRUE(test::same_events(events, read(at("b.jsonl"))));
}

TEST_F(Command_line, ScriptedQuitEndsTheRunCleanly) {
    // The run's frame bound is far off: the script's quit at frame 5 must end it, saving.
    std::ofstream(at("input.txt")) << "3 pause\n4 resume\n5 quit\n";
    const Outcome r =
        run(headless() + " --input " + at("input.txt") + " --events " + at("e.jsonl"));
    EXPECT_EQ(r.exit_code, 0) << r.output;
    const std::string events = read(at("e.jsonl"));
    // Starting the search at size - 2 skips the newline that ends the log and finds the one before
    // the last line. For "a\nb\n" it starts at index 2, finds index 1 and yields "b\n". With a
    // single line rfind gives npos, and adding 1 wraps to 0, the whole text.
    const std::string last_line = events.substr(events.rfind('\n', events.size() - 2) + 1);
    EXPECT_EQ(last_line, "{\"frame\":4,\"event\":\"saved\",\"ok\":1}\n")
        << "the quit before frame 5 saves and ends the run; the log:\n"
        << events;
}

TEST_F(Command_line, UnwritableEventsFileIsReported) {
    const Outcome r = run(headless() + " --frames 1 --events " + at("no/such/dir/e.jsonl"));
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.output.find("cannot write events file"), std::string::npos) << r.output;
}

}  // namespace

TEST_F(Command_line, ScriptedPauseAndResumeLeaveNoGameEventBetweenThem) {
    {
        // The inner block closes the script, so both lines are on disk before the run starts.
        std::ofstream script(at("away.txt"));
        script << "1500 pause\n1800 resume\n";
    }
    // 2000 frames carry the run past the resume at 1800, so the pause ends within the run.
    const Outcome outcome = run(headless() + " --scene game --autoplay --seed 7 --frames 2000" +
                                " --input " + at("away.txt") + " --events " + at("e.jsonl"));
    ASSERT_EQ(outcome.exit_code, 0) << outcome.output;
    std::istringstream lines(read(at("e.jsonl")));
    int before = 0, between = 0;
    for (std::string line; std::getline(lines, line);) {
        // Relies on the frame number being the first value of each line: in {"frame":4,"event":...
        // the text after the first colon is 4,"event"... and stoi stops at the comma. A line
        // without a number there makes stoi throw.
        const int frame = std::stoi(line.substr(line.find(':') + 1));
        if (frame < 1500) ++before;
        // Frame 1500 counts as away and 1800 does not, because a scripted event acts before the
        // frame it names.
        if (frame >= 1500 && frame < 1800) ++between;
    }
    // Without events before the pause, the zero below would prove nothing.
    EXPECT_GT(before, 0) << "the match was under way";
    EXPECT_EQ(between, 0) << "the game stood still while away";
}
