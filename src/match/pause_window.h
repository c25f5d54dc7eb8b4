#pragma once

#include <array>
#include <string_view>

#include "core/animation_sequence_component.h"

class Button_window;
class Fader;
class Sound_player;

namespace platform {
class Text;
}

/// The pause window: its panel with the resume button, and the 3-2-1 countdown that runs
/// (unscaled) once resume is clicked. The match controller starts the countdown and ends
/// the pause when it finishes. Sequence segments: the wait before "3", the three numbers,
/// the fade back.
class Pause_window final : public Animation_sequence_component {
public:
    /// The countdown label.
    platform::Text* countdown = nullptr;
    /// The panel, its resume button and its slide.
    Button_window* window = nullptr;
    /// The ticking sound of the countdown.
    Sound_player* clock = nullptr;
    /// Fades the background back in at the end of the countdown.
    Fader* fader = nullptr;
    std::array<std::string_view, 3> numbers{"3", "2", "1"};

    /// Checks that the builder gave every part above.
    void start() override;

    /// Unscaled, not started by enabling.
    Pause_window();
    /// Attaches the countdown's callbacks.
    void awake() override;

private:
    void show_number(int index);
};
