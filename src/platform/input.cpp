/*
 * Collects raw touch, mouse, key and gamepad events in a queue and turns them, once per frame,
 * into state that game code can poll. The queue_ methods only record; begin_frame() clears last
 * frame's edges, applies the queue in arrival order and then works out the menu move. Queries
 * therefore give the same answer throughout a frame, and an event queued after begin_frame() shows
 * in the next one. All of it is static, so there is one input state for the whole program, which
 * reset() and release_all() clear between uses.
 */
#include "platform/input.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace platform {

std::vector<Touch> Input::touches_;
std::vector<Input::Raw_event> Input::queue_;
glm::vec2 Input::mouse_position_{0.0f};
// Held flags last until the release; pressed and released flags last one frame, so a quick click
// inside a single frame sets both of them and leaves held false.
std::array<bool, Input::mouse_buttons> Input::mouse_held_{}, Input::mouse_pressed_{},
    Input::mouse_released_{};
std::array<bool, static_cast<int>(Key::count)> Input::key_held_{}, Input::key_pressed_{},
    Input::key_released_{};
std::array<bool, Input::pad_button_count> Input::pad_held_{}, Input::pad_pressed_{},
    Input::pad_released_{};
glm::vec2 Input::pad_stick_{0.0f};
// Set once a push has made its move, and cleared when the stick returns inside the dead zone.
bool Input::stick_pushed_ = false;
Navigation Input::stick_push_ = Navigation::none;
Navigation Input::navigation_ = Navigation::none;
// The kind of device used last. Presses, touches and a steered stick change it; releases do not.
Device Input::device_ = Device::touch;
int Input::pads_ = 0;
// The rumble waiting for take_rumble(); a duration of 0 means none is waiting.
float Input::rumble_strength_ = 0.0f;
int Input::rumble_ms_ = 0;

namespace {

// Indexed by Key's value, so the order must follow the enum. A key added there without a name here
// would get an empty one.
constexpr std::array<std::string_view, static_cast<int>(Key::count)> key_names = {
    "unknown", "up",    "down",   "left",      "right", "w",   "a",        "s",        "d",
    "space",   "enter", "escape", "backspace", "tab",   "f11", "left_alt", "right_alt"};

// Indexed by Pad_button's value, in the enum's order.
constexpr std::array<std::string_view, static_cast<int>(Pad_button::count)> pad_button_names = {
    "a", "b", "x", "y", "back", "start", "dpad_up", "dpad_down", "dpad_left", "dpad_right"};

// Guards the mouse arrays, which are indexed directly with the caller's number.
bool valid_button(int button) {
    return button >= 0 && button < 3;
}

/// Keys that steer or move a menu's focus: pressing one makes the keyboard the device in
/// use. Escape and space do not: a pointer player reaches for them too.
bool keyboard_use(Key key) {
    switch (key) {
        case Key::up:
        case Key::down:
        case Key::left:
        case Key::right:
        case Key::w:
        case Key::a:
        case Key::s:
        case Key::d:
        case Key::tab:
        case Key::enter:
            return true;
        default:
            return false;
    }
}

/// The stick pushed past this share of its travel moves a focus once per push.
constexpr float stick_push_share = 0.5f;

}  // namespace

Key key_from_name(std::string_view name) {
    // Starts at 1 because entry 0 is the unknown key, which is also the answer when nothing
    // matches. Names must match exactly, in lower case.
    for (std::size_t i = 1; i < key_names.size(); ++i)
        if (key_names[i] == name) return static_cast<Key>(i);
    return Key::unknown;
}

std::string_view key_name(Key key) {
    return key_names[static_cast<std::size_t>(key)];
}

Pad_button pad_button_from_name(std::string_view name) {
    for (std::size_t i = 0; i < pad_button_names.size(); ++i)
        if (pad_button_names[i] == name) return static_cast<Pad_button>(i);
    // The count stands for no such button; pad_button_name() turns it into "unknown".
    return Pad_button::count;
}

