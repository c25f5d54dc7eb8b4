#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace platform {

/// Look settings shared by any number of renderers: named colour properties, a texture
/// offset and scale per named texture property, and switchable keywords. Renderers that
/// reference a material (Sprite_renderer, Mesh_renderer, Image) multiply their own colour
/// by its main colour, so one change dims or tints all of them at once. Properties are
/// addressed by ids from property_to_id; a property never set reads as neutral (white,
/// offset 0, scale 1). Setting a property that exists allocates nothing.
class Material final {
public:
    /// The colour property renderers multiply their colour by.
    static constexpr std::string_view main_color_name = "color";
    /// Keyword that asks UI drawing to honour clip rectangles for this material.
    static constexpr std::string_view ui_clip_rect_keyword = "ui_clip_rect";

    /// The id of a property name: the same name always gives the same id, for every
    /// material. Allocates the first time a name is seen; resolve ids once, at set-up.
    static int property_to_id(std::string_view name);
    /// property_to_id(main_color_name).
    static int main_color_id();

    explicit Material(std::string material_name = {});

    /// For diagnostics only.
    std::string name;

    /// The main colour (white until set).
    glm::vec4 color() const { return get_color(main_color_id()); }
    void set_color(glm::vec4 value) { set_color(main_color_id(), value); }

    /// The colour property id has been set.
    bool has_color(int id) const;
    /// Colour property id; white when never set.
    glm::vec4 get_color(int id) const;
    void set_color(int id, glm::vec4 value);

    /// Texture offset and scale of texture property id ((0, 0) and (1, 1) when never set).
    glm::vec2 texture_offset(int id) const;
    glm::vec2 texture_scale(int id) const;
    void set_texture_offset(int id, glm::vec2 offset);
    void set_texture_scale(int id, glm::vec2 scale);

    /// Keywords switch optional drawing features on; names are compared exactly.
    void enable_keyword(std::string_view keyword);
    void disable_keyword(std::string_view keyword);
    bool is_keyword_enabled(std::string_view keyword) const;

private:
    struct Color_property {
        int id;
        glm::vec4 value;
    };
    struct Texture_property {
        int id;
        glm::vec2 offset{0.0f, 0.0f};
        glm::vec2 scale{1.0f, 1.0f};
    };
    Texture_property& texture(int id);
    const Texture_property* find_texture(int id) const;

    std::vector<Color_property> colors_;
    std::vector<Texture_property> textures_;
    std::vector<std::string> keywords_;
};

}  // namespace platform
