#include "content/chest_window_scene.h"

#include <glm/glm.hpp>

#include "audio/random_pitch.h"
#include "content/scene_basics.h"
#include "frontend/button_data.h"
#include "frontend/button_window.h"
#include "frontend/fade_in_button.h"
#include "frontend/pop.h"
#include "frontend/red_button.h"
#include "frontend/slide_in.h"
#include "platform/audio_source.h"
#include "platform/canvas.h"
#include "platform/canvas_group.h"
#include "platform/canvas_scaler.h"
#include "platform/engine.h"
#include "platform/image.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/text.h"
#include "progression/chest_window_script.h"
#include "progression/points_part.h"

namespace {

using glm::vec2;
using glm::vec4;

const vec4 night{0x1d / 255.0f, 0x1b / 255.0f, 0x2e / 255.0f, 1.0f};

/// Stands in for the match controller: queues the parts, starts the count when the window
/// has slid in and advances it every frame.
class Chest_window_driver final : public platform::Behaviour {
public:
    Chest_window_script* window = nullptr;
    bool queued = false;

    void update() override {
        if (!queued) {
            window->add_points_part(Chest_window_script::score_part, 120.0f);
            window->add_points_part(Chest_window_script::normal_bonus_part, 24.0f, true);
            window->current_points = 200.0f;
            window->set_points_to_bar(window->current_points, true);
            queued = true;
        }
        window->do_update();
        if (window->button_window->slide_in->animation.just_finished()) window->do_start();
        if (window->started && window->finished()) {
            window->buttons->game_object().set_active(true);
            window->started = false;
        }
    }
};

class Builder {
public:
    explicit Builder(platform::Scene& scene) : scene_(scene) {}

    platform::Game_object& element(const char* name, platform::Game_object& parent, vec2 centre,
                                   vec2 size, vec2 pivot = {0.5f, 0.5f}) {
        platform::Game_object& object = scene_.create(name, &parent.transform());
        platform::Rect_data& rect = object.transform().rect;
        rect.anchor_min = rect.anchor_max = {0.5f, 0.5f};
        rect.pivot = pivot;
        rect.anchored_position = centre;
        rect.size_delta = size;
        return object;
    }
    platform::Image& image(const char* name, platform::Game_object& parent, vec2 centre, vec2 size,
                           const char* sprite, bool sliced = false, vec2 pivot = {0.5f, 0.5f}) {
        auto& picture = element(name, parent, centre, size, pivot).add<platform::Image>();
        picture.sprite = platform::Engine::get().renderer().atlas().find(sprite);
        picture.preserve_aspect = !sliced;
        if (sliced) picture.type = platform::Image_type::sliced;
        picture.raycast_target = false;
        return picture;
    }
    platform::Text& label(const char* name, platform::Game_object& parent, vec2 centre, vec2 size,
                          const char* text, float font_size, vec4 color = night) {
        auto& t = element(name, parent, centre, size).add<platform::Text>();
        t.text = text;
        t.font_size = font_size;
        t.alignment = platform::Text_alignment::middle_center;
        t.color = color;
        t.raycast_target = false;
        return t;
    }
    Random_pitch& sound(const char* name, const char* clip, bool loop = false) {
        auto& source = scene_.create(name).add<platform::Audio_source>();
        source.clip = platform::Engine::get().audio().find_clip(clip);
        source.loop = loop;
        source.volume = 0.6f;
        return source.game_object().add<Random_pitch>();
    }

private:
    platform::Scene& scene_;
};

}  // namespace

