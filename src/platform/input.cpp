#include "platform/input.h"

#include <algorithm>

namespace platform {

std::vector<Touch> Input::touches_;
std::vector<Input::Raw_event> Input::queue_;
glm::vec2 Input::mouse_position_{0.0f};
std::array<bool, Input::mouse_buttons> Input::mouse_held_{}, Input::mouse_pressed_{},
    Input::mouse_released_{};
std::array<bool, static_cast<int>(Key::count)> Input::key_held_{}, Input::key_pressed_{},
    Input::key_released_{};

namespace {

constexpr std::array<std::string_view, static_cast<int>(Key::count)> key_names = {
    "unknown", "up",    "down",   "left",      "right", "w",   "a",        "s",        "d",
    "space",   "enter", "escape", "backspace", "tab",   "f11", "left_alt", "right_alt"};

bool valid_button(int button) {
    return button >= 0 && button < 3;
}

}  // namespace

Key key_from_name(std::string_view name) {
    for (std::size_t i = 1; i < key_names.size(); ++i)
        if (key_names[i] == name) return static_cast<Key>(i);
    return Key::unknown;
}

std::string_view key_name(Key key) {
    return key_names[static_cast<std::size_t>(key)];
}

bool Input::mouse_button(int button) {
    return valid_button(button) && mouse_held_[button];
}
bool Input::mouse_button_down(int button) {
    return valid_button(button) && mouse_pressed_[button];
}
bool Input::mouse_button_up(int button) {
    return valid_button(button) && mouse_released_[button];
}

bool Input::key(Key key) {
    return key_held_[static_cast<std::size_t>(key)];
}
bool Input::key_down(Key key) {
    return key_pressed_[static_cast<std::size_t>(key)];
}
bool Input::key_up(Key key) {
    return key_released_[static_cast<std::size_t>(key)];
}

void Input::queue_touch_down(int id, glm::vec2 position) {
    queue_.push_back({Raw_event::Kind::touch_down, id, position, true});
}
void Input::queue_touch_move(int id, glm::vec2 position) {
    queue_.push_back({Raw_event::Kind::touch_move, id, position, true});
}
void Input::queue_touch_up(int id) {
    queue_.push_back({Raw_event::Kind::touch_up, id, {}, false});
}
void Input::queue_mouse_move(glm::vec2 position) {
    queue_.push_back({Raw_event::Kind::mouse_move, 0, position, false});
}
void Input::queue_mouse_button(int button, bool down) {
    queue_.push_back({Raw_event::Kind::mouse_button, button, {}, down});
}
void Input::queue_key(Key key, bool down) {
    queue_.push_back({Raw_event::Kind::key, static_cast<int>(key), {}, down});
}

void Input::begin_frame() {
    // Touches that ended last frame leave; the rest become stationary until they move.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == Touch_phase::ended ||
                                             t.phase == Touch_phase::canceled;
                                  }),
                   touches_.end());
    for (Touch& t : touches_) {
        t.phase = Touch_phase::stationary;
        t.delta = {0.0f, 0.0f};
        t.began_this_frame = false;
    }
    mouse_pressed_.fill(false);
    mouse_released_.fill(false);
    key_pressed_.fill(false);
    key_released_.fill(false);

    for (const Raw_event& e : queue_) {
        auto touch = std::find_if(touches_.begin(), touches_.end(),
                                  [&](const Touch& t) { return t.id == e.id; });
        switch (e.kind) {
            case Raw_event::Kind::touch_down:
                if (touch != touches_.end() && touch->phase != Touch_phase::ended) {
                    touch->delta += e.position - touch->position;
                    touch->position = e.position;
                } else {
                    touches_.push_back({e.id, e.position, {0.0f, 0.0f}, Touch_phase::began, true});
                }
                break;
            case Raw_event::Kind::touch_move:
                if (touch != touches_.end() && touch->phase != Touch_phase::ended) {
                    touch->delta += e.position - touch->position;
                    touch->position = e.position;
                    if (touch->phase != Touch_phase::began) touch->phase = Touch_phase::moved;
                }
                break;
            case Raw_event::Kind::touch_up:
                if (touch != touches_.end()) touch->phase = Touch_phase::ended;
                break;
            case Raw_event::Kind::mouse_move:
                mouse_position_ = e.position;
                break;
            case Raw_event::Kind::mouse_button:
                if (!valid_button(e.id)) break;
                if (e.down && !mouse_held_[e.id]) mouse_pressed_[e.id] = true;
                if (!e.down && mouse_held_[e.id]) mouse_released_[e.id] = true;
                mouse_held_[e.id] = e.down;
                break;
            case Raw_event::Kind::key: {
                const auto k = static_cast<std::size_t>(e.id);
                if (k == 0 || k >= key_held_.size()) break;
                if (e.down && !key_held_[k]) key_pressed_[k] = true;
                if (!e.down && key_held_[k]) key_released_[k] = true;
                key_held_[k] = e.down;
                break;
            }
        }
    }
    queue_.clear();
}

void Input::reset() {
    touches_.clear();
    queue_.clear();
    mouse_position_ = {0.0f, 0.0f};
    mouse_held_.fill(false);
    mouse_pressed_.fill(false);
    mouse_released_.fill(false);
    key_held_.fill(false);
    key_pressed_.fill(false);
    key_released_.fill(false);
}

}  // namespace platform
