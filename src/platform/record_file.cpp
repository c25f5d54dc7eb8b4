#include "platform/record_file.h"

#include "platform/storage_sync.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace platform {

namespace {

// Anything bigger is not a records file; reading stops there, and no save writes more.
constexpr std::size_t max_file_bytes = 4u << 20;
// The most of a damaged file's valid part that is kept.
constexpr std::size_t recovery_bytes = max_file_bytes / 2;
// Copies of damaged files moved aside that are kept, per file: the newest.
constexpr int kept_damaged_copies = 3;

// Ends the one line that says a file could not be read.
constexpr const char* not_saving_note =
    "; not saving this run, so that no file it could not read is replaced (the records stay "
    "in memory)";

std::uint32_t fnv1a(std::string_view bytes) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

std::string errno_text(int code) {
    return std::strerror(code);
}

bool parse_int(std::string_view text, std::int64_t& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

bool parse_hex32(std::string_view text, std::uint32_t& value) {
    if (text.size() != 8) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, 16);
    return ec == std::errc() && ptr == end;
}

std::string file_name_of(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// Some file systems cannot sync a folder; that is no failure of ours.
bool sync_folder(const std::string& folder, std::string& error) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "opening folder " + folder + ": " + errno_text(errno);
        return false;
    }
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
    if (!ok) error = "syncing folder " + folder + ": " + errno_text(errno);
    ::close(fd);
    return ok;
}

// Opens a file for reading without ever blocking (a FIFO in its place would wait for a
// writer forever). -1 with failure empty when there is no file, else with the reason.
int open_regular(const std::string& path, std::string& failure) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) failure = errno_text(errno);
        return -1;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        failure = errno_text(errno);
    } else if (!S_ISREG(info.st_mode)) {
        failure = S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file";
    } else {
        return fd;
    }
    ::close(fd);
    return -1;
}

}  // namespace

struct Record_file::Parsed {
    enum class State { missing, valid, damaged, unreadable };
    State state = State::missing;
    // Every record when valid; the valid records before the first bad line otherwise.
    Records records;
    // The file's bytes, kept when valid.
    std::string bytes;
    std::string reason;
    // Where the last valid record line ends.
    std::size_t valid_end = 0;
};

Record_file::Record_file(std::string folder, std::string file_name, std::string kind,
                         std::int64_t min_value, std::int64_t max_value)
    : folder_(std::move(folder)),
      kind_(std::move(kind)),
      min_value_(min_value),
      max_value_(max_value) {
    if (!folder_.empty()) {
        path_ = (std::filesystem::path(folder_) / file_name).string();
        backup_path_ = path_ + ".bak";
        temporary_path_ = path_ + ".tmp";
        backup_temporary_path_ = backup_path_ + ".tmp";
        // Room for a game's records and more, so that the text of a save rarely grows.
        pending_.reserve(4096);
    }
}

