#pragma once

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/behaviour.h"

class Button_state;

namespace platform {
class Game_object;
class Image;
class Text;
class Transform;
}  // namespace platform

/// One difficulty button of the main menu (data only; the menu reads and sets it). Its
/// index in Menu::difficulties is the difficulty: 0 easy, 1 normal, 2 hard.
class Difficulty_button final : public platform::Behaviour {
public:
    /// The pointer state of the button.
    Button_state* button = nullptr;
    /// Shown when the button is pressed while locked.
    platform::Game_object* tooltip = nullptr;
    /// The tooltip's text, and what it says by the highest difficulty open so far
    /// (Records::unlock as index): how to unlock this one from there.
    platform::Text* tooltip_text = nullptr;
    std::vector<std::string> unlock_tips;
    /// The difficulty's name, and its colour on the raised face and on the locked (gray)
    /// one, each chosen to read on its face.
    platform::Text* label = nullptr;
    glm::vec4 label_color{1.0f};
    glm::vec4 locked_label_color{1.0f};
    /// The pressed look, shown while this difficulty is selected.
    platform::Game_object* down = nullptr;
    /// The raised look and the symbol on it, shown while not selected; tinted gray while
    /// locked.
    platform::Image* up = nullptr;
    platform::Image* up_symbol = nullptr;
    /// The lock, shown while the difficulty is locked.
    platform::Game_object* lock_mark = nullptr;
    /// The marker of a newly unlocked difficulty.
    platform::Game_object* unlock = nullptr;
    /// The rect behind the label: where the menu's highlight goes when this is selected.
    platform::Transform* text_background = nullptr;
};
