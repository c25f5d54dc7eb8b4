#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

class Sound_player;
class Press_button;
class Slide_in;

namespace platform {
class Audio_source;
class Game_object;
class Image;
class Scene;
class Sprite;
class Text;
}  // namespace platform

/// Colours the game's screens share (ART.md's palette).
namespace ui_colors {
inline constexpr glm::vec4 night{0x1d / 255.0f, 0x1b / 255.0f, 0x2e / 255.0f, 1.0f};
inline constexpr glm::vec4 cream{0xe9 / 255.0f, 0xdc / 255.0f, 0xc9 / 255.0f, 1.0f};
inline constexpr glm::vec4 gold{1.0f, 0xc3 / 255.0f, 0.0f, 1.0f};
inline constexpr glm::vec4 white{0xfe / 255.0f, 0xfe / 255.0f, 0xfe / 255.0f, 1.0f};
}  // namespace ui_colors

/// Makes the UI elements of the game's screens: rects placed by their centre relative to
/// their parent's centre. Positions and sizes are given in layout units, which are the
/// canvas's reference units times scale (a screen laid out for a 540-wide phone uses
/// Global_settings::reference_width / 540).
class Ui_builder {
public:
    /// Builds into scene; layout units are scale reference units.
    explicit Ui_builder(platform::Scene& scene, float scale = 1.0f) : scale(scale), scene_(scene) {}

    /// Reference units per layout unit.
    float scale;
    /// When set, every label made is added here (for checks that texts fit their rects).
    std::vector<platform::Text*>* labels = nullptr;
    /// Played by the buttons made on press and release.
    Sound_player* button_sound = nullptr;
    /// Where a button's icon or caption rests above the face's centre, and how far it sinks
    /// while pressed, in layout units.
    float symbol_rest = 26.0f;
    float symbol_sink = 47.0f;

    /// The atlas's picture of that name; reports a missing one on stderr and returns null.
    static const platform::Sprite* sprite(const std::string& name);

    /// An empty element with its centre (or the given pivot) at centre.
    platform::Game_object& element(const char* name, platform::Game_object& parent,
                                   glm::vec2 centre, glm::vec2 size,
                                   glm::vec2 pivot = {0.5f, 0.5f});
    /// An element covering its whole parent.
    platform::Game_object& stretched(const char* name, platform::Game_object& parent);
    /// A picture that takes no presses; sliced pictures stretch, others keep their aspect.
    platform::Image& image(const char* name, platform::Game_object& parent, glm::vec2 centre,
                           glm::vec2 size, const char* sprite_name, bool sliced = false,
                           glm::vec2 pivot = {0.5f, 0.5f});
    /// A centred text that takes no presses; font_size in layout units.
    platform::Text& label(const char* name, platform::Game_object& parent, glm::vec2 centre,
                          glm::vec2 size, const char* text, float font_size,
                          glm::vec4 color = ui_colors::night);
    /// A pressable sliced face (face, with face + "_down" while pressed) with its
    /// Button_state and Press_button, playing button_sound. Give it a symbol with icon() or
    /// caption().
    Press_button& button(const char* name, platform::Game_object& parent, glm::vec2 centre,
                         glm::vec2 size, const char* face);
    /// A button with an icon (icon, and icon + "_down" while pressed if the atlas has it).
    Press_button& button(const char* name, platform::Game_object& parent, glm::vec2 centre,
                         glm::vec2 size, const char* face, const char* icon);
    /// Puts a caption on a button's face as its symbol (it sinks while pressed).
    platform::Text& caption(Press_button& button, glm::vec2 size, const char* text, float font_size,
                            glm::vec4 color = ui_colors::white);
    /// The unopened-chests marker on a button: a plain counter disc holding the number
    /// (New_chests_marker fills it in); hidden until the marker shows it.
    platform::Image& chest_count_badge(platform::Game_object& button, glm::vec2 centre, float size);
    /// Makes panel a window that bounces in when enabled and shrinks away when told, with a
    /// pop sound; the panel starts hidden and small.
    Slide_in& window(platform::Game_object& panel, platform::Audio_source* pop_sound);

private:
    platform::Scene& scene_;
};

/// A sound source with the synthesised clip of that name, under parent when given.
platform::Audio_source& ui_sound_source(platform::Scene& scene, const char* name, const char* clip,
                                        float volume, platform::Game_object* parent = nullptr);