bool Record_file::is_valid_key(std::string_view key) {
    if (key.empty() || key.size() > max_key_length) return false;
    for (char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::string Record_file::serialise(const Records& records) const {
    std::string text;
    serialise_into(records, text);
    return text;
}

void Record_file::serialise_into(const Records& records, std::string& text) const {
    char number[32];
    auto append_number = [&](auto value) {
        const auto result = std::to_chars(number, number + sizeof number, value);
        text.append(number, result.ptr);
    };
    text.clear();
    text += '#';
    text += kind_;
    text += ' ';
    append_number(format_version);
    text += '\n';
    for (const auto& [key, value] : records) {
        text += key;
        text += ' ';
        append_number(value);
        text += '\n';
    }
    char end[64];
    std::snprintf(end, sizeof end, "#end %zu %08x\n", records.size(), fnv1a(text));
    text += end;
}

Record_file::Parsed Record_file::read(const std::string& path) const {
    Parsed parsed;
    std::string failure;
    const int fd = open_regular(path, failure);
    if (fd < 0) {
        if (!failure.empty()) {
            parsed.state = Parsed::State::unreadable;
            parsed.reason = failure;
        }
        return parsed;
    }
    std::string bytes;
    char buffer[8192];
    bool too_big = false;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            parsed.state = Parsed::State::unreadable;
            parsed.reason = errno_text(errno);
            ::close(fd);
            return parsed;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (bytes.size() > max_file_bytes) {
            too_big = true;
            break;
        }
    }
    ::close(fd);

    parsed = parse(bytes, too_big);
    if (parsed.state == Parsed::State::damaged && parsed.valid_end > recovery_bytes) {
        // What is recovered is written back: keep only the records that fit well within the
        // limit, so that file loads again with room for more.
        const std::size_t cut = std::string_view(bytes).rfind('\n', recovery_bytes - 1) + 1;
        parsed.records = parse(std::string_view(bytes).substr(0, cut), false).records;
    }
    return parsed;
}

Record_file::Parsed Record_file::parse(std::string_view text, bool too_big) const {
    Parsed parsed;
    parsed.state = Parsed::State::damaged;
    std::size_t pos = 0;
    int line_number = 0;
    auto next_line = [&](std::string_view& line) {
        const std::size_t newline = text.find('\n', pos);
        if (newline == std::string_view::npos) return false;
        line = text.substr(pos, newline - pos);
        pos = newline + 1;
        ++line_number;
        return true;
    };

    std::string_view line;
    if (!next_line(line)) {
        parsed.reason = text.empty() ? "empty" : "no first line";
        return parsed;
    }
    const std::string header = "#" + kind_ + " " + std::to_string(format_version);
    if (line != header) {
        parsed.reason = line.starts_with("#" + kind_ + " ") ? "unknown format version"
                                                            : "not a " + kind_ + " file";
        return parsed;
    }
    for (;;) {
        const std::size_t line_start = pos;
        if (!next_line(line)) {
            parsed.reason = too_big ? "too large" : "truncated";
            return parsed;
        }
        if (line.starts_with("#end ")) {
            const std::string_view fields = line.substr(5);
            const std::size_t space = fields.find(' ');
            std::int64_t count = 0;
            std::uint32_t checksum = 0;
            if (space == std::string_view::npos || !parse_int(fields.substr(0, space), count) ||
                !parse_hex32(fields.substr(space + 1), checksum)) {
                parsed.reason = "bad end line";
            } else if (count != static_cast<std::int64_t>(parsed.records.size())) {
                parsed.reason = "end line counts " + std::to_string(count) + " records, found " +
                                std::to_string(parsed.records.size());
            } else if (checksum != fnv1a(text.substr(0, line_start))) {
                parsed.reason = "checksum mismatch";
            } else if (pos != text.size()) {
                parsed.reason = "data after the end line";
            } else {
                parsed.state = Parsed::State::valid;
                parsed.bytes = std::string(text);
            }
            return parsed;
        }
        const std::size_t space = line.find(' ');
        std::int64_t value = 0;
        const bool ok = space != std::string_view::npos && is_valid_key(line.substr(0, space)) &&
                        parse_int(line.substr(space + 1), value) && value >= min_value_ &&
                        value <= max_value_ &&
                        parsed.records.emplace(std::string(line.substr(0, space)), value).second;
        if (!ok) {
            parsed.reason = "bad line " + std::to_string(line_number);
            return parsed;
        }
        parsed.valid_end = pos;
    }
}

void Record_file::report(const std::string& line) {
    std::fprintf(stderr, "spookball: %s\n", line.c_str());
    std::fflush(stderr);
}

void Record_file::remove_stale_temporaries() {
    ::unlink(temporary_path_.c_str());
    ::unlink(backup_temporary_path_.c_str());
}

bool Record_file::move_aside(const std::string& path, std::string& moved_to) {
    // Each copy takes the number after the highest one there, so the numbers tell the
    // newest; link() never replaces an existing name, so no earlier copy is overwritten.
    std::vector<long> numbers = damaged_copies(path);
    const long first = numbers.empty() ? 1 : numbers.back() + 1;
    bool moved = false;
    long n = first;
    for (; n < first + 100; ++n) {
        moved_to = path + ".damaged-" + std::to_string(n);
        if (::link(path.c_str(), moved_to.c_str()) == 0) {
            if (::unlink(path.c_str()) != 0) {
                const std::string copy = moved_to;
                moved_to = errno_text(errno);
                ::unlink(copy.c_str());
                return false;
            }
            moved = true;
            break;
        }
        if (errno == EEXIST) continue;
        if (errno == EPERM || errno == ENOTSUP || errno == ENOSYS) {
            // No hard links here: claim a free name, then rename onto it.
            struct stat info;
            if (::lstat(moved_to.c_str(), &info) == 0) continue;
            if (::rename(path.c_str(), moved_to.c_str()) == 0) {
                moved = true;
                break;
            }
        }
        moved_to = errno_text(errno);
        return false;
    }
    if (!moved) {
        moved_to = "no free name for a copy";
        return false;
    }
    numbers.push_back(n);
    // Only the newest few are kept, so damage on every start cannot fill the disk.
    for (std::size_t i = 0; i + kept_damaged_copies < numbers.size(); ++i)
        ::unlink((path + ".damaged-" + std::to_string(numbers[i])).c_str());
    std::string ignored;
    sync_folder(folder_, ignored);
    return true;
}

std::vector<long> Record_file::damaged_copies(const std::string& path) const {
    const std::string prefix = file_name_of(path) + ".damaged-";
    std::vector<long> numbers;
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, code)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix)) continue;
        const std::string_view digits = std::string_view(name).substr(prefix.size());
        long number = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (error == std::errc() && end == digits.data() + digits.size() && number > 0)
            numbers.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

