/*
 * Turns touches, the left mouse button and navigation input into Pointer_handler calls on UI
 * objects. In each process call a finger or held button owns a Pointer slot that goes through
 * press, move and then release or cancel; the focus comes last, because a press in the same frame
 * hides it. Both routes send their events through deliver, so a handler sees a confirm press much
 * like a finger. Slots and focus fields keep raw pointers between calls, and forget clears those
 * that belong to a given handler.
 */
#include "platform/event_system.h"

#include "platform/canvas.h"
#include "platform/game_object.h"
#include "platform/graphic.h"
#include "platform/hit_test_filter.h"
#include "platform/input.h"
#include "platform/pointer_handler.h"
#include "platform/rect_layout.h"
#include "platform/time.h"
#include "platform/ui_system.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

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
            // The point is converted to the node's space only when a live filter needs it, and
            // once for all filters on that node. A transform that cannot be inverted gives no
            // local point, so the hit is refused.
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

// With live_only the result tells whether the object would take an event now. Without it the
// result serves as a Target's key, which stays the same while handlers on the object are enabled
// or disabled.
Pointer_handler* first_handler(const Game_object& object, bool live_only) {
    for (const auto& b : object.behaviours()) {
        auto* handler = dynamic_cast<Pointer_handler*>(b.get());
        if (handler && (!live_only || b->is_active_and_enabled())) return handler;
    }
    return nullptr;
}

}  // namespace

// Walks canvases and their nodes from last to first, so of several graphics under the point the
// one listed last wins.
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
            // The point is brought into the node's space instead of the rectangle into screen
            // space, so rotated and scaled elements are tested by their exact shape.
            glm::mat3 inverse;
            if (!Rect_layout::invert(node.to_screen, inverse)) continue;
            if (!node.rect.contains(Rect_layout::apply(inverse, screen_point))) continue;
            if (!filters_accept(canvas, static_cast<int>(i), screen_point)) continue;
            return &node;
        }
    }
    return nullptr;
}

// The raycast hit decides alone: if it is not interactable the result is empty, and nothing
// beneath it is tried. Otherwise the search climbs from the hit to the nearest ancestor with a
// live handler, so a press on a button's label reaches the button.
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

// Drops each remembered target keyed by this handler. Candidates are blanked in place, not erased,
// so pointers into the list stay valid while handlers run; loops over the list must therefore skip
// entries without an object.
void Event_system::forget(const Pointer_handler& handler) {
    for (Pointer& p : pointers_) {
        // The slot itself stays in use, so the finger is still tracked until it lifts, but its
        // remaining press events reach nobody.
        if (p.press.key == &handler) p.press = {};
        if (p.hover.key == &handler) p.hover = {};
    }
    if (focus_.key == &handler) focus_ = {};
    if (focus_press_.key == &handler) focus_press_ = {};
    if (focus_preferred_.key == &handler) focus_preferred_ = {};
    for (Focus_candidate& c : focus_candidates_)
        if (c.target.key == &handler) c = {};
}

// Touch and mouse ids are separate ranges, so both the id and the kind must match.
Event_system::Pointer* Event_system::find(int id, bool is_mouse) {
    for (Pointer& p : pointers_)
        if (p.in_use && p.is_mouse == is_mouse && p.id == id) return &p;
    return nullptr;
}

// Returns nullptr when all slots are taken. The caller then drops the press, and as later frames
// find no slot for that id, the finger stays ignored until it is pressed anew.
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

// Calls the hook on every live handler of the object, not just the one used as key. An empty
// target is a no-op, so callers can pass a cleared press or hover without checking.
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

// Exit reaches the old target before enter reaches the new one. An unchanged target gets neither,
// so this can be called on each move.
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
    // The press target stays fixed until release, while the hover follows the pointer. Drag, up
    // and click events go to this target even when the pointer is over something else.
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
        // The threshold is a share of the shorter screen side, so a drag takes the same relative
        // travel at any resolution: a drag_threshold of 0.02 on a 1920 by 1080 screen would mean
        // 21.6 pixels. Travel is measured from the press position, so a slow drag adds up over
        // frames.
        const float threshold = drag_threshold * static_cast<float>(std::min(screen.x, screen.y));
        if (d.x * d.x + d.y * d.y >= threshold * threshold) {
            p.dragging = true;
            deliver(p.press, &Pointer_handler::on_begin_drag, p);
        }
    }
    // The move that starts a drag also gets its on_drag here, straight after on_begin_drag. A
    // pointer that rests sends none.
    if (p.dragging && (p.delta.x != 0.0f || p.delta.y != 0.0f))
        deliver(p.press, &Pointer_handler::on_drag, p);
}

