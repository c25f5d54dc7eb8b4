/*
 * Builds widgets as scene objects from a centre and a size given in layout units. The image and
 * label helpers go through element, which multiplies by scale, so a caller passes unscaled numbers
 * and a child's placement is scaled just once. Buttons, captions and badges are then composed from
 * images and labels, and a button's Press_button keeps pointers to the parts it moves or swaps.
 * The scene creates every object, and the references returned point into it.
 */
#include "content/ui_builder.h"

#include <cstdio>

#include <glm/common.hpp>

#include "frontend/button_state.h"
#include "frontend/press_button.h"
#include "frontend/slide_in.h"
#include "platform/audio_source.h"
#include "platform/audio_system.h"
#include "platform/canvas_group.h"
#include "platform/engine.h"
#include "platform/image.h"
#include "platform/renderer.h"
#include "platform/scene.h"
#include "platform/sprite_atlas.h"
#include "platform/text.h"

using platform::Game_object;

// A missing picture does not stop the build: the message goes to stderr and the caller stores the
// null.
const platform::Sprite* Ui_builder::sprite(const std::string& name) {
    const platform::Sprite* found = platform::Engine::get().renderer().atlas().find(name);
    if (!found) std::fprintf(stderr, "ui: no picture '%s'\n", name.c_str());
    return found;
}

Game_object& Ui_builder::element(const char* name, Game_object& parent, glm::vec2 centre,
                                 glm::vec2 size, glm::vec2 pivot) {
    Game_object& object = scene_.create(name, &parent.transform());
    platform::Rect_data& rect = object.transform().rect;
    // With both anchors at the parent's middle, size_delta is the full size and anchored_position
    // is the offset from that middle. At scale 2, centre {10, -20} and size {100, 40} become {20,
    // -40} and {200, 80}.
    rect.anchor_min = rect.anchor_max = {0.5f, 0.5f};
    rect.pivot = pivot;
    rect.anchored_position = centre * scale;
    rect.size_delta = size * scale;
    return object;
}

Game_object& Ui_builder::stretched(const char* name, Game_object& parent) {
    Game_object& object = scene_.create(name, &parent.transform());
    platform::Rect_data& rect = object.transform().rect;
    rect.anchor_min = {0.0f, 0.0f};
    rect.anchor_max = {1.0f, 1.0f};
    // The anchors sit on the parent's corners, so a zero delta means exactly the parent's size,
    // and scale has no part in it.
    rect.size_delta = {0.0f, 0.0f};
    return object;
}

platform::Image& Ui_builder::image(const char* name, Game_object& parent, glm::vec2 centre,
                                   glm::vec2 size, const char* sprite_name, bool sliced,
                                   glm::vec2 pivot) {
    auto& picture = element(name, parent, centre, size, pivot).add<platform::Image>();
    picture.sprite = sprite(sprite_name);
    picture.preserve_aspect = !sliced;
    if (sliced) picture.type = platform::Image_type::sliced;
    picture.raycast_target = false;  // only buttons and windows take presses
    return picture;
}

platform::Text& Ui_builder::label(const char* name, Game_object& parent, glm::vec2 centre,
                                  glm::vec2 size, const char* text, float font_size,
                                  glm::vec4 color) {
    auto& t = element(name, parent, centre, size).add<platform::Text>();
    t.text = text;
    t.font_size = font_size * scale;
    t.alignment = platform::Text_alignment::middle_center;
    t.color = color;
    t.raycast_target = false;
    // The list holds plain pointers to texts that belong to the scene, so it must not be read
    // after they are gone.
    if (labels) labels->push_back(&t);
    return t;
}

Press_button& Ui_builder::button(const char* name, Game_object& parent, glm::vec2 centre,
                                 glm::vec2 size, const char* face) {
    platform::Image& picture = image(name, parent, centre, size, face, true);
    // image() switches presses off, so the face has to switch them on again or the button could
    // not be pressed.
    picture.raycast_target = true;
    Game_object& object = picture.game_object();
    auto& data = object.add<Button_state>();
    auto& red = object.add<Press_button>();
    red.image = &picture;
    red.button = &data;
    red.down_sprite = sprite(std::string(face) + "_down");
    // This value goes straight to Press_button without passing through element, so it has to be
    // scaled here.
    red.symbol_offset = symbol_sink * scale;
    red.sound = button_sound;
    return red;
}

Press_button& Ui_builder::button(const char* name, Game_object& parent, glm::vec2 centre,
                                 glm::vec2 size, const char* face, const char* icon) {
    Press_button& red = button(name, parent, centre, size, face);
    // The icon is a square fitted to the shorter side: a 200 by 110 button gets an icon of about
    // 68 units.
    const float side = glm::min(size.x, size.y) * 0.62f;
    platform::Image& symbol =
        image("symbol", red.game_object(), {0.0f, symbol_rest}, {side, side}, icon);
    red.symbol = &symbol.transform();
    red.symbol_image = &symbol;
    const std::string down = std::string(icon) + "_down";
    // The atlas is asked directly, not through sprite(), because a pressed icon is optional and
    // its absence should not be reported.
    red.down_symbol_sprite = platform::Engine::get().renderer().atlas().find(down);
    return red;
}

platform::Text& Ui_builder::caption(Press_button& button, glm::vec2 size, const char* text,
                                    float font_size, glm::vec4 color) {
    platform::Text& t =
        label("caption", button.game_object(), {0.0f, symbol_rest}, size, text, font_size, color);
    // This replaces any symbol set earlier, so on a button made with an icon the caption would
    // become the part that sinks.
    button.symbol = &t.transform();
    return t;
}

platform::Image& Ui_builder::chest_count_badge(Game_object& button, glm::vec2 centre, float size) {
    // The counter disc, not the "new" badge: that one carries its own "!" under the number.
    platform::Image& badge = image("new_chests", button, centre, {size, size}, "ui_counter");
    // The number starts empty and its font follows the disc: a size of 50 gives a font size of 30
    // layout units.
    label("count", badge.game_object(), {0.0f, 0.0f}, {size, size}, "", size * 0.6f,
          ui_colors::white);
    badge.game_object().set_active(false);
    return badge;
}

Slide_in& Ui_builder::window(Game_object& panel, platform::Audio_source* pop_sound) {
    auto& slide = panel.add<Slide_in>();
    slide.group = &panel.add<platform::Canvas_group>();
    slide.pop_sound = pop_sound;
    panel.transform().set_local_scale(glm::vec3(0.3f));  // its appear starts small
    panel.set_active(false);
    return slide;
}

platform::Audio_source& ui_sound_source(platform::Scene& scene, const char* name, const char* clip,
                                        float volume, Game_object* parent) {
    auto& source =
        scene.create(name, parent ? &parent->transform() : nullptr).add<platform::Audio_source>();
    source.clip = platform::Engine::get().audio().find_clip(clip);
    source.volume = volume;
    return source;
}
