#pragma once

#include <glm/vec2.hpp>

#include "platform/behaviour.h"

class Button_state;
class Sound_player;

namespace platform {
class Image;
class Transform;
struct Sprite;
}  // namespace platform

/// A pressable button with a pressed look: while down its image shows down_sprite and its
/// symbol sinks by symbol_offset and shows down_symbol_sprite. A normal button follows the
/// pointer; a toggle flips on every press. The press plays sound's source, the release its
/// second sound.
class Press_button final : public platform::Behaviour {
public:
    platform::Image* image = nullptr;
    /// The symbol's rect and image; either may be unset.
    platform::Transform* symbol = nullptr;
    platform::Image* symbol_image = nullptr;
    /// Pressed-look pictures; unset keeps the image's own picture while pressed.
    const platform::Sprite* down_sprite = nullptr;
    const platform::Sprite* down_symbol_sprite = nullptr;
    /// How far the symbol sinks when pressed, UI units.
    float symbol_offset = 150.0f;
    /// Toggles on press instead of following the pointer.
    bool toggle_mode = false;
    /// Press sound (its source, played plainly) and release sound (its second sound).
    Sound_player* sound = nullptr;
    /// Shows pressed; for a toggle, its state.
    bool is_down = false;
    /// The symbol's rest position (anchored), stored once.
    glm::vec2 start_pos{0.0f};
    bool start_pos_stored = false;
    /// The pointer state this button reads; when unset at awake, the one on this object.
    Button_state* button = nullptr;

    /// Finds its Button_state and stores the symbol's rest position.
    void awake() override;
    /// Follows the pointer (normal) or flips on press (toggle), with the two sounds.
    void update() override;

    /// Stores the symbol's anchored position as its rest position, the first time only.
    void store_start_pos();
    /// Shows the button pressed (down) or released, and sets is_down.
    void display(bool down);

private:
    void play_press() const;
    void play_release() const;
};