// Order matters to handlers: up, click, end of drag, exit. The dragging flag is still set during
// up and click, so a handler can tell a click that ends a drag from a plain one.
void Event_system::release(const Ui_system& ui, Pointer& p, bool may_click) {
    deliver(p.press, &Pointer_handler::on_pointer_up, p);
    // The target is looked up again, so sliding off before lifting gives no click. The
    // press.object test is needed because a press on empty space, released on empty space, would
    // compare equal.
    if (may_click && p.eligible_for_click && p.press.object && target_at(ui, p.position) == p.press)
        deliver(p.press, &Pointer_handler::on_pointer_click, p);
    if (p.dragging) {
        p.dragging = false;
        deliver(p.press, &Pointer_handler::on_end_drag, p);
    }
    set_hover(p, {});
    p = Pointer{};
}

// Closes a press as release does but without a click, so a handler that saw a press or drag begin
// also sees it end.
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
    // Switching the system off ends presses in progress without clicks. Fingers still down are not
    // picked up when it is switched on again, because a slot is given only to a touch that began
    // in that frame.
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
        // A touch that began and ended within one frame has just been pressed above, so a quick
        // tap still gets down, up and click.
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
            // Passing went_up as may_click separates a real release from a button that merely
            // stopped being held.
            release(ui, *m, went_up);
            m = nullptr;
        }
    }
    // Runs after the release above, so a button released and pressed again within one frame closes
    // the old press before opening the new one. If the button is already up again, the whole click
    // completes here.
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
    process_focus(ui);
}

// A confirm press in progress belongs to the old element, so it ends first, without a click. The
// object need not be able to take the focus: when process_focus next gathers candidates and does
// not find it, the nearest candidate takes over. Passing nullptr clears and hides the focus.
void Event_system::set_focus(Game_object* object) {
    release_focus_press(false);
    focus_ = object ? Target{object, first_handler(*object, false)} : Target{};
    focus_shown_ = object != nullptr;
}

void Event_system::claim_directions() {
    claimed_frame_ = Time::frame_count;
}

Event_system::Pointer Event_system::focus_pointer() const {
    Pointer p;
    p.id = focus_pointer_id;
    p.position = p.press_position = focus_point_;
    return p;
}

