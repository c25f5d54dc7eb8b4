/*
 * Turns a text script of timed input into a list of events sorted by frame, for replay while the
 * program runs. load reads a whole regular file into memory and hands it to parse, which cuts it
 * into lines, lines into words, and checks each word before storing an event. Parsing is all or
 * nothing: the first bad line empties the list and reports its place. A successful parse leaves
 * the list in the order for_frame relies on, since that method walks forward with next_ and never
 * looks back.
 */
#include "platform/scripted_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

struct Kind_info {
    std::string_view name;
    Script_event::Kind kind;
    const char* arguments;  // what follows the kind, for messages
};

// Adding a kind here is not enough: parse keeps its own argument counts and its own switch, and a
// kind missing from both is accepted only without arguments.
constexpr Kind_info kinds[] = {
    {"touch_down", Script_event::Kind::touch_down, "ID X Y"},
    {"touch_move", Script_event::Kind::touch_move, "ID X Y"},
    {"touch_up", Script_event::Kind::touch_up, "ID"},
    {"key_down", Script_event::Kind::key_down, "NAME"},
    {"key_up", Script_event::Kind::key_up, "NAME"},
    {"pad_down", Script_event::Kind::pad_down, "BUTTON"},
    {"pad_up", Script_event::Kind::pad_up, "BUTTON"},
    {"pad_stick", Script_event::Kind::pad_stick, "X Y"},
    {"pause", Script_event::Kind::pause, ""},
    {"resume", Script_event::Kind::resume, ""},
    {"quit", Script_event::Kind::quit, ""},
};

// The words are views into the caller's text, so they must not outlive it. Counting '\r' as a
// blank lets files with CRLF line ends parse: "5 quit\r" gives "5" and "quit".
std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        // Trailing blanks bring the loop here with start at the end of the line; without this test
        // they would add an empty word.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be used up: "12x" stops at the x and fails, as does a number too large for
// an int. A leading minus is accepted, so callers check the range themselves.
bool parse_int(std::string_view word, int& out) {
    auto result = std::from_chars(word.data(), word.data() + word.size(), out);
    return result.ec == std::errc() && result.ptr == word.data() + word.size();
}

bool parse_float(std::string_view word, float& out) {
    // strtof needs a terminating null, which a view into the middle of a line lacks.
    std::string copy(word);
    char* end = nullptr;
    out = std::strtof(copy.c_str(), &end);
    // strtof also accepts "nan" and "inf", and returns infinity for "1e50"; the isfinite test
    // rejects all three.
    return !copy.empty() && end == copy.c_str() + copy.size() && std::isfinite(out);
}

}  // namespace

bool Scripted_input::parse(std::string_view text, std::string_view file_name, std::string& error) {
    events_.clear();
    next_ = 0;
    int line_number = 0;
    std::size_t position = 0;
    // With <=, text that is empty or ends in a newline gets one last empty line, which is skipped.
    // Setting position to end + 1 then passes the size and ends the loop.
    while (position <= text.size()) {
        std::size_t end = text.find('\n', position);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(position, end - position);
        position = end + 1;
        ++line_number;
        // A '#' cuts the line wherever it stands, even inside a word: "5 quit#x" reads as "5
        // quit".
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const auto words = split_words(line);
        if (words.empty()) continue;

        // Always returns false, so a check can report and leave parse in one statement. Events
        // from earlier good lines are dropped too.
        auto fail = [&](const std::string& reason) {
            error = std::string(file_name) + ":" + std::to_string(line_number) + ": " + reason;
            events_.clear();
            return false;
        };
        Script_event e;
        if (!parse_int(words[0], e.frame) || e.frame < 0)
            return fail("expected a frame number (0 or more), got '" + std::string(words[0]) + "'");
        if (words.size() < 2) return fail("missing event kind after the frame number");
        const Kind_info* info = nullptr;
        for (const auto& k : kinds)
            if (k.name == words[1]) info = &k;
        if (!info) return fail("unknown event kind '" + std::string(words[1]) + "'");
        e.kind = info->kind;
        using K = Script_event::Kind;
        const std::size_t wanted = e.kind == K::touch_down || e.kind == K::touch_move ? 3
                                   : e.kind == K::pad_stick                           ? 2
                                   : e.kind == K::touch_up || e.kind == K::key_down ||
                                           e.kind == K::key_up || e.kind == K::pad_down ||
                                           e.kind == K::pad_up
                                       ? 1
                                       : 0;
        // The subtraction cannot wrap, as at least two words are known to exist. Passing this
        // check makes the fixed indexes below valid: touch_down wants 3, so words[4] is there.
        if (words.size() - 2 != wanted)
            return fail(std::string(info->name) + " takes " +
                        (wanted ? info->arguments : "no arguments"));
        switch (e.kind) {
            case Script_event::Kind::touch_down:
            case Script_event::Kind::touch_move:
                if (!parse_float(words[3], e.point.x) || !parse_float(words[4], e.point.y))
                    return fail("X and Y must be numbers (fractions of the screen)");
                if (e.point.x < 0.0f || e.point.x > 1.0f || e.point.y < 0.0f || e.point.y > 1.0f)
                    return fail("X and Y must lie between 0 and 1");
                // The ID is words[2] for all three touch kinds, so the check is shared.
                [[fallthrough]];
            case Script_event::Kind::touch_up:
                if (!parse_int(words[2], e.id) || e.id < 0)
                    return fail("touch ID must be a whole number (0 or more), got '" +
                                std::string(words[2]) + "'");
                break;
            case Script_event::Kind::key_down:
            case Script_event::Kind::key_up:
                e.key = key_from_name(words[2]);
                if (e.key == Key::unknown)
                    return fail("unknown key '" + std::string(words[2]) + "'");
                break;
            case Script_event::Kind::pad_down:
            case Script_event::Kind::pad_up:
                e.button = pad_button_from_name(words[2]);
                if (e.button == Pad_button::count)
                    return fail("unknown pad button '" + std::string(words[2]) + "'");
                break;
            case Script_event::Kind::pad_stick:
                if (!parse_float(words[2], e.point.x) || !parse_float(words[3], e.point.y))
                    return fail("X and Y must be numbers (the stick's position)");
                if (std::abs(e.point.x) > 1.0f || std::abs(e.point.y) > 1.0f)
                    return fail("X and Y must lie between -1 and 1");
                break;
            default:
                break;
        }
        events_.push_back(e);
    }
    // Events may be written out of order; replay them by frame, keeping the order within one.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const Script_event& a, const Script_event& b) {
                         // Frames 0 and 1 compare equal, matching for_frame, so an event for frame
                         // 1 written before one for frame 0 stays first.
                         return std::max(a.frame, 1) < std::max(b.frame, 1);
                     });
    return true;
}

// A failure before parse is reached leaves any events loaded earlier in place.
bool Scripted_input::load(const std::string& path, std::string& error) {
    // Checked before anything is read, and opened without blocking: a FIFO or a device
    // named here would otherwise wait for a writer, or never end.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read input script " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    // Testing the open descriptor rather than the path means the file checked is the one read. A
    // folder opens fine for reading and is turned away here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "cannot read input script " + path + ": not a regular file";
        ::close(fd);
        return false;
    }
    std::string text;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal may interrupt a read before any data arrives; that is no error, so the read is
        // tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // The message is built before close, which may overwrite errno.
            error = "cannot read input script " + path + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return parse(text, path, error);
}

}  // namespace platform
