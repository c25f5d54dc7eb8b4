// scripts/virtual-display.sh, the virtual display scripts/window-walk.sh drives its window
// on, beside another X server on the same machine: it must take a display of its own, check
// that the server answering there is its own, and stop only that one.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

/// The exit status of a bash script run from the source folder, and the facts it printed
/// as "fact NAME VALUE" lines.
struct Outcome {
    int code = -1;
    std::map<std::string, std::string> facts;
    std::string output;

    std::string fact(const std::string& name) const {
        const auto it = facts.find(name);
        return it == facts.end() ? "(not printed)" : it->second;
    }
};

Outcome run_bash(const std::string& script) {
    const fs::path file =
        fs::temp_directory_path() / ("spookball_display_" + std::to_string(::getpid()) + ".sh");
    std::ofstream(file) << "cd '" << SPOOKBALL_SOURCE_ASSETS << "/..'\n" << script;
    Outcome outcome;
    FILE* pipe = popen(("bash " + file.string() + " 2>&1").c_str(), "r");
    if (pipe) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            outcome.output += buffer;
        const int status = pclose(pipe);
        outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::remove(file);
    std::istringstream lines(outcome.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("fact ", 0) != 0) continue;
        const std::size_t space = line.find(' ', 5);
        outcome.facts[line.substr(5, space - 5)] =
            space == std::string::npos ? "" : line.substr(space + 1);
    }
    return outcome;
}

// Another program's display, with a screen of another size, on the first number the
// helper would take (the helper is used to start it, then made to forget it); stopped by
// its pid when the script ends.
const char* const other_display = R"sh(
set -uo pipefail
source scripts/virtual-display.sh
log=$(mktemp)
spookball_start_display 640x480 "$log" || exit 1
other=$DISPLAY other_pid=$spookball_display_pid
spookball_display_pid=
trap 'kill $other_pid 2>/dev/null; wait $other_pid 2>/dev/null; rm -f "$log"' EXIT
unset DISPLAY SPOOKBALL_DISPLAY
echo "fact other $other"
screen() { DISPLAY=$1 xdotool getdisplaygeometry 2>/dev/null || echo none; }
)sh";

class Virtual_display : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null") != 0)
            GTEST_SKIP() << "needs Xvfb and xdotool (scripts/window-walk.sh installs them)";
    }
};

TEST_F(Virtual_display, ADisplayAskedForThatAnotherServerHoldsIsRefusedAndLeftAlone) {
    const Outcome outcome = run_bash(std::string(other_display) + R"sh(
SPOOKBALL_DISPLAY=${other#:} spookball_start_display 800x1100 "$log"
echo "fact status $?"
echo "fact display ${DISPLAY:-none}"
echo "fact other_screen $(screen $other)"
)sh");
    SCOPED_TRACE(outcome.output);
    EXPECT_EQ(outcome.fact("status"), "2");
    EXPECT_EQ(outcome.fact("display"), "none") << "nothing to drive";
    EXPECT_EQ(outcome.fact("other_screen"), "640 480") << "the other server still runs";
    EXPECT_NE(outcome.output.find("error: no virtual display of our own: display " +
                                  outcome.fact("other") + " (SPOOKBALL_DISPLAY) is in use"),
              std::string::npos);
}

TEST_F(Virtual_display, AFreeDisplayIsTakenCheckedAndStoppedAloneWhenDone) {
    const Outcome outcome = run_bash(std::string(other_display) + R"sh(
spookball_start_display 800x1100 "$log"
echo "fact status $?"
own=${DISPLAY:-none}
echo "fact display $own"
echo "fact screen $(screen $own)"
echo "fact lock_holder $(tr -dc 0-9 2>/dev/null <"/tmp/.X${own#:}-lock")"
echo "fact pid $spookball_display_pid"
spookball_stop_display
echo "fact screen_after_stop $(screen $own)"
echo "fact other_screen $(screen $other)"
)sh");
    SCOPED_TRACE(outcome.output);
    EXPECT_EQ(outcome.fact("status"), "0");
    EXPECT_NE(outcome.fact("display"), outcome.fact("other"));
    EXPECT_NE(outcome.fact("display"), "none");
    EXPECT_EQ(outcome.fact("screen"), "800 1100");
    EXPECT_EQ(outcome.fact("lock_holder"), outcome.fact("pid"));
    EXPECT_EQ(outcome.fact("screen_after_stop"), "none");
    EXPECT_EQ(outcome.fact("other_screen"), "640 480") << "the other server still runs";
}

}  // namespace