// Rebuilds the list from the current layout, so candidate pointers from an earlier call must not
// be used after this one.
void Event_system::gather_focus_candidates(const Ui_system& ui) {
    focus_candidates_.clear();
    const glm::vec2 screen(ui.screen_size());
    for (const Canvas* canvas : ui.canvases()) {
        if (canvas->nested()) continue;
        for (const Ui_node& node : canvas->nodes()) {
            Pointer_handler* handler = first_handler(*node.object, true);
            if (!handler || !handler->accepts_focus()) continue;
            const glm::vec2 centre = Rect_layout::apply(node.to_screen, node.rect.center());
            if (centre.x < 0.0f || centre.y < 0.0f || centre.x > screen.x || centre.y > screen.y)
                continue;
            // Only what a finger at its centre would press: on top, shown, interactable.
            if (handler_at(ui, centre) != node.object) continue;
            // Grows a screen-space box around the four transformed corners and keeps half its
            // size: corners from (100, 40) to (300, 100) give (100, 30). For a rotated element the
            // box is larger than the element.
            glm::vec2 lo = centre;
            glm::vec2 hi = centre;
            const glm::vec2 a = node.rect.min();
            const glm::vec2 b = node.rect.max();
            for (const glm::vec2 corner : {a, b, glm::vec2(a.x, b.y), glm::vec2(b.x, a.y)}) {
                const glm::vec2 p = Rect_layout::apply(node.to_screen, corner);
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            focus_candidates_.push_back({Target{node.object, first_handler(*node.object, false)},
                                         handler, centre, (hi - lo) * 0.5f});
        }
    }
}

const Event_system::Focus_candidate* Event_system::focus_candidate(const Target& target) const {
    // Without this check an empty target would match a candidate that forget has blanked.
    if (!target.object) return nullptr;
    for (const Focus_candidate& c : focus_candidates_)
        if (c.target == target) return &c;
    return nullptr;
}

const Event_system::Focus_candidate* Event_system::nearest_candidate(glm::vec2 point) const {
    const Focus_candidate* best = nullptr;
    float best_distance = 0.0f;
    bool best_preferred = false;
    for (const Focus_candidate& c : focus_candidates_) {
        if (!c.target.object) continue;
        const bool preferred = c.handler->prefers_focus();
        const glm::vec2 d = c.centre - point;
        const float distance = glm::dot(d, d);
        // A preferred candidate beats any other at whatever distance; the squared distance decides
        // only between candidates of the same kind.
        if (!best || (preferred && !best_preferred) ||
            (preferred == best_preferred && distance < best_distance)) {
            best = &c;
            best_distance = distance;
            best_preferred = preferred;
        }
    }
    return best;
}

const Event_system::Focus_candidate* Event_system::candidate_toward(const Focus_candidate& from,
                                                                    Navigation move) const {
    const glm::vec2 way = move == Navigation::up     ? glm::vec2(0.0f, 1.0f)
                          : move == Navigation::down ? glm::vec2(0.0f, -1.0f)
                          : move == Navigation::left ? glm::vec2(-1.0f, 0.0f)
                                                     : glm::vec2(1.0f, 0.0f);
    const Focus_candidate* best = nullptr;
    float best_score = 0.0f;
    for (const Focus_candidate& c : focus_candidates_) {
        if (!c.target.object || c.target == from.target) continue;
        const glm::vec2 d = c.centre - from.centre;
        const float along = glm::dot(d, way);
        if (along < 1.0f) continue;  // not that way
        // Sideways, how far their boxes are apart (0 when they face each other) and how
        // far their centres are.
        const glm::vec2 side(way.y, way.x);
        const float aside = std::abs(glm::dot(d, side));
        // Moving up between elements 100 wide, one at offset (30, 100) has no gap and scores 100 +
        // 0 + 3 = 103. One at (200, 60) has a gap of 200 - 100 = 100 and scores 60 + 200 + 20 =
        // 280, so the first wins although it is further up.
        const float gap = std::max(aside - glm::dot(from.half + c.half, glm::abs(side)), 0.0f);
        // What lies straight that way beats a nearer step aside.
        const float score = along + 2.0f * gap + 0.1f * aside;
        if (!best || score < best_score) {
            best = &c;
            best_score = score;
        }
    }
    return best;
}

const Event_system::Focus_candidate* Event_system::next_candidate(
    const Focus_candidate& from) const {
    // Reading order: rows top to bottom (centres closer than half a button share a row),
    // left to right within a row.
    const auto reads_before = [](const Focus_candidate& a, const Focus_candidate& b) {
        const float row = std::min(a.half.y, b.half.y);
        // With half heights 20 and 30, centres at y 300 and 285 differ by 15, which is within 20,
        // so they share a row and x decides.
        if (std::abs(a.centre.y - b.centre.y) > row) return a.centre.y > b.centre.y;
        return a.centre.x < b.centre.x;
    };
    const Focus_candidate* after = nullptr;
    const Focus_candidate* first = nullptr;
    for (const Focus_candidate& c : focus_candidates_) {
        if (!c.target.object) continue;
        // Tracked before the skip below, so the starting element can be the first one too. A lone
        // candidate then leads back to itself, which move_focus ignores.
        if (!first || reads_before(c, *first)) first = &c;
        if (c.target == from.target || !reads_before(from, c)) continue;
        if (!after || reads_before(c, *after)) after = &c;
    }
    return after ? after : first;  // from the last one on to the first
}

void Event_system::release_focus_press(bool may_click) {
    if (!focus_press_.object) return;
    const Target pressed = focus_press_;
    // Cleared before the calls, so a handler that changes the focus from inside one of them does
    // not trigger a second release.
    focus_press_ = {};
    const Pointer p = focus_pointer();
    deliver(pressed, &Pointer_handler::on_pointer_up, p);
    if (may_click && pressed == focus_) deliver(pressed, &Pointer_handler::on_pointer_click, p);
    deliver(pressed, &Pointer_handler::on_pointer_exit, p);
}

void Event_system::move_focus(const Focus_candidate* to) {
    if (!to || to->target == focus_) return;
    release_focus_press(false);  // a press that leaves its element clicks nothing
    focus_ = to->target;
    // Remembered so that, if the element disappears, the search for a replacement starts where it
    // was.
    focus_point_ = to->centre;
}

void Event_system::process_focus(const Ui_system& ui) {
    // A claim covers its own frame and the next: made in frame 10, it still holds in 11.
    // Engine::frame handles the UI before the update phase, so game code that claims in each
    // update keeps the directions without a gap.
    const bool claimed = Time::frame_count - claimed_frame_ <= 1;
    const bool pointer_used = Input::mouse_button_down(0) ||
                              std::any_of(Input::touches().begin(), Input::touches().end(),
                                          [](const Touch& t) { return t.began_this_frame; });
    // Only the display is switched off; focus_ is kept, so the next move or confirm can bring the
    // focus back on the same element.
    if (pointer_used || claimed || !enabled) {
        release_focus_press(false);
        focus_shown_ = false;
        return;
    }
    const Navigation move = Input::navigation();
    const bool confirm_down = Input::confirm_down();
    const bool confirm_up = Input::confirm_up();
    // Nothing to look at while the focus hides and nobody asks for it.
    if (!focus_shown_ && move == Navigation::none && !confirm_down && !focus_press_.object) return;

    gather_focus_candidates(ui);
    const glm::vec2 screen(ui.screen_size());
    const Focus_candidate* current = focus_candidate(focus_);
    const auto preferred =
        std::find_if(focus_candidates_.begin(), focus_candidates_.end(),
                     [](const auto& c) { return c.target.object && c.handler->prefers_focus(); });
    const Target came = preferred != focus_candidates_.end() ? preferred->target : Target{};
    // A window came (also while the focus hid, which stops this being looked at): its
    // button takes the focus.
    if (came.object && !(came == focus_preferred_) && current) {
        move_focus(&*preferred);
        current = focus_candidate(focus_);
    }
    // Stored on each pass, so a preferred element takes the focus once, when it appears, and the
    // player can then move away from it. With none present this becomes empty, and a later return
    // counts as new.
    focus_preferred_ = came;
    if (!current) {
        // Gone (covered, hidden, destroyed) or never set: the nearest element takes it.
        release_focus_press(false);
        focus_ = {};
        // A negative x counts as no earlier place, and the search starts from the middle of the
        // screen.
        const glm::vec2 from = focus_point_.x >= 0.0f ? focus_point_ : screen * 0.5f;
        current = nearest_candidate(from);
        if (current) {
            focus_ = current->target;
            focus_point_ = current->centre;
        }
        // The move or confirm that shows the focus does nothing more.
        if (!focus_shown_) {
            focus_shown_ = current != nullptr;
            return;
        }
    } else if (!focus_shown_) {
        focus_shown_ = true;
        focus_point_ = current->centre;
        return;
    }
    if (!current) return;
    focus_point_ = current->centre;

    // A handler that returns true has used the move itself, and the focus stays where it is.
    if (move != Navigation::none && !current->handler->on_focus_move(move))
        move_focus(move == Navigation::next ? next_candidate(*current)
                                            : candidate_toward(*current, move));
    // Looked up again because the move, or a handler it called, may have changed the focus or
    // blanked the entry. A confirm in the same frame thus presses the newly focused element.
    current = focus_candidate(focus_);
    if (confirm_down && current && current->handler->presses_on_confirm() && !focus_press_.object) {
        focus_press_ = focus_;
        const Pointer p = focus_pointer();
        deliver(focus_press_, &Pointer_handler::on_pointer_enter, p);
        deliver(focus_press_, &Pointer_handler::on_pointer_down, p);
    }
    // Comes after the press, so a confirm that goes down and up within one frame still clicks.
    // With no press in progress it does nothing.
    if (confirm_up) release_focus_press(true);
}

}  // namespace platform