void build_chest_window_scene(platform::Scene& scene) {
    add_scene_basics(scene);
    Builder ui(scene);

    platform::Game_object& canvas = scene.create("canvas");
    canvas.add<platform::Canvas>();
    auto& scaler = canvas.add<platform::Canvas_scaler>();
    scaler.reference_resolution = {540.0f, 960.0f};
    scaler.match_width_or_height = 1.0f;

    platform::Image& panel =
        ui.image("chest_window", canvas, {0.0f, 0.0f}, {480.0f, 620.0f}, "ui_panel", true);
    platform::Game_object& window_object = panel.game_object();
    auto& window = window_object.add<Chest_window_script>();
    auto& slide = window_object.add<Slide_in>();
    slide.group = &window_object.add<platform::Canvas_group>();
    window.button_window = &window_object.add<Button_window>();
    window.button_window->slide_in = &slide;

    ui.label("title", window_object, {0.0f, 255.0f}, {440.0f, 60.0f}, "Chest points", 44.0f);
    const char* names[] = {"Score", "Normal bonus", "Hard bonus", "New highscore", "Video"};
    for (int type = 0; type < Chest_window_script::part_count; ++type) {
        const float y = 185.0f - 52.0f * static_cast<float>(type);
        platform::Game_object& row = ui.element("part", window_object, {0.0f, y}, {420.0f, 48.0f});
        ui.label("name", row, {-90.0f, 0.0f}, {240.0f, 48.0f}, names[type], 30.0f).alignment =
            platform::Text_alignment::middle_left;
        auto& part = row.add<Points_part>();
        part.points_display = &ui.label("points", row, {140.0f, 0.0f}, {120.0f, 48.0f}, "", 32.0f);
        part.points_display->alignment = platform::Text_alignment::middle_right;
        row.set_active(false);
        window.score_board.push_back(&part);
    }

    // The bar: a groove with a gold fill growing from its left end.
    constexpr float bar_width = 340.0f;
    ui.image("bar_frame", window_object, {-40.0f, -120.0f}, {bar_width + 24.0f, 56.0f},
             "ui_bar_frame", true);
    platform::Image& fill = ui.image("bar_fill", window_object, {-40.0f - bar_width / 2, -120.0f},
                                     {0.0f, 36.0f}, "ui_bar_fill", true, {0.0f, 0.5f});
    window.bar_fill = &fill.transform();
    window.full_fill_value = bar_width;

    platform::Image& chest =
        ui.image("chest", window_object, {175.0f, -115.0f}, {90.0f, 90.0f}, "chest_closed");
    window.chest_image = &chest.game_object().add<Pop>();
    window.chest_image->limited_time = false;
    platform::Image& counter =
        ui.image("chest_counter", window_object, {205.0f, -80.0f}, {44.0f, 44.0f}, "ui_counter");
    window.new_chest_counter = &counter.game_object().add<Pop>();
    window.new_chest_counter->limited_time = false;
    window.new_chest_counter_number = &ui.label("number", counter.game_object(), {0.0f, 0.0f},
                                                {44.0f, 44.0f}, "", 26.0f, vec4(1.0f));
    counter.game_object().set_active(false);

    platform::Game_object& buttons =
        ui.element("buttons", window_object, {0.0f, -230.0f}, {440.0f, 100.0f});
    window.buttons = &buttons.add<Fade_in_button>();
    window.buttons->group = &buttons.add<platform::Canvas_group>();
    platform::Image& replay =
        ui.image("replay", buttons, {-105.0f, 0.0f}, {190.0f, 90.0f}, "ui_button", true);
    replay.raycast_target = true;
    window.button_window->butt = &replay.game_object().add<Button_data>();
    ui.label("replay_text", replay.game_object(), {0.0f, 4.0f}, {190.0f, 90.0f}, "Again", 32.0f,
             vec4(1.0f));
    platform::Image& to_chests =
        ui.image("to_chests", buttons, {105.0f, 0.0f}, {190.0f, 90.0f}, "ui_button_purple", true);
    to_chests.raycast_target = true;
    to_chests.game_object().add<Button_data>();
    window.chest_screen_butt = &to_chests.game_object().add<Red_button>();
    window.chest_screen_butt->image = &to_chests;
    ui.image("chest_icon", to_chests.game_object(), {0.0f, 4.0f}, {70.0f, 70.0f}, "chest_open");
    buttons.set_active(false);

    window.pop = &ui.sound("pop_sound", "appear");
    window.bar = &ui.sound("bar_sound", "bar_fill_loop", true);
    window.wait.keyframe_times = {8, 6};
    window.chest_pop.keyframe_times = {6, 6};

    scene.create("driver").add<Chest_window_driver>().window = &window;
}

void register_chest_window_scene(platform::Scene_manager& scenes) {
    scenes.register_scene(chest_window_scene_name, build_chest_window_scene);
}
