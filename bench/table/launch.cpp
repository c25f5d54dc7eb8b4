// Runs one program once and prints one figure of it, for bench/table.sh:
//   launch first-present CMD...          milliseconds from the fork to the program's first
//                                        presented frame (the "first present: NS" line it
//                                        writes on stderr when SPOOKBALL_FIRST_PRESENT is set)
//   launch peak-rss CMD...               the program's peak resident memory in KB, once it ended
//   launch idle-cpu WAIT_S SPAN_S CMD... percent of one core the program used over SPAN_S
//                                        seconds after WAIT_S seconds; then it gets SIGTERM
// Exit code 2 when the program cannot be run or does not give the figure.

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

long long now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// Starts argv with its stderr on a pipe when err_pipe is given; returns the child's pid.
pid_t start(char** argv, int* err_pipe) {
    int fds[2] = {-1, -1};
    if (err_pipe && pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        if (err_pipe) {
            dup2(fds[1], STDERR_FILENO);
            close(fds[0]);
            close(fds[1]);
        }
        execvp(argv[0], argv);
        std::fprintf(stderr, "launch: cannot run %s: %s\n", argv[0], std::strerror(errno));
        _exit(127);
    }
    if (err_pipe) {
        close(fds[1]);
        *err_pipe = fds[0];
    }
    return pid;
}

bool ended_well(int status) {
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// User and system CPU seconds of a live process, from /proc.
double cpu_seconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close_paren = text.rfind(')');
    if (close_paren == std::string::npos) return -1.0;
    std::istringstream fields(text.substr(close_paren + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    // Fields 3.. after the name; utime and stime are fields 14 and 15.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

int first_present(char** argv) {
    setenv("SPOOKBALL_FIRST_PRESENT", "1", 1);
    int err = -1;
    const long long started = now_ns();
    const pid_t pid = start(argv, &err);
    if (pid < 0) return 2;
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = read(err, buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    close(err);
    int status = 0;
    waitpid(pid, &status, 0);
    const std::size_t at = output.find("first present: ");
    if (at == std::string::npos || !ended_well(status)) {
        std::fprintf(stderr, "launch: %s showed no first frame (exit status %d):\n%s", argv[0],
                     status, output.c_str());
        return 2;
    }
    const long long shown = std::atoll(output.c_str() + at + std::strlen("first present: "));
    std::printf("%.1f\n", static_cast<double>(shown - started) / 1e6);
    return 0;
}

int peak_rss(char** argv) {
    const pid_t pid = start(argv, nullptr);
    if (pid < 0) return 2;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !ended_well(status)) {
        std::fprintf(stderr, "launch: %s failed (exit status %d)\n", argv[0], status);
        return 2;
    }
    std::printf("%ld\n", usage.ru_maxrss);
    return 0;
}

int idle_cpu(double wait_s, double span_s, char** argv) {
    const pid_t pid = start(argv, nullptr);
    if (pid < 0) return 2;
    std::this_thread::sleep_for(std::chrono::duration<double>(wait_s));
    const double cpu0 = cpu_seconds(pid);
    const long long t0 = now_ns();
    std::this_thread::sleep_for(std::chrono::duration<double>(span_s));
    const double cpu1 = cpu_seconds(pid);
    const long long t1 = now_ns();
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    if (cpu0 < 0.0 || cpu1 < 0.0 || !ended_well(status)) {
        std::fprintf(stderr, "launch: %s did not idle until told to quit (exit status %d)\n",
                     argv[0], status);
        return 2;
    }
    std::printf("%.1f\n", 100.0 * (cpu1 - cpu0) / (static_cast<double>(t1 - t0) / 1e9));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "first-present" && argc > 2) return first_present(argv + 2);
    if (mode == "peak-rss" && argc > 2) return peak_rss(argv + 2);
    if (mode == "idle-cpu" && argc > 4)
        return idle_cpu(std::atof(argv[2]), std::atof(argv[3]), argv + 4);
    std::fprintf(stderr,
                 "usage: launch first-present CMD... | peak-rss CMD... | "
                 "idle-cpu WAIT_S SPAN_S CMD...\n");
    return 2;
}
