/*
 * Stores a material's settings in small vectors searched linearly by id, with ids handed out from
 * one name list that all materials share. Getters fall back to a neutral value without adding an
 * entry, while setters overwrite the entry or append one on first use. Keywords are a list of
 * distinct strings.
 */
#include "platform/material.h"

#include <algorithm>
#include <cassert>

namespace platform {

namespace {

// A function-local static is built on first call, so ids can be resolved even during another
// file's static initialisation.
std::vector<std::string>& property_names() {
    static std::vector<std::string> names;
    return names;
}

}  // namespace

// The id is the name's index, so entries must never be removed or reordered. Ids follow the order
// of first use and can differ between runs.
int Material::property_to_id(std::string_view name) {
    std::vector<std::string>& names = property_names();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    names.emplace_back(name);
    return static_cast<int>(names.size() - 1);
}

int Material::main_color_id() {
    static const int id = property_to_id(main_color_name);
    return id;
}

Material::Material(std::string material_name) : name(std::move(material_name)) {}

bool Material::has_color(int id) const {
    for (const Color_property& p : colors_)
        if (p.id == id) return true;
    return false;
}

glm::vec4 Material::get_color(int id) const {
    for (const Color_property& p : colors_)
        if (p.id == id) return p.value;
    return glm::vec4(1.0f);
}

void Material::set_color(int id, glm::vec4 value) {
    assert(id >= 0 && "resolve the property with property_to_id first");
    for (Color_property& p : colors_)
        if (p.id == id) {
            p.value = value;
            return;
        }
    colors_.push_back({id, value});
}

const Material::Texture_property* Material::find_texture(int id) const {
    for (const Texture_property& p : textures_)
        if (p.id == id) return &p;
    return nullptr;
}

// The reference points into textures_ and a later append may invalidate it, so callers write
// through it at once. Setting only an offset creates an entry whose scale stays (1, 1).
Material::Texture_property& Material::texture(int id) {
    assert(id >= 0 && "resolve the property with property_to_id first");
    for (Texture_property& p : textures_)
        if (p.id == id) return p;
    textures_.push_back({id});
    return textures_.back();
}

glm::vec2 Material::texture_offset(int id) const {
    const Texture_property* p = find_texture(id);
    return p ? p->offset : glm::vec2(0.0f);
}

glm::vec2 Material::texture_scale(int id) const {
    const Texture_property* p = find_texture(id);
    return p ? p->scale : glm::vec2(1.0f);
}

void Material::set_texture_offset(int id, glm::vec2 offset) {
    texture(id).offset = offset;
}

void Material::set_texture_scale(int id, glm::vec2 scale) {
    texture(id).scale = scale;
}

void Material::enable_keyword(std::string_view keyword) {
    // Keeps the list free of duplicates, so enabling twice still needs only one disable.
    if (!is_keyword_enabled(keyword)) keywords_.emplace_back(keyword);
}

void Material::disable_keyword(std::string_view keyword) {
    keywords_.erase(std::remove(keywords_.begin(), keywords_.end(), keyword), keywords_.end());
}

bool Material::is_keyword_enabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

}  // namespace platform
