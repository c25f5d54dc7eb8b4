#pragma once

// Running the built game as a separate program, the way a player or a script starts it, and
// reading what it left behind: its output, its exit code and its records file.

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace test {

/// Frames a run may take when its test sets no bound of its own: a run whose scripted quit
/// or error path is broken ends here instead of stalling CI.
inline constexpr int default_frame_bound = 3600;

struct Game_run {
    int exit_code = -1;  // -1 when the game did not exit normally
    std::string output;  // what it wrote to stdout and stderr
};

/// Runs the game with these arguments (shell words, quoted by the caller) and environment
/// assignments (e.g. "SPOOKBALL_ASSETS='/tmp/a'"). Every run is bounded: `--frames
/// default_frame_bound` comes first, so an own --frames later in the arguments wins.
inline Game_run run_game(const std::string& arguments, const std::string& environment = {}) {
    const std::string command = (environment.empty() ? "" : environment + " ") + SPOOKBALL_BINARY +
                                " --frames " + std::to_string(default_frame_bound) + " " +
                                arguments + " 2>&1";
    Game_run run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.output += buffer;
    const int status = ::pclose(pipe);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

/// The records a run saved: the `key value` lines of the records file in folder (comments
/// and blank lines skipped); empty when there is none.
inline std::map<std::string, int> saved_records(const std::string& folder) {
    std::map<std::string, int> saved;
    std::ifstream file(folder + "/records.txt");
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string key;
        int value = 0;
        if (fields >> key >> value) saved[key] = value;
    }
    return saved;
}

}  // namespace test
