#include "platform/event_system.h"

#include "platform/canvas.h"
#include "platform/game_object.h"
#include "platform/graphic.h"
#include "platform/hit_test_filter.h"
#include "platform/input.h"
#include "platform/pointer_handler.h"
#include "platform/rect_layout.h"
#include "platform/ui_system.h"

#include <algorithm>

namespace platform {

namespace {

/// Every live filter on the node and its ancestors accepts the point.
bool filters_accept(const Canvas& canvas, int index, glm::vec2 screen_point) {
    const auto& nodes = canvas.nodes();
    for (int i = index; i >= 0; i = nodes[static_cast<std::size_t>(i)].parent) {
        const Ui_node& node = nodes[static_cast<std::size_t>(i)];
        glm::vec2 local{0.0f};
        bool have_local = false;
        for (const auto& b : node.object->behaviours()) {
            const auto* filter = dynamic_cast<const Hit_test_filter*>(b.get());
            if (!filter || !b->is_active_and_enabled()) continue;
            if (!have_local) {
                glm::mat3 inverse;
                if (!Rect_layout::invert(node.to_screen, inverse)) return false;
                local = Rect_layout::apply(inverse, screen_point);
                have_local = true;
            }
            if (!filter->accepts_hit(screen_point, local)) return false;
        }
    }
    return true;
}

Pointer_handler* first_handler(const Game_object& object, bool live_only) {
    for (const auto& b : object.behaviours()) {
        auto* handler = dynamic_cast<Pointer_handler*>(b.get());
        if (handler && (!live_only || b->is_active_and_enabled())) return handler;
    }
    return nullptr;
}

}  // namespace

const Ui_node* Event_system::raycast(const Ui_system& ui, glm::vec2 screen_point) const {
    const auto& canvases = ui.canvases();
    for (std::size_t c = canvases.size(); c-- > 0;) {
        const Canvas& canvas = *canvases[c];
        if (canvas.nested()) continue;
        const auto& nodes = canvas.nodes();
        for (std::size_t i = nodes.size(); i-- > 0;) {
            const Ui_node& node = nodes[i];
            const Graphic* graphic = node.graphic;
            if (!graphic || !graphic->raycast_target || !graphic->is_active_and_enabled() ||
                !node.blocks_raycasts)
                continue;
            glm::mat3 inverse;
            if (!Rect_layout::invert(node.to_screen, inverse)) continue;
            if (!node.rect.contains(Rect_layout::apply(inverse, screen_point))) continue;
            if (!filters_accept(canvas, static_cast<int>(i), screen_point)) continue;
            return &node;
        }
    }
    return nullptr;
}

Event_system::Target Event_system::target_at(const Ui_system& ui, glm::vec2 screen_point) const {
    const Ui_node* hit = raycast(ui, screen_point);
    if (!hit || !hit->interactable) return {};
    const auto& nodes = hit->canvas->nodes();
    for (const Ui_node* node = hit; node;
         node = node->parent >= 0 ? &nodes[static_cast<std::size_t>(node->parent)] : nullptr) {
        if (first_handler(*node->object, true))
            return Target{node->object, first_handler(*node->object, false)};
    }
    return {};
}

Game_object* Event_system::handler_at(const Ui_system& ui, glm::vec2 screen_point) const {
    return target_at(ui, screen_point).object;
}

int Event_system::pointers_down() const {
    int count = 0;
    for (const Pointer& p : pointers_)
        if (p.in_use) ++count;
    return count;
}

void Event_system::forget(const Pointer_handler& handler) {
    for (Pointer& p : pointers_) {
        if (p.press.key == &handler) p.press = {};
        if (p.hover.key == &handler) p.hover = {};
    }
}

Event_system::Pointer* Event_system::find(int id, bool is_mouse) {
    for (Pointer& p : pointers_)
        if (p.in_use && p.is_mouse == is_mouse && p.id == id) return &p;
    return nullptr;
}

Event_system::Pointer* Event_system::allocate(int id, bool is_mouse) {
    for (Pointer& p : pointers_) {
        if (p.in_use) continue;
        p = Pointer{};
        p.in_use = true;
        p.is_mouse = is_mouse;
        p.id = id;
        return &p;
    }
    return nullptr;
}

void Event_system::deliver(const Target& target, Hook hook, const Pointer& p) {
    if (!target.object) return;
    const Pointer_event event{p.position, p.press_position, p.delta, p.id, p.dragging};
    const auto& behaviours = target.object->behaviours();
    // Index loop: a handler may add behaviours to its object.
    for (std::size_t i = 0; i < behaviours.size(); ++i) {
        Behaviour* b = behaviours[i].get();
        auto* handler = dynamic_cast<Pointer_handler*>(b);
        if (handler && b->is_active_and_enabled()) (handler->*hook)(event);
    }
}

void Event_system::set_hover(Pointer& p, Target target) {
    if (target == p.hover) return;
    const Target old = p.hover;
    p.hover = target;
    deliver(old, &Pointer_handler::on_pointer_exit, p);
    deliver(target, &Pointer_handler::on_pointer_enter, p);
}

void Event_system::press(const Ui_system& ui, Pointer& p, glm::vec2 position) {
    p.position = position;
    p.press_position = position;
    p.delta = {0.0f, 0.0f};
    const Target target = target_at(ui, position);
    set_hover(p, target);
    p.press = target;
    p.eligible_for_click = true;
    p.dragging = false;
    deliver(p.press, &Pointer_handler::on_pointer_down, p);
}

void Event_system::move(const Ui_system& ui, Pointer& p, glm::vec2 position) {
    p.delta = position - p.position;
    p.position = position;
    set_hover(p, target_at(ui, position));
    if (!p.dragging && p.press.object) {
        const glm::vec2 d = position - p.press_position;
        const glm::ivec2 screen = ui.screen_size();
        const float threshold = drag_threshold * static_cast<float>(std::min(screen.x, screen.y));
        if (d.x * d.x + d.y * d.y >= threshold * threshold) {
            p.dragging = true;
            deliver(p.press, &Pointer_handler::on_begin_drag, p);
        }
    }
    if (p.dragging && (p.delta.x != 0.0f || p.delta.y != 0.0f))
        deliver(p.press, &Pointer_handler::on_drag, p);
}

void Event_system::release(const Ui_system& ui, Pointer& p, bool may_click) {
    deliver(p.press, &Pointer_handler::on_pointer_up, p);
    if (may_click && p.eligible_for_click && p.press.object && target_at(ui, p.position) == p.press)
        deliver(p.press, &Pointer_handler::on_pointer_click, p);
    if (p.dragging) {
        p.dragging = false;
        deliver(p.press, &Pointer_handler::on_end_drag, p);
    }
    set_hover(p, {});
    p = Pointer{};
}

void Event_system::cancel(Pointer& p) {
    deliver(p.press, &Pointer_handler::on_pointer_up, p);
    if (p.dragging) {
        p.dragging = false;
        deliver(p.press, &Pointer_handler::on_end_drag, p);
    }
    set_hover(p, {});
    p = Pointer{};
}

void Event_system::process(Ui_system& ui) {
    if (!enabled) {
        for (Pointer& p : pointers_)
            if (p.in_use) cancel(p);
        return;
    }
    for (Pointer& p : pointers_)
        p.seen = false;

    for (const Touch& touch : Input::touches()) {
        Pointer* p = find(touch.id, false);
        if (touch.began_this_frame) {
            // A new finger under an id still held means its release was missed.
            if (p) cancel(*p);
            p = allocate(touch.id, false);
            if (!p) continue;
            press(ui, *p, touch.position);
        } else if (p) {
            move(ui, *p, touch.position);
        }
        if (!p) continue;  // went down while the system was off
        p->seen = true;
        if (touch.phase == Touch_phase::ended) release(ui, *p, true);
        if (touch.phase == Touch_phase::canceled) release(ui, *p, false);
    }

    // The mouse's left button is one more finger, present while held.
    const glm::vec2 mouse = Input::mouse_position();
    const bool went_down = Input::mouse_button_down(0);
    const bool went_up = Input::mouse_button_up(0);
    const bool held = Input::mouse_button(0);
    Pointer* m = find(mouse_pointer_id, true);
    if (m) {
        m->seen = true;
        move(ui, *m, mouse);
        // Not held and no release seen: input was reset (focus lost), so no click.
        if (went_up || !held) {
            release(ui, *m, went_up);
            m = nullptr;
        }
    }
    if (!m && went_down) {
        m = allocate(mouse_pointer_id, true);
        if (m) {
            m->seen = true;
            press(ui, *m, mouse);
            if (!held) release(ui, *m, true);
        }
    }

    // Fingers that vanished without ending (input reset).
    for (Pointer& p : pointers_)
        if (p.in_use && !p.seen) cancel(p);
}

}  // namespace platform
