/*
 * Turns the command line into Options and builds the help text. parse_options walks argv once from
 * left to right, and options that take a value pull it through small helpers that move the index
 * on. The first bad argument ends the walk with a message in error, while options stored before it
 * keep their new values. A repeated option overwrites the earlier value, except --screenshot,
 * which adds to a list.
 */
#include "platform/options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

// Strict on purpose of the end check: "12" passes, while "12x", " 12" and "+12" fail, since
// from_chars skips no spaces and takes no plus sign. A number too large for long long comes back
// as an error code.
bool to_int(std::string_view text, long long& out) {
    auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && !text.empty();
}

// strtof stops at the first character it cannot use, so "16.5ms" ends early and fails the length
// check. It also reads "inf" and "nan", which isfinite refuses.
bool to_float(const std::string& text, float& out) {
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(out);
}

}  // namespace

const char* usage_text() {
    return "usage: spookball [options]\n"
           "  --headless              run without a window or sound, at a fixed frame time\n"
           "  --frames N              quit after N frames, as a player quitting would\n"
           "  --frame-ms MS           frame time of a headless run in ms (default 16.667)\n"
           "  --seed N                seed of the random generator (default: the clock)\n"
           "  --data-dir DIR          where records are kept (default: the user's data dir)\n"
           "  --scene NAME            start in this scene\n"
           "  --difficulty 0|1|2      difficulty of a match started with --scene game\n"
           "  --tutorial              make that match the guided one\n"
           "  --input FILE            replay input: lines of FRAME KIND ARGS (see README)\n"
           "  --autoplay              a built-in player steers the figure\n"
           "  --events FILE           write game events as JSON lines\n"
           "  --screenshot FRAME:FILE.png\n"
           "                          save what that frame shows (repeatable)\n"
           "  --window WxH            window size in pixels (default 540x960)\n"
           "  --fullscreen            start fullscreen\n"
           "  --keyboard              start with the keys in use (any control takes over)\n"
           "  --no-ads                no video ads\n"
           "  --version               print the version and exit\n"
           "  --help                  print this help and exit\n";
}

std::string help_text(const std::vector<std::string>& scene_names) {
    std::string text = usage_text();
    if (scene_names.empty()) return text;
    text += "scenes for --scene:\n ";
    // Counts the characters on the current line, starting with the one space written after the
    // line break.
    std::size_t column = 1;
    for (std::size_t i = 0; i < scene_names.size(); ++i) {
        const std::string item = scene_names[i] + (i + 1 < scene_names.size() ? "," : "");
        // The extra 1 is the space before the item. At column 74 a five-character item ends at 80
        // and stays; at column 75 it would reach 81 and wraps.
        if (column + 1 + item.size() > 80) {
            text += "\n ";
            column = 1;
        }
        text += " " + item;
        column += 1 + item.size();
    }
    return text + "\n";
}

bool parse_options(int argc, const char* const* argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Captures i by reference, so taking a value also steps over it and the loop does not read
        // it as an option. The text is taken as it stands, even when it starts with dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = "option " + arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // Both bounds are allowed values. A missing value and a bad number each fill error, so a
        // caller only has to return false.
        auto int_value = [&](long long low, long long high, long long& out) {
            std::string text;
            if (!value(text)) return false;
            if (!to_int(text, out) || out < low || out > high) {
                error = "option " + arg + " needs a whole number from " + std::to_string(low) +
                        " to " + std::to_string(high) + ", got '" + text + "'";
                return false;
            }
            return true;
        };
        long long number = 0;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--frames") {
            // The upper bound fits in an int, so the cast below loses nothing.
            if (!int_value(0, 100000000, number)) return false;
            o.frames = static_cast<int>(number);
        } else if (arg == "--frame-ms") {
            std::string text;
            if (!value(text)) return false;
            // The number is written straight into o.frame_ms, so a refused value may already have
            // replaced the default when false is returned.
            if (!to_float(text, o.frame_ms) || o.frame_ms <= 0.0f || o.frame_ms > 10000.0f) {
                error =
                    "option --frame-ms needs a number of milliseconds above 0, got '" + text + "'";
                return false;
            }
        } else if (arg == "--seed") {
            if (!int_value(0, 4294967295LL, number)) return false;
            o.seed = static_cast<unsigned>(number);
            // Kept apart from the value because 0 is a valid seed and also the default.
            o.has_seed = true;
        } else if (arg == "--data-dir") {
            if (!value(o.data_dir)) return false;
            if (o.data_dir.empty()) {
                error = "option --data-dir needs a folder";
                return false;
            }
        } else if (arg == "--scene") {
            if (!value(o.scene)) return false;
            if (o.scene.empty()) {
                error = "option --scene needs a scene name";
                return false;
            }
        } else if (arg == "--difficulty") {
            if (!int_value(0, 2, number)) return false;
            o.difficulty = static_cast<int>(number);
        } else if (arg == "--tutorial") {
            o.tutorial = true;
        } else if (arg == "--input") {
            if (!value(o.input_file)) return false;
            if (o.input_file.empty()) {
                error = "option --input needs a file";
                return false;
            }
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg == "--events") {
            if (!value(o.events_file)) return false;
            if (o.events_file.empty()) {
                error = "option --events needs a file";
                return false;
            }
        } else if (arg == "--screenshot") {
            std::string text;
            if (!value(text)) return false;
            // Splits at the first colon, so the file name may hold more: "12:a:b.png" gives frame
            // 12 and file "a:b.png".
            const auto colon = text.find(':');
            long long frame = 0;
            const std::string file = colon == std::string::npos ? "" : text.substr(colon + 1);
            // The order matters: the colon is tested before the text is cut at it, and the size
            // before the last four characters are taken. Five characters means at least one before
            // ".png", which must be lower case.
            if (colon == std::string::npos ||
                !to_int(std::string_view(text).substr(0, colon), frame) || frame < 1 ||
                frame > 100000000 || file.size() < 5 || file.substr(file.size() - 4) != ".png") {
                error = "option --screenshot needs FRAME:FILE.png with a frame from 1, got '" +
                        text + "'";
                return false;
            }
            o.screenshots.push_back({static_cast<int>(frame), file});
        } else if (arg == "--window") {
            std::string text;
            if (!value(text)) return false;
            const auto x = text.find('x');
            long long w = 0, h = 0;
            // A missing x is tested first, because npos + 1 would wrap round to 0. "1280x720"
            // splits into 1280 and 720; a second x would land in the height and fail to_int.
            if (x == std::string::npos || !to_int(std::string_view(text).substr(0, x), w) ||
                !to_int(std::string_view(text).substr(x + 1), h) || w < 64 || h < 64 || w > 16384 ||
                h > 16384) {
                error = "option --window needs WIDTHxHEIGHT in pixels (64 to 16384), got '" + text +
                        "'";
                return false;
            }
            o.window_width = static_cast<int>(w);
            o.window_height = static_cast<int>(h);
            // Asking for 540x960 leaves the same numbers as the defaults, so the request needs its
            // own flag.
            o.window_size_given = true;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--keyboard") {
            o.keyboard = true;
        } else if (arg == "--no-ads") {
            o.no_ads = true;
        } else if (arg == "--version") {
            // Only sets a flag and parsing goes on, so a bad argument further along still fails
            // the whole command line.
            o.show_version = true;
        } else if (arg == "--help" || arg == "-h") {
            o.show_help = true;
        } else {
            error = "unknown option '" + arg + "' (see --help)";
            return false;
        }
    }
    return true;
}

}  // namespace platform
