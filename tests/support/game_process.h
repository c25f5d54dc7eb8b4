#pragma once

// The built game (SPOOKBALL_BINARY) run as a process of its own, as a player or a script
// starts it: its stderr captured, its end waited for with a time limit.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace test {

struct Game_end {
    int exit_code = -1;  // -1 when it did not exit by itself
    int signal = 0;      // the signal that ended it, if one did
    bool timed_out = false;
    std::string err;
};

class Game_process final {
public:
    /// Starts the game with arguments; prefix comes before the game on the command line
    /// (e.g. a tool that runs it as another user). Signals are at their defaults in it.
    explicit Game_process(const std::vector<std::string>& arguments,
                          const std::vector<std::string>& prefix = {}) {
        std::vector<std::string> words = prefix;
        words.push_back(SPOOKBALL_BINARY);
        words.insert(words.end(), arguments.begin(), arguments.end());
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], STDERR_FILENO);
            const int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) ::dup2(null, STDOUT_FILENO);
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            for (int s : {SIGINT, SIGTERM, SIGHUP})
                ::signal(s, SIG_DFL);
            std::vector<char*> argv;
            for (std::string& word : words)
                argv.push_back(word.data());
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        err_fd_ = fds[0];
    }
    ~Game_process() {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (err_fd_ >= 0) ::close(err_fd_);
    }
    Game_process(const Game_process&) = delete;
    Game_process& operator=(const Game_process&) = delete;

    bool started() const { return pid_ > 0; }
    void send(int signal_number) const {
        if (pid_ > 0 && !ended_) ::kill(pid_, signal_number);
    }

    /// Waits for the end, at most seconds; a game still running then is killed.
    Game_end wait(double seconds) {
        Game_end end;
        if (pid_ <= 0) return end;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int status = 0;
        for (;;) {
            drain(end.err, 20);
            if (::waitpid(pid_, &status, WNOHANG) == pid_) break;
            if (std::chrono::steady_clock::now() > deadline) {
                end.timed_out = true;
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
        }
        ended_ = true;
        drain(end.err, 0);
        if (WIFEXITED(status)) end.exit_code = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
        return end;
    }

private:
    // Reads what stderr holds, waiting up to wait_ms for the first bytes.
    void drain(std::string& into, int wait_ms) {
        if (err_fd_ < 0) {
            ::usleep(static_cast<useconds_t>(wait_ms) * 1000);
            return;
        }
        pollfd p{err_fd_, POLLIN, 0};
        while (::poll(&p, 1, wait_ms) > 0) {
            char buffer[4096];
            const ssize_t n = ::read(err_fd_, buffer, sizeof buffer);
            if (n <= 0) {  // every writer is gone
                ::close(err_fd_);
                err_fd_ = -1;
                return;
            }
            into.append(buffer, static_cast<std::size_t>(n));
            wait_ms = 0;
        }
    }

    pid_t pid_ = -1;
    int err_fd_ = -1;
    bool ended_ = false;
};

/// Runs the game to its end (at most seconds).
inline Game_end run_game(const std::vector<std::string>& arguments, double seconds = 120,
                         const std::vector<std::string>& prefix = {}) {
    Game_process game(arguments, prefix);
    return game.wait(seconds);
}

}  // namespace test