std::string_view pad_button_name(Pad_button button) {
    const auto i = static_cast<std::size_t>(button);
    return i < pad_button_names.size() ? pad_button_names[i] : std::string_view("unknown");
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

// The key at index 0 stays up, because begin_frame() drops events for it.
bool Input::key(Key key) {
    return key_held_[static_cast<std::size_t>(key)];
}
bool Input::key_down(Key key) {
    return key_pressed_[static_cast<std::size_t>(key)];
}
bool Input::key_up(Key key) {
    return key_released_[static_cast<std::size_t>(key)];
}

bool Input::pad_button(Pad_button button) {
    // The index is checked because Pad_button::count, the answer for an unknown name, can be
    // passed in.
    const auto i = static_cast<std::size_t>(button);
    return i < pad_held_.size() && pad_held_[i];
}
bool Input::pad_button_down(Pad_button button) {
    const auto i = static_cast<std::size_t>(button);
    return i < pad_pressed_.size() && pad_pressed_[i];
}
bool Input::pad_button_up(Pad_button button) {
    const auto i = static_cast<std::size_t>(button);
    return i < pad_released_.size() && pad_released_[i];
}

glm::vec2 Input::pad_steer() {
    const float length = glm::length(pad_stick_);
    if (length > pad_dead_zone) {
        // Rescales so that steering grows from 0 at the dead zone's edge instead of jumping. With
        // a dead zone of 0.2, for example, a push of 0.6 steers at 0.5. The cap matters on
        // diagonals, where the stick's length can exceed 1.
        const float steered = std::min((length - pad_dead_zone) / (1.0f - pad_dead_zone), 1.0f);
        return pad_stick_ * (steered / length);
    }
    // The d-pad counts only while the stick rests in its dead zone. Opposite directions cancel
    // out.
    glm::vec2 v{0.0f};
    if (pad_button(Pad_button::dpad_up)) v.y += 1.0f;
    if (pad_button(Pad_button::dpad_down)) v.y -= 1.0f;
    if (pad_button(Pad_button::dpad_left)) v.x -= 1.0f;
    if (pad_button(Pad_button::dpad_right)) v.x += 1.0f;
    // Diagonals are cut to length 1, about 0.71 on each axis, so they are no faster than straight
    // moves. A zero vector has no direction to normalise.
    return v.x == 0.0f && v.y == 0.0f ? v : glm::normalize(v);
}

// Enter and the pad's A act as one shared button here and in the two methods below.
bool Input::confirm() {
    return key(Key::enter) || pad_button(Pad_button::a);
}
bool Input::confirm_down() {
    // Down only when nothing held it before this frame: Enter pressed while A is held is
    // no second press.
    const bool enter_before = key(Key::enter) && !key_down(Key::enter);
    const bool a_before = pad_button(Pad_button::a) && !pad_button_down(Pad_button::a);
    // Both going down in the same frame still makes one press.
    return (key_down(Key::enter) || pad_button_down(Pad_button::a)) && !enter_before && !a_before;
}
bool Input::confirm_up() {
    // Up only once nothing holds it any more: Enter let go while A is held is no release.
    return (key_up(Key::enter) || pad_button_up(Pad_button::a)) && !confirm();
}

void Input::request_rumble(float strength, int milliseconds) {
    // Written as a negated comparison so that a NaN strength is refused as well.
    if (!(strength > 0.0f) || milliseconds <= 0) return;
    strength = std::min(strength, 1.0f);
    // The strongest request wins and keeps the longest time. With 0.8 for 100 ms waiting, 0.5 for
    // 400 ms is dropped, while 1.0 for 50 ms makes it 1.0 for 100 ms.
    if (strength < rumble_strength_) return;
    rumble_strength_ = strength;
    rumble_ms_ = std::max(rumble_ms_, milliseconds);
}

bool Input::take_rumble(float& strength, int& milliseconds) {
    // The outputs are left as they were when nothing waits.
    if (rumble_ms_ <= 0) return false;
    strength = rumble_strength_;
    milliseconds = rumble_ms_;
    // Taking empties the slot, so each request is played at most once and later ones start afresh.
    rumble_strength_ = 0.0f;
    rumble_ms_ = 0;
    return true;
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
    // The key travels in the event's id field, as mouse buttons, pad buttons and the pad count do;
    // begin_frame() reads it back by kind.
    queue_.push_back({Raw_event::Kind::key, static_cast<int>(key), {}, down});
}
void Input::queue_pad_button(Pad_button button, bool down) {
    queue_.push_back({Raw_event::Kind::pad_button, static_cast<int>(button), {}, down});
}
void Input::queue_pad_stick(glm::vec2 position) {
    queue_.push_back({Raw_event::Kind::pad_stick, 0, position, false});
}
void Input::queue_pad_count(int pads) {
    queue_.push_back({Raw_event::Kind::pad_count, pads, {}, false});
}

void Input::apply_pad_button(Pad_button button, bool down) {
    const auto i = static_cast<std::size_t>(button);
    if (i >= pad_held_.size()) return;
    // A repeated down for a held button is no new press, and an up for a button not held is no
    // release.
    if (down && !pad_held_[i]) {
        pad_pressed_[i] = true;
        device_ = Device::gamepad;
    }
    if (!down && pad_held_[i]) pad_released_[i] = true;
    pad_held_[i] = down;
    // B is the back key, as a phone's is: the screens hear it as Escape.
    if (button == Pad_button::b) {
        const auto k = static_cast<std::size_t>(Key::escape);
        if (down && !key_held_[k]) key_pressed_[k] = true;
        if (!down && key_held_[k]) key_released_[k] = true;
        key_held_[k] = down;
    }
}

void Input::apply_pad_stick(glm::vec2 position) {
    // Each axis is limited separately, so a full diagonal can still be about 1.41 long.
    pad_stick_ = glm::clamp(position, glm::vec2(-1.0f), glm::vec2(1.0f));
    if (!std::isfinite(pad_stick_.x) || !std::isfinite(pad_stick_.y)) pad_stick_ = {0.0f, 0.0f};
    const float length = glm::length(pad_stick_);
    if (length > pad_dead_zone) device_ = Device::gamepad;
    // Between the dead zone and the push threshold nothing changes, so a stick wavering around the
    // threshold makes one move. It has to come back inside the dead zone before it can push again.
    if (length < pad_dead_zone) stick_pushed_ = false;
    if (stick_pushed_ || length < stick_push_share) return;
    // One move per push, along the axis pushed furthest.
    stick_pushed_ = true;
    // An exact diagonal counts as vertical.
    if (std::abs(pad_stick_.x) > std::abs(pad_stick_.y))
        stick_push_ = pad_stick_.x > 0.0f ? Navigation::right : Navigation::left;
    else
        stick_push_ = pad_stick_.y > 0.0f ? Navigation::up : Navigation::down;
}

void Input::find_navigation() {
    struct Source {
        bool pressed;
        Navigation move;
    };
    const Source sources[] = {
        {key_down(Key::up) || pad_button_down(Pad_button::dpad_up), Navigation::up},
        {key_down(Key::down) || pad_button_down(Pad_button::dpad_down), Navigation::down},
        {key_down(Key::left) || pad_button_down(Pad_button::dpad_left), Navigation::left},
        {key_down(Key::right) || pad_button_down(Pad_button::dpad_right), Navigation::right},
        {key_down(Key::tab), Navigation::next},
    };
    // The stick's push is the starting value, and a later entry in the table replaces an earlier
    // one: Tab beats the arrows, and a button or key beats the stick.
    navigation_ = stick_push_;
    for (const Source& source : sources)
        if (source.pressed) navigation_ = source.move;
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
    // Edges must go before the queue is applied, or last frame's presses would be seen twice.
    mouse_pressed_.fill(false);
    mouse_released_.fill(false);
    key_pressed_.fill(false);
    key_released_.fill(false);
    pad_pressed_.fill(false);
    pad_released_.fill(false);
    stick_push_ = Navigation::none;

    for (const Raw_event& e : queue_) {
        // Looked up for every event but used only by the touch kinds; for the others the id is a
        // button, key or count.
        auto touch = std::find_if(touches_.begin(), touches_.end(),
                                  [&](const Touch& t) { return t.id == e.id; });
        switch (e.kind) {
            case Raw_event::Kind::touch_down:
                // A second down for a finger already on the screen is taken as a move.
                if (touch != touches_.end() && touch->phase != Touch_phase::ended) {
                    touch->delta += e.position - touch->position;
                    touch->position = e.position;
                } else {
                    touches_.push_back({e.id, e.position, {0.0f, 0.0f}, Touch_phase::began, true});
                }
                device_ = Device::touch;
                break;
            case Raw_event::Kind::touch_move:
                if (touch != touches_.end() && touch->phase != Touch_phase::ended) {
                    // Deltas add up over the frame: moves from 10 to 14 and then to 20 leave a
                    // delta of 10.
                    touch->delta += e.position - touch->position;
                    touch->position = e.position;
                    // A new touch stays began for its first frame even if it also moved, so the
                    // start is not lost.
                    if (touch->phase != Touch_phase::began) touch->phase = Touch_phase::moved;
                }
                break;
            case Raw_event::Kind::touch_up:
                // The touch stays in the list for this frame so that its end can be seen. After a
                // tap within one frame, began_this_frame is still true beside the ended phase.
                if (touch != touches_.end()) touch->phase = Touch_phase::ended;
                break;
            case Raw_event::Kind::mouse_move:
                // Moving alone does not make the mouse the device in use; a button press does.
                mouse_position_ = e.position;
                break;
            case Raw_event::Kind::mouse_button:
                if (!valid_button(e.id)) break;
                if (e.down && !mouse_held_[e.id]) {
                    mouse_pressed_[e.id] = true;
                    device_ = Device::mouse;
                }
                if (!e.down && mouse_held_[e.id]) mouse_released_[e.id] = true;
                mouse_held_[e.id] = e.down;
                break;
            case Raw_event::Kind::key: {
                const auto k = static_cast<std::size_t>(e.id);
                // A negative id becomes a huge index here, so this one check refuses it too.
                if (k == 0 || k >= key_held_.size()) break;
                // Key repeat sends more downs while a key is held; only the first is a press.
                if (e.down && !key_held_[k]) {
                    key_pressed_[k] = true;
                    if (keyboard_use(static_cast<Key>(k))) device_ = Device::keyboard;
                }
                if (!e.down && key_held_[k]) key_released_[k] = true;
                key_held_[k] = e.down;
                break;
            }
            case Raw_event::Kind::pad_button:
                apply_pad_button(static_cast<Pad_button>(e.id), e.down);
                break;
            case Raw_event::Kind::pad_stick:
                apply_pad_stick(e.position);
                break;
            case Raw_event::Kind::pad_count:
                pads_ = std::max(e.id, 0);
                // With the last pad gone no releases would arrive, so whatever was held is let go
                // here. This goes through the usual path, so the game sees the release edges.
                if (pads_ == 0) {
                    for (int b = 0; b < pad_button_count; ++b)
                        apply_pad_button(static_cast<Pad_button>(b), false);
                    apply_pad_stick({0.0f, 0.0f});
                }
                break;
        }
    }
    queue_.clear();
    // Must follow the queue, because it reads this frame's pressed flags and stick push.
    find_navigation();
}

void Input::reset() {
    // Clears the held state first, then the things release_all() keeps: pointer position, device,
    // pad count and waiting rumble.
    release_all();
    mouse_position_ = {0.0f, 0.0f};
    device_ = Device::touch;
    pads_ = 0;
    rumble_strength_ = 0.0f;
    rumble_ms_ = 0;
}

// Drops everything silently: held keys and buttons go up without a released edge, touches vanish
// without an ended phase, and events still queued are lost.
void Input::release_all() {
    touches_.clear();
    queue_.clear();
    mouse_held_.fill(false);
    mouse_pressed_.fill(false);
    mouse_released_.fill(false);
    key_held_.fill(false);
    key_pressed_.fill(false);
    key_released_.fill(false);
    pad_held_.fill(false);
    pad_pressed_.fill(false);
    pad_released_.fill(false);
    pad_stick_ = {0.0f, 0.0f};
    // Clearing this lets a stick that is still pushed make a new move at its next event.
    stick_pushed_ = false;
    stick_push_ = Navigation::none;
    navigation_ = Navigation::none;
}

}  // namespace platform
