#pragma once

// Shared set-up of the front-end tests: a headless engine with the frame clock, a canvas
// laid out one reference unit per pixel on a 540 × 960 screen, a silent clip for sounds,
// and pointer helpers.

#include <gtest/gtest.h>

#include <vector>

#include "audio/sound_player.h"
#include "core/timers.h"
#include "frontend/button_state.h"
#include "platform/audio_clip.h"
#include "platform/audio_source.h"
#include "platform/canvas.h"
#include "platform/engine.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/scene_manager.h"
#include "platform/transform.h"
#include "support/harness.h"

namespace frontend_test {

constexpr int screen_w = 540;
constexpr int screen_h = 960;

/// Layout data placing an element's centre at (x, y) of its parent's rect, measured from
/// the parent's bottom-left corner.
inline platform::Rect_data centred_box(float x, float y, float w, float h) {
    platform::Rect_data r;
    r.anchor_min = r.anchor_max = {0.0f, 0.0f};
    r.pivot = {0.5f, 0.5f};
    r.anchored_position = {x, y};
    r.size_delta = {w, h};
    return r;
}

/// Copies a button's flags during the update phase, after every other behaviour has read
/// them and before they are cleared at the end of the frame.
class Flag_probe final : public platform::Behaviour {
public:
    Flag_probe() { execution_order = 1000; }
    Button_state* button = nullptr;
    bool down = false, up = false, click = false, pointer_out = false, drag_start = false,
         drag_end = false;

    void update() override {
        down = button->down;
        up = button->up;
        click = button->click;
        pointer_out = button->pointer_out;
        drag_start = button->drag_start;
        drag_end = button->drag_end;
    }
};

class Fixture : public ::testing::Test {
protected:
    /// One authored frame (1/30 s): the clock moves two ticks per frame.
    static constexpr double frame_seconds = 1.0 / 30.0;

    Fixture()
        : clip(h.engine.audio().add_clip(platform::Audio_clip(
              "test_tone", std::vector<float>(platform::Audio_clip::frequency, 0.0f)))) {
        h.scene->create("clock").add<Timers>();
        h.engine.ui().set_screen_size(screen_w, screen_h);
        canvas = &h.scene->create("canvas");
        canvas->add<platform::Canvas>();
    }

    /// Runs authored frames.
    void frames(int count = 1) { h.frames(count, frame_seconds); }

    /// An element under the canvas (or under parent) with a plain image.
    platform::Game_object& make_element(const char* name, platform::Rect_data rect,
                                        platform::Game_object* parent = nullptr) {
        platform::Game_object& object =
            h.scene->create(name, &(parent ? parent : canvas)->transform());
        object.transform().rect = rect;
        object.add<platform::Image>();
        return object;
    }

    /// A source on a new object (under parent when given) that plays the silent clip.
    platform::Audio_source& make_source(const char* name, platform::Game_object* parent = nullptr) {
        platform::Game_object& object =
            h.scene->create(name, parent ? &parent->transform() : nullptr);
        auto& source = object.add<platform::Audio_source>();
        source.clip = &clip;
        return source;
    }

    /// A press sound player with its release sound on the child "second_sound".
    Sound_player& make_player(const char* name) {
        platform::Scene_manager::Build_scope scope(h.engine.scenes());
        platform::Audio_source& press = make_source(name);
        make_source("second_sound", &press.game_object());
        return press.game_object().add<Sound_player>();
    }

    /// The centre of an element as last laid out, in screen pixels.
    static glm::vec2 centre_of(const platform::Game_object& object) {
        return object.transform().screen_rect.center();
    }

    void touch_down(int id, glm::vec2 p) { platform::Input::queue_touch_down(id, p); }
    void touch_move(int id, glm::vec2 p) { platform::Input::queue_touch_move(id, p); }
    void touch_up(int id) { platform::Input::queue_touch_up(id); }

    test::Harness h;
    platform::Audio_clip& clip;
    platform::Game_object* canvas = nullptr;
};

}  // namespace frontend_test
