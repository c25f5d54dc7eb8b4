/*
 * Builds each JSON line straight into one shared buffer and hands that buffer on in large pieces.
 * A Line's constructor opens the object with the frame number and event name, its field calls
 * append pairs, and its destructor closes the object, which may trigger a flush. As every Line
 * writes to the same buffer_, one must end before the next begins, or their text would mix.
 */
#include "platform/events_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/time.h"

namespace platform {

Events_writer* Events_writer::current = nullptr;

namespace {
constexpr std::size_t flush_threshold = 1 << 16;
}

// Leaves the object open for more fields. At frame 12, event("goal").field("side", 1) ends up as
// {"frame":12,"event":"goal","side":1}.
Events_writer::Line::Line(Events_writer* writer, std::string_view event) : writer_(writer) {
    if (!writer_) return;
    char number[32];
    std::snprintf(number, sizeof number, "%d", Time::frame_count);
    writer_->append("{\"frame\":");
    writer_->append(number);
    writer_->append(",\"event\":");
    writer_->append_string(event);
}

Events_writer::Line::~Line() {
    if (writer_) writer_->end_line();
}

Events_writer::Line& Events_writer::Line::field(std::string_view key, std::int64_t value) {
    if (!writer_) return *this;
    char number[32];
    std::snprintf(number, sizeof number, "%lld", static_cast<long long>(value));
    writer_->append(",");
    writer_->append_string(key);
    writer_->append(":");
    writer_->append(number);
    return *this;
}

Events_writer::Line& Events_writer::Line::field(std::string_view key, std::string_view value) {
    if (!writer_) return *this;
    writer_->append(",");
    writer_->append_string(key);
    writer_->append(":");
    writer_->append_string(value);
    return *this;
}

Events_writer::~Events_writer() {
    close();
    if (current == this) current = nullptr;
}

bool Events_writer::open(const std::string& path, std::string& error) {
    close();
    // Without blocking: a FIFO nobody reads fails here instead of stopping the start-up.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
    // Non-blocking mode was wanted only for the open; it is taken off again so that later writes
    // wait for a slow reader.
    if (fd >= 0) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        file_ = ::fdopen(fd, "wb");
        if (!file_) {
            // close() may overwrite errno, and the message below must report why fdopen failed.
            const int reason = errno;
            ::close(fd);
            errno = reason;
        }
    }
    if (!file_) {
        error = "cannot write events file " + path + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    // A line starts with less than 65536 bytes pending, so one of up to 64 KiB fits without the
    // buffer growing.
    buffer_.reserve(flush_threshold * 2);
    return true;
}

void Events_writer::append(std::string_view text) {
    buffer_.append(text);
}

void Events_writer::append_string(std::string_view text) {
    buffer_.push_back('"');
    for (char c : text) {
        switch (c) {
            case '"':
                buffer_.append("\\\"");
                break;
            case '\\':
                buffer_.append("\\\\");
                break;
            case '\n':
                buffer_.append("\\n");
                break;
            case '\r':
                buffer_.append("\\r");
                break;
            case '\t':
                buffer_.append("\\t");
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    buffer_.append(escaped);
                } else {
                    buffer_.push_back(c);
                }
        }
    }
    buffer_.push_back('"');
}

void Events_writer::end_line() {
    buffer_.append("}\n");
    // Checked only between lines, so a flush from here always ends on a whole line.
    if (buffer_.size() >= flush_threshold) flush();
}

void Events_writer::flush() {
    // The copy grows only here, so lines still in the buffer are not in it yet.
    if (keep_copy) copy_.append(buffer_);
    if (file_ && !buffer_.empty()) {
        if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
            std::fprintf(stderr, "spookball: writing %s failed: %s\n", path_.c_str(),
                         std::strerror(errno));
        std::fflush(file_);
    }
    // Emptied with no file open too, so the buffer does not pile up.
    buffer_.clear();
}

void Events_writer::close() {
    flush();
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

// The Line is built in place in the caller, so it ends once, after any chained fields. With a null
// writer those calls do nothing, and callers need no check.
Events_writer::Line event(std::string_view name) {
    Events_writer* writer = Events_writer::current;
    if (writer && !writer->is_open() && !writer->keep_copy) writer = nullptr;
    return writer ? writer->write(name) : Events_writer::Line(nullptr, name);
}

}  // namespace platform
