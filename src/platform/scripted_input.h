#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input.h"

namespace platform {

/// One line of an --input script: `FRAME KIND ARGS`.
struct Script_event {
    enum class Kind {
        touch_down,
        touch_move,
        touch_up,
        key_down,
        key_up,
        pad_down,
        pad_up,
        pad_stick,
        pause,
        resume,
        quit
    };
    int frame = 0;
    Kind kind = Kind::quit;
    int id = 0;
    /// Fractions of the screen from its top-left corner; for pad_stick the stick's
    /// position, each axis -1..1, y up.
    glm::vec2 point{0.0f};
    Key key = Key::unknown;
    Pad_button button = Pad_button::count;
};

/// A parsed --input script, replayed frame by frame.
class Scripted_input final {
public:
    /// Parses script text. On a bad line returns false with "NAME:LINE: reason" in error.
    bool parse(std::string_view text, std::string_view file_name, std::string& error);
    /// Reads and parses a file; an unreadable file, or anything but a regular file (a FIFO,
    /// a device, a folder), is an error too, found without blocking.
    bool load(const std::string& path, std::string& error);

    /// The events for this frame (frame 0 counts as frame 1), in script order.
    template <class F>
    void for_frame(int frame, F&& handle) {
        while (next_ < events_.size() && std::max(events_[next_].frame, 1) <= frame)
            handle(events_[next_++]);
    }
    const std::vector<Script_event>& events() const { return events_; }

private:
    std::vector<Script_event> events_;
    std::size_t next_ = 0;
};

}  // namespace platform