Record_file::Records Record_file::load() {
    have_file_ = false;
    on_disk_.clear();
    damaged_in_place_ = false;
    saves_blocked_ = false;
    recovered_ = false;
    if (!on_disk()) return {};
    remove_stale_temporaries();

    Parsed main = read(path_);
    if (main.state == Parsed::State::valid) {
        have_file_ = true;
        on_disk_ = std::move(main.bytes);
        // The backup is read only when the file fails, but every save replaces it: one that
        // is there and cannot be read must stay as it is.
        std::string failure;
        const int fd = open_regular(backup_path_, failure);
        if (fd >= 0) ::close(fd);
        if (!failure.empty()) {
            saves_blocked_ = true;
            report("cannot read " + backup_path_ + " (" + failure + ")" + not_saving_note);
        }
        return std::move(main.records);
    }
    Parsed backup = read(backup_path_);
    if (main.state == Parsed::State::missing && backup.state == Parsed::State::missing) return {};
    // A file that could not be read may hold the newest records and read again later: leave
    // the disk exactly as it is and keep this run's records in memory.
    saves_blocked_ =
        main.state == Parsed::State::unreadable || backup.state == Parsed::State::unreadable;

    std::string line;
    switch (main.state) {
        case Parsed::State::missing:
            line = path_ + " is missing";
            break;
        case Parsed::State::unreadable:
            line = "cannot read " + path_ + " (" + main.reason + ")";
            break;
        default: {
            line = path_ + " is damaged (" + main.reason + ")";
            if (saves_blocked_) break;
            std::string moved_to;
            if (move_aside(path_, moved_to)) {
                line += ", moved to " + file_name_of(moved_to);
            } else {
                damaged_in_place_ = true;
                line += ", cannot move it aside (" + moved_to + ")";
            }
        }
    }
    Records kept;
    if (backup.state == Parsed::State::valid) {
        line += "; read " + std::to_string(backup.records.size()) + " records from " +
                file_name_of(backup_path_);
        kept = std::move(backup.records);
    } else {
        // Neither file is whole: keep the larger valid part.
        const bool use_backup = backup.records.size() > main.records.size();
        switch (backup.state) {
            case Parsed::State::missing:
                line += "; no backup";
                break;
            case Parsed::State::unreadable:
                line += "; cannot read the backup (" + backup.reason + ")";
                break;
            default: {
                line += "; the backup is damaged too (" + backup.reason + ")";
                if (saves_blocked_) break;
                std::string moved_to;
                if (move_aside(backup_path_, moved_to))
                    line += ", moved to " + file_name_of(moved_to);
            }
        }
        kept = std::move(use_backup ? backup.records : main.records);
        recovered_ = true;
        line += "; kept " + std::to_string(kept.size()) + " valid records";
        if (!kept.empty()) line += use_backup ? " of the backup" : " of the file";
    }
    if (saves_blocked_) {
        report(line + not_saving_note);
        return kept;
    }
    report(line);
    // Write what was recovered back at once, so a crash before the game's next save cannot
    // lose it. A failure here is reported by that save.
    std::string bytes = serialise(kept);
    std::string error;
    if (!damaged_in_place_ && write_atomically(path_, temporary_path_, bytes, error)) {
        have_file_ = true;
        on_disk_ = std::move(bytes);
    }
    return kept;
}

