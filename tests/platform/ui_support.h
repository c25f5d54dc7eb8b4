#pragma once

// Shared set-up of the UI tests: a headless engine with the game's font, a software
// renderer to draw into, and small builders for canvases, elements and pointer logs.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/canvas_group.h"
#include "platform/canvas_scaler.h"
#include "platform/headless_backend.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/pointer_handler.h"
#include "platform/text.h"
#include "platform/ui_system.h"
#include "support/harness.h"

namespace ui_test {

constexpr int screen_w = 400;
constexpr int screen_h = 300;

/// Layout data placing an element's bottom-left corner at (x, y) of its parent's rect.
inline platform::Rect_data box(float x, float y, float w, float h) {
    platform::Rect_data r;
    r.anchor_min = r.anchor_max = r.pivot = {0.0f, 0.0f};
    r.anchored_position = {x, y};
    r.size_delta = {w, h};
    return r;
}

/// A colour as read back from the screen.
struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline bool near(Rgb a, Rgb b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& out, Rgb c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

/// Logs every pointer event it gets as "name:event" into a shared list.
class Recorder final : public platform::Behaviour, public platform::Pointer_handler {
public:
    std::vector<std::string>* log = nullptr;
    std::string name;
    std::vector<platform::Pointer_event> events;

    void on_pointer_enter(const platform::Pointer_event& e) override { add("enter", e); }
    void on_pointer_down(const platform::Pointer_event& e) override { add("down", e); }
    void on_pointer_up(const platform::Pointer_event& e) override { add("up", e); }
    void on_pointer_click(const platform::Pointer_event& e) override { add("click", e); }
    void on_begin_drag(const platform::Pointer_event& e) override { add("begin_drag", e); }
    void on_drag(const platform::Pointer_event& e) override { add("drag", e); }
    void on_end_drag(const platform::Pointer_event& e) override { add("end_drag", e); }
    void on_pointer_exit(const platform::Pointer_event& e) override { add("exit", e); }

private:
    void add(const char* what, const platform::Pointer_event& e) {
        events.push_back(e);
        if (log) log->push_back(name + ":" + what);
    }
};

class Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(backend.open(error)) << error;
        ASSERT_TRUE(ui().load_font(platform::Ui_system::default_font_path(), error)) << error;
        ui().set_screen_size(screen_w, screen_h);
    }

    platform::Ui_system& ui() { return harness.engine.ui(); }
    SDL_Renderer* renderer() { return backend.renderer(); }

    platform::Game_object& make_canvas(int sort_order = 0) {
        platform::Game_object& object = harness.scene->create("canvas");
        object.add<platform::Canvas>().sort_order = sort_order;
        return object;
    }

    platform::Game_object& make_element(platform::Game_object& parent, platform::Rect_data rect,
                                        const char* name = "element") {
        platform::Game_object& object = harness.scene->create(name, &parent.transform());
        object.transform().rect = rect;
        return object;
    }

    /// An element with a plain-colour image over the given box.
    platform::Image& make_image(platform::Game_object& parent, platform::Rect_data rect,
                                glm::vec4 color = {1.0f, 1.0f, 1.0f, 1.0f},
                                const char* name = "image") {
        platform::Image& image = make_element(parent, rect, name).add<platform::Image>();
        image.color = color;
        return image;
    }

    Recorder& record(platform::Game_object& object, const char* name) {
        Recorder& r = object.add<Recorder>();
        r.log = &log;
        r.name = name;
        return r;
    }

    /// Clears the screen to a colour and draws the UI over it.
    void draw(Rgb background = {0, 0, 0}) {
        SDL_SetRenderDrawColor(renderer(), static_cast<Uint8>(background.r),
                               static_cast<Uint8>(background.g), static_cast<Uint8>(background.b),
                               255);
        SDL_RenderClear(renderer());
        ui().draw(renderer(), screen_w, screen_h);
        SDL_RenderFlush(renderer());
    }

    /// The pixel at (x, y) in screen coordinates (y up from the bottom row).
    Rgb pixel(int x, int y) {
        SDL_Rect one{x, screen_h - 1 - y, 1, 1};
        Uint32 value = 0;
        if (SDL_RenderReadPixels(renderer(), &one, SDL_PIXELFORMAT_ARGB8888, &value, 4) != 0)
            ADD_FAILURE() << SDL_GetError();
        return Rgb{static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                   static_cast<int>(value & 0xFF)};
    }

    /// The box (in screen coordinates, y up) of pixels differing from the background; the
    /// count of such pixels is returned, 0 when none.
    int ink_box(Rgb background, int& x0, int& y0, int& x1, int& y1) {
        std::vector<Uint32> pixels(static_cast<std::size_t>(screen_w * screen_h));
        SDL_RenderReadPixels(renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             screen_w * 4);
        int count = 0;
        x0 = y0 = 1 << 30;
        x1 = y1 = -1;
        for (int row = 0; row < screen_h; ++row)
            for (int x = 0; x < screen_w; ++x) {
                const Uint32 v = pixels[static_cast<std::size_t>(row * screen_w + x)];
                const Rgb c{static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                            static_cast<int>(v & 0xFF)};
                if (near(c, background, 40)) continue;
                const int y = screen_h - 1 - row;
                ++count;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        return count;
    }

    /// A finger goes down, moves and goes up, queued for the next frame.
    void touch_down(int id, glm::vec2 p) { platform::Input::queue_touch_down(id, p); }
    void touch_move(int id, glm::vec2 p) { platform::Input::queue_touch_move(id, p); }
    void touch_up(int id) { platform::Input::queue_touch_up(id); }
    void frame() { harness.frames(1); }

    std::vector<std::string> log;
    test::Harness harness;
    platform::Headless_backend backend{screen_w, screen_h, 1.0 / 60.0};
};

}  // namespace ui_test
