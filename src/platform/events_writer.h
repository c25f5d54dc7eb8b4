#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

/// Writes the --events file: one JSON object a line, {"frame":N,"event":"...",...}, in
/// frame order. Buffered; nothing machine- or time-dependent goes in.
class Events_writer final {
public:
    /// One line being written; the line ends when this goes out of scope.
    class Line final {
    public:
        Line(Events_writer* writer, std::string_view event);
        Line(const Line&) = delete;
        Line& operator=(const Line&) = delete;
        ~Line();
        Line& field(std::string_view key, std::int64_t value);
        Line& field(std::string_view key, int value) {
            return field(key, static_cast<std::int64_t>(value));
        }
        Line& field(std::string_view key, std::string_view value);
        Line& field(std::string_view key, const char* value) {
            return field(key, std::string_view(value));
        }

    private:
        Events_writer* writer_;
    };

    Events_writer() = default;
    Events_writer(const Events_writer&) = delete;
    Events_writer& operator=(const Events_writer&) = delete;
    ~Events_writer();

    /// Creates or truncates the file. False with a one-line reason when it cannot.
    bool open(const std::string& path, std::string& error);
    bool is_open() const { return file_ != nullptr; }
    /// Starts a line for the current frame (Time::frame_count); a no-op when not open.
    Line write(std::string_view event) { return Line(file_ || keep_copy ? this : nullptr, event); }
    void flush();
    void close();
    /// Everything written so far, also when no file is open (tests).
    bool keep_copy = false;
    const std::string& copy() const { return copy_; }

    /// The writer that game code reports to (the app's, or none).
    static Events_writer* current;

private:
    void append_string(std::string_view text);
    void append(std::string_view text);
    void end_line();

    std::FILE* file_ = nullptr;
    std::string path_;
    std::string buffer_;
    std::string copy_;
};

/// Starts an events line on the current writer; does nothing when there is none.
Events_writer::Line event(std::string_view name);

}  // namespace platform