bool Record_file::write_atomically(const std::string& target, const std::string& temporary,
                                   const std::string& bytes, std::string& error) {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "creating " + file_name_of(temporary) + ": " + errno_text(errno);
        return false;
    }
    ++files_written_;
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    bool ok = true;
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "writing " + file_name_of(temporary) + ": " +
                    (n < 0 ? errno_text(errno) : std::string("nothing written"));
            ok = false;
            break;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) {
        error = "flushing " + file_name_of(temporary) + ": " + errno_text(errno);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = "closing " + file_name_of(temporary) + ": " + errno_text(errno);
        ok = false;
    }
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
        error = "renaming " + file_name_of(temporary) + ": " + errno_text(errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The new file is in place; a failed folder sync only leaves its durability in doubt.
    sync_folder(folder_, error);
    return true;
}

void Record_file::report_write_failure(const std::string& line) {
    if (write_failure_reported_) return;
    write_failure_reported_ = true;
    report(line);
}

bool Record_file::save(const Records& records) {
    if (!on_disk()) return true;
    serialise_into(records, pending_);
    const std::string& bytes = pending_;
    if (have_file_ && bytes == on_disk_) return true;
    if (saves_blocked_) return false;  // said once, at load
    if (bytes.size() > max_file_bytes) {
        // A load would take such a file for a damaged one.
        report_write_failure("cannot save " + path_ + " (the records take " +
                             std::to_string(bytes.size()) + " bytes, more than the " +
                             std::to_string(max_file_bytes) +
                             " a records file may hold); the last good save is kept");
        return false;
    }
    struct stat info;
    if (!have_file_ && records.empty() && ::lstat(path_.c_str(), &info) != 0 && errno == ENOENT &&
        ::lstat(backup_path_.c_str(), &info) != 0 && errno == ENOENT)
        return true;  // no files and no records: already what a load would read
    remove_stale_temporaries();

    if (damaged_in_place_) {
        std::string moved_to;
        if (!move_aside(path_, moved_to)) {
            report_write_failure("cannot save " + path_ +
                                 " (cannot move the damaged file aside: " + moved_to + ")");
            return false;
        }
        damaged_in_place_ = false;
    }
    std::string backup_error;
    // The file about to be replaced becomes the backup: it is the last good save.
    if (have_file_) write_atomically(backup_path_, backup_temporary_path_, on_disk_, backup_error);
    std::string error;
    if (!write_atomically(path_, temporary_path_, bytes, error)) {
        report_write_failure("cannot save " + path_ + " (" +
                             (backup_error.empty() ? error : backup_error) +
                             "); the last good save is kept");
        return false;
    }
    have_file_ = true;
    on_disk_.swap(pending_);
    // The next save writes into what was on disk before: give it the room this one had.
    pending_.reserve(on_disk_.capacity());
    records_saved();
    if (!backup_error.empty() || !error.empty()) {
        // The records are in place; only the backup or a folder sync failed.
        report_write_failure("saved " + path_ + " but " +
                             (backup_error.empty() ? error : backup_error));
        return true;
    }
    write_failure_reported_ = false;
    return true;
}

}  // namespace platform
