#pragma once

#include <string>
#include <vector>

namespace platform {

/// A frame to photograph and the PNG file to write it to.
struct Screenshot_request {
    int frame = 0;
    std::string file;
};

/// The parsed command line (see README and --help).
struct Options {
    bool headless = false;
    int frames = -1;  // -1: run until quit
    float frame_ms = 1000.0f / 60.0f;
    bool has_seed = false;
    unsigned seed = 0;
    std::string data_dir;
    std::string scene;
    int difficulty = -1;
    bool tutorial = false;
    std::string input_file;
    bool autoplay = false;
    std::string events_file;
    std::vector<Screenshot_request> screenshots;
    int window_width = 540;
    int window_height = 960;
    bool window_size_given = false;  // --window: the size asked for, not the one kept
    bool fullscreen = false;
    bool keyboard = false;
    bool no_ads = false;
    bool show_version = false;
    bool show_help = false;
};

/// Parses argv. On bad input returns false with a one-line message in error.
bool parse_options(int argc, const char* const* argv, Options& options, std::string& error);

/// The options part of the --help text.
const char* usage_text();
/// The --help text: the options, then the scenes --scene can start, wrapped to 80 columns.
std::string help_text(const std::vector<std::string>& scene_names);

}  // namespace platform
