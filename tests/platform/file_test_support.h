#pragma once

// Files and processes for the storage tests: a scratch folder, whole-file reads and
// writes, and running a piece of code in a child process (optionally without root's
// power to write anywhere) with its stderr captured.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace test {

/// A fresh folder under the system's temporary folder, removed with everything in it.
class Temp_folder final {
public:
    Temp_folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "spookball-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~Temp_folder() {
        std::error_code code;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, code);
        std::filesystem::remove_all(path_, code);
    }
    Temp_folder(const Temp_folder&) = delete;
    Temp_folder& operator=(const Temp_folder&) = delete;

    const std::string& path() const { return path_; }
    std::string at(const std::string& name) const { return path_ + "/" + name; }
    /// The names in the folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        std::error_code code;
        for (const auto& entry : std::filesystem::directory_iterator(path_, code))
            result.push_back(entry.path().filename().string());
        std::sort(result.begin(), result.end());
        return result;
    }

private:
    std::string path_;
};

inline std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

inline void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

inline bool file_exists(const std::string& path) {
    return std::filesystem::exists(path);
}

/// The lines of a text, without their newlines.
inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

struct Child_outcome {
    int exit_code = -1;
    std::string err;  // what the child wrote to stderr
};

/// Runs body in a child process; its return value is the exit code. With unprivileged,
/// a root process first becomes user "nobody", so file modes hold for it.
inline Child_outcome run_in_child(const std::function<int()>& body, bool unprivileged = false) {
    Child_outcome outcome;
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return outcome;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe_fds[0]);
        ::dup2(pipe_fds[1], STDERR_FILENO);
        if (unprivileged && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(100);
        ::_exit(body());
    }
    ::close(pipe_fds[1]);
    char buffer[512];
    for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
        outcome.err.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) outcome.exit_code = WEXITSTATUS(status);
    return outcome;
}

}  // namespace test
