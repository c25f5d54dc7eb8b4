/*
 * Plays the match by itself, producing touches that Player_input reads through touch_feed. Each
 * late_update takes a snapshot of the match into view_, steers from it to a unit run direction or
 * zero, limits the turn, and presses that direction as one finger on the virtual stick. Steering
 * predicts the ball's flight, picks a meeting point and an aim at a ghost, and adds a push away
 * from danger. The chosen direction, meeting frame and flight direction carry over to the next
 * frame to keep the run steady. The tutorial button is pressed separately through queued input.
 */
#include "match/autoplay.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "ball/ball.h"
#include "ball/ball_settings.h"
#include "frontend/button_state.h"
#include "core/require.h"
#include "match/match.h"
#include "match/tutorial.h"
#include "opponents/chef.h"
#include "opponents/ghost.h"
#include "platform/circle_collider.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/raycast_hit.h"
#include "platform/rigid_body.h"
#include "platform/scene.h"
#include "platform/ui_node.h"
#include "platform/ui_system.h"
#include "player/bob.h"
#include "player/character.h"
#include "player/player_input.h"

namespace {

// Converts speeds per second into steps per frame: a ball at speed 12 covers 0.4 units each frame.
constexpr float frame_seconds = 1.0f / 30.0f;

glm::vec2 flat(glm::vec3 v) {
    return {v.x, v.y};
}

glm::vec2 unit_or_zero(glm::vec2 v) {
    const float length = glm::length(v);
    // Tiny vectors become exactly zero, which callers test for with plain comparisons.
    return length > 1e-5f ? v / length : glm::vec2(0.0f);
}

bool is_live(const platform::Collider* collider) {
    return collider && collider->enabled() && collider->game_object().active_in_hierarchy();
}

/// p kept inside rect shrunk by inset on every side.
glm::vec2 keep_inside(glm::vec2 p, const platform::Rect& rect, float inset) {
    const glm::vec2 lo = rect.min() + glm::vec2(inset);
    const glm::vec2 hi = rect.max() - glm::vec2(inset);
    // When the rect is narrower than two insets the bounds cross, which std::clamp does not allow,
    // so that axis uses the centre.
    return {lo.x < hi.x ? std::clamp(p.x, lo.x, hi.x) : rect.center().x,
            lo.y < hi.y ? std::clamp(p.y, lo.y, hi.y) : rect.center().y};
}

/// h turned toward axis just enough to lie within max_degrees of it.
glm::vec2 within_cone(glm::vec2 h, glm::vec2 axis, float max_degrees) {
    const glm::vec2 a = unit_or_zero(axis);
    if (a.x == 0.0f && a.y == 0.0f) return h;
    const float cos_max = std::cos(glm::radians(max_degrees));
    if (glm::dot(h, a) >= cos_max) return h;
    // The cross product's sign tells which side of the axis h lies on. With axis (1, 0), h (0, 1)
    // and a limit of 60 degrees, the result is (0.5, 0.866).
    const float side = a.x * h.y - a.y * h.x >= 0.0f ? 1.0f : -1.0f;
    const float angle = glm::radians(max_degrees) * side;
    const float c = std::cos(angle), s = std::sin(angle);
    return {a.x * c - a.y * s, a.x * s + a.y * c};
}

}  // namespace

bool Autoplay::switched_on = false;

Autoplay* Autoplay::attach_if_on(platform::Scene& scene, Player_input& input) {
    if (!switched_on) return nullptr;
    Autoplay& player = scene.create("autoplay").add<Autoplay>();
    input.touch_feed = &player;
    return &player;
}

Autoplay::Autoplay() {
    fingers_.reserve(2);
}

void Autoplay::start() {
    require(match, "Autoplay::match");
}

const std::vector<platform::Touch>& Autoplay::touches() const {
    return fingers_;
}

void Autoplay::late_update() {
    Match* g = match;
    press_tutorial_button(*g);
    look(view_);
    // This is the direction after last frame's turn limit, so a large turn spreads over several
    // frames.
    const glm::vec2 previous = wish;
    wish = steer(view_);
    wish = limit_turn(previous, wish);
    // The active test comes first, so focus_frames does not advance while play is inactive. A
    // lapse overrides the turn limit and lifts the finger at once.
    if (view_.active && tire(g->round)) wish = {0.0f, 0.0f};
    const Player_input& input = *g->input;
    const float radius =
        input.stick_data.radius > 0.0f ? input.stick_data.radius : input.stick_radius();
    // Once the input has taken up this finger, its own stick centre is the one to drag from. Until
    // then stick_center is used.
    const bool owns_stick =
        !fingers_.empty() && input.stick_data.touched && input.finger_index == fingers_[0].id;
    press(wish, owns_stick ? input.stick_data.center : stick_center, radius);
}

void Autoplay::press_tutorial_button(Match& match) {
    // Far from the stick's finger ids, which count up from 1.
    constexpr int button_finger = 1 << 20;
    // The release comes before the visibility checks, so a button hidden by its own press cannot
    // leave the finger down.
    if (button_down_) {
        platform::Input::queue_touch_up(button_finger);
        button_down_ = false;
        return;
    }
    const Button_state* button = match.tutorial ? match.tutorial->continue_button : nullptr;
    if (!button || !button->game_object().active_in_hierarchy()) {
        button_frames_ = 0;
        return;
    }
    // The button must stay visible for read_frames updates in a row, since hiding it resets the
    // count.
    if (++button_frames_ < read_frames) return;

    const platform::Ui_system& ui = platform::Engine::get().ui();
    const platform::Ui_node* node = ui.find_node(button->transform());
    if (!node) return;
    const glm::vec2 centre = node->rect.min() + 0.5f * (node->rect.max() - node->rect.min());
    const glm::vec3 screen = node->to_screen * glm::vec3(centre, 1.0f);
    // Screen points are y-up pixels, as the layout's.
    platform::Input::queue_touch_down(button_finger, {screen.x, screen.y});
    button_down_ = true;
    button_frames_ = 0;
}

bool Autoplay::tire(int round) {
    lapsing = false;
    if (lapse_frames <= 0 || round < lapse_round) return false;
    ++focus_frames;
    // Lapses come more often in later rounds: with lapse_every 300 and lapse_round 5, round 10
    // gives a period of 150 frames. The lower bound of two lapse lengths keeps at least half of
    // each period attentive.
    const int period = std::max(2 * lapse_frames, lapse_every * lapse_round / round);
    lapsing = focus_frames % period < lapse_frames;
    return lapsing;
}

void Autoplay::look(View& view) {
    view.active = false;
    view.foe_count = 0;
    Match* g = match;
    const Bob& bob = *g->bob;
    const Character& character = *bob.character;
    const Ball& ball = *g->ball;

    view.active =
        !g->input->disabled && !g->paused && g->state_machine.state != &g->game_over_state;
    // The state test short-circuits, so tutorial is dereferenced only in start_state, where it
    // must be set.
    view.wants_a_run = g->state_machine.state == &g->start_state &&
                       g->tutorial->step <= Tutorial::Step::waiting_for_run;
    view.bob = flat(character.transform().position());
    view.bob_body = flat(character.body->transform().position());
    view.bob_radius = character.body->radius();
    view.reach = bob.swing_collider ? bob.swing_collider->radius() : 1.1f;
    view.bob_speed = g->tuning.max_speed;
    view.facing =
        character.rotate ? unit_or_zero(flat(character.rotate->up())) : glm::vec2(0.0f, -1.0f);
    view.untouchable = !is_live(character.body);

    // The order decides the state: an inactive ball or container overrides everything, and an
    // active ghost_collider means in play even when ball_start is active too.
    if (!ball.ball_container->game_object().active_in_hierarchy() ||
        !ball.game_object().active_in_hierarchy())
        view.ball_state = Ball_state::out;
    else if (ball.ghost_collider->game_object().active_self())
        view.ball_state = Ball_state::in_play;
    else if (ball.ball_start->game_object().active_in_hierarchy())
        view.ball_state = Ball_state::waiting;
    else
        view.ball_state = Ball_state::out;
    view.ball = flat(ball.swing_trigger->transform().position());
    view.ball_direction = ball.current_direction;
    view.ball_speed = ball.settings ? ball.settings->speed : 12.0f;
    view.ball_radius = ball.own_collider ? ball.own_collider->radius()
                                         : (ball.settings ? ball.settings->radius : 0.075f);
    // Wall hits the ball can still take; predict_path ends the flight at the hit that exceeds this
    // number.
    view.strikes_left = g->max_x() - g->wall_hits;
    view.field = g->tuning.field();
    view.walls = g->wall_layer_mask;

    for (Ghost* ghost : g->ghost_list) {
        // The foes array is bounded by max_foes, and ghosts skipped below do not use up a slot.
        if (view.foe_count >= max_foes) break;
        if (!ghost || !ghost->character || !ghost->character->body) continue;
        const auto* state = ghost->state_machine.state;
        if (state == &ghost->leaving_state || state == &ghost->empty_state) continue;
        Foe& foe = view.foes[static_cast<std::size_t>(view.foe_count++)];
        const platform::Circle_collider& body = *ghost->character->body;
        foe.position = flat(body.transform().position());
        foe.velocity = ghost->character->rigid_body ? ghost->character->rigid_body->velocity()
                                                    : glm::vec2(0.0f);
        foe.radius = body.radius();
        const bool body_on = is_live(&body);
        // A ghost in start_state counts as solid before its collider is live, so the player keeps
        // away from it, but it is not hittable and choose_aim passes it over.
        foe.solid = body_on || state == &ghost->start_state;
        foe.hunting = ghost->hunt;
        foe.hittable = body_on;
        foe.knife_zone = 0.0f;
        foe.knife_center = flat(ghost->transform().position());
        const Chef* chef = ghost->chef;
        if (chef && (state == &ghost->floating_state || state == &ghost->chef_state)) {
            // The larger of the two circles becomes the knife zone; 0 stays as the mark for no
            // knife.
            for (const platform::Transform* part : {chef->trigger, chef->swing_collider}) {
                if (!part) continue;
                const auto* zone = part->game_object().get<platform::Circle_collider>();
                if (zone) foe.knife_zone = std::max(foe.knife_zone, zone->radius());
            }
        }
    }
}

glm::vec2 Autoplay::steer(const View& view) {
    // Saved before the reset below, because the in-play branch tries to keep last frame's meeting.
    const int planned = meet_frame;
    target = -1;
    meet_frame = -1;
    path_count = 0;
    push = {0.0f, 0.0f};
    if (!view.active) return {0.0f, 0.0f};
    push = dodge(view);

    const float standoff = std::max(0.3f, view.reach * standoff_share);
    const float inset = view.bob_radius * 0.6f;
    // At a speed of 6 units per second the player covers 0.2 units a frame, so this is 5 frames
    // per unit.
    const float frames_per_unit = 1.0f / (view.bob_speed * frame_seconds);
    glm::vec2 go{0.0f};

    if (view.ball_state == Ball_state::waiting) {
        meet_frame = 0;
        meet_point = view.ball;
        aim = choose_aim(view, meet_point);
        spot = keep_inside(meet_point - aim * standoff, view.field, inset);
    } else if (view.ball_state == Ball_state::in_play) {
        path_count = predict_path(view);
        const glm::vec2 flight = unit_or_zero(view.ball_direction);
        // Allows under one degree of change, so a bounce or a strike normally discards the old
        // plan. A zero direction never matches.
        const bool same_flight = glm::dot(flight, planned_flight_) > 0.9999f;
        planned_flight_ = flight;
        // Frames the player would arrive after the ball at flight point k (negative: early).
        auto lateness = [&](int k) {
            const glm::vec2 b = path[static_cast<std::size_t>(k)].position;
            const glm::vec2 h = choose_aim(view, b);
            const glm::vec2 s = keep_inside(b - h * standoff, view.field, inset);
            // Stopping within arrive_distance is enough, and the start delay is charged only when
            // a run is needed.
            const float run = std::max(0.0f, glm::length(s - view.bob) - arrive_distance);
            const float need =
                run * frames_per_unit + (run > 0.0f ? start_delay / frame_seconds : 0.0f);
            return need - static_cast<float>(k);
        };
        int best = -1;
        // Keep to the meeting planned last frame while it still works: re-planning toward an
        // earlier point would have the player run at the ball and send it back the way it
        // came.
        if (same_flight && planned >= 1 && planned - 1 < path_count &&
            lateness(planned - 1) <= 0.0f)
            best = planned - 1;
        // Else the first point of the flight the player can reach in time; failing that, the
        // last one.
        for (int k = 0; best < 0 && k < path_count; ++k) {
            const glm::vec2 b = path[static_cast<std::size_t>(k)].position;
            // Cheap bound first: even the nearest waiting spot must be reachable.
            const float bound = std::max(0.0f, glm::length(b - view.bob) - standoff - view.reach);
            // Skipping saves the aim search and its raycasts for points that are plainly too far.
            // The last point is never skipped, so a non-empty path always yields a meeting.
            if (bound * frames_per_unit > static_cast<float>(k) + 0.5f && k + 1 < path_count)
                continue;
            if (lateness(k) <= 0.0f || k + 1 == path_count) best = k;
        }
        if (best >= 0) {
            meet_frame = best;
            meet_point = path[static_cast<std::size_t>(best)].position;
            // Evaluated again because the lateness checks left target set for whichever point was
            // tried last.
            aim = choose_aim(view, meet_point);
            spot = keep_inside(meet_point - aim * standoff, view.field, inset);
        }
    }

    if (meet_frame >= 0) {
        const glm::vec2 to = spot - view.bob;
        const float distance = glm::length(to);
        // Frames needed to cover the standoff, plus one: 0.9 units at 5 frames per unit gives 5 +
        // 1 = 6.
        const int lead_frames = static_cast<int>(std::ceil(standoff * frames_per_unit)) + 1;
        if (distance > arrive_distance)
            go = to / distance;
        else if (meet_frame <= lead_frames || glm::dot(view.facing, aim) < 0.985f)
            go = aim;  // step into the ball, or turn to face the aim while waiting
    }

    // The ball about to come into reach on the way to the spot: the racket fires along the
    // run direction, so face a useful way now, as near the target as the reach cone allows.
    if (view.ball_state == Ball_state::in_play && meet_frame > imminent_frames) {
        // Takes the first predicted point within reach and replaces the planned meeting with it,
        // keeping the player where it stands as the spot.
        for (int k = 0; k <= imminent_frames && k < path_count; ++k) {
            const glm::vec2 b = path[static_cast<std::size_t>(k)].position;
            const glm::vec2 to_ball = b - view.bob;
            if (glm::length(to_ball) > view.reach + view.ball_radius) continue;
            const glm::vec2 h = choose_aim(view, b);
            go = within_cone(h, to_ball, cone_angle);
            meet_frame = k;
            meet_point = b;
            aim = go;
            spot = view.bob;
            break;
        }
    }

    // The guided match's first step: a short run toward the middle.
    if (view.wants_a_run && go == glm::vec2(0.0f)) {
        // Used only when nothing else asks for movement. Close to the middle the direction would
        // be unreliable, so it runs straight up instead.
        const glm::vec2 to_middle = view.field.center() - view.bob;
        go = glm::length(to_middle) > 0.5f ? glm::normalize(to_middle) : glm::vec2(0.0f, 1.0f);
    }

    // Evasion is blended with the run rather than replacing it, and since the sum is normalized, a
    // strong push mostly changes the heading. An exact standoff between the two gives zero, which
    // lifts the finger.
    const glm::vec2 result = go + push * dodge_weight;
    return unit_or_zero(result);
}

void Autoplay::press(glm::vec2 run_direction, glm::vec2 current_center, float stick_radius) {
    if (run_direction.x == 0.0f && run_direction.y == 0.0f) {
        // The finger simply disappears from the list; no ended phase is reported.
        fingers_.clear();
        return;
    }
    if (fingers_.empty()) {
        // A new finger first lands on the centre without any drag. The direction takes effect from
        // the next call, and each press gets a fresh id.
        platform::Touch touch;
        touch.id = next_finger_id_++;
        touch.position = stick_center;
        touch.phase = platform::Touch_phase::began;
        touch.began_this_frame = true;
        fingers_.push_back(touch);
        return;
    }
    platform::Touch& touch = fingers_[0];
    // The finger sits at a fixed share of the radius, so only the direction varies, not the
    // strength.
    const glm::vec2 to = current_center + run_direction * (stick_radius * drag_share);
    touch.delta = to - touch.position;
    touch.phase = (touch.delta.x == 0.0f && touch.delta.y == 0.0f)
                      ? platform::Touch_phase::stationary
                      : platform::Touch_phase::moved;
    touch.position = to;
    touch.began_this_frame = false;
}

// Fills path with one ball position per frame, starting with the present one, and returns how many
// entries are valid. Walls reflect the ball, and a single frame may contain several bounces.
int Autoplay::predict_path(const View& view) {
    glm::vec2 p = view.ball;
    glm::vec2 d = unit_or_zero(view.ball_direction);
    path[0] = {p, 0};
    if (d.x == 0.0f && d.y == 0.0f) return 1;
    const float step = view.ball_speed * frame_seconds;
    const bool engine = platform::Engine::exists() && view.walls != 0;
    // With 2 strikes left, two bounces are followed and the third returns k, leaving entries 0 to
    // k - 1 valid.
    int bounces = 0;
    for (int k = 1; k <= path_frames; ++k) {
        float remaining = step;
        // At most four casts a frame, so a ball caught in a corner cannot loop endlessly; any
        // distance left over is dropped.
        for (int guard = 0; remaining > 1e-5f && guard < 4; ++guard) {
            platform::Raycast_hit hit;
            if (engine && platform::Engine::get().physics().circle_cast(
                              p, view.ball_radius, d, remaining, view.walls, hit)) {
                // The small shift off the wall keeps the next cast from starting in contact with
                // the surface just hit.
                p = hit.centroid + hit.normal * 1e-3f;
                remaining -= hit.distance;
                d = platform::math::reflect(d, hit.normal);
                // The hit that would lose the ball ends the useful flight.
                if (++bounces > view.strikes_left) return k;
            } else {
                p += d * remaining;
                remaining = 0.0f;
            }
        }
        path[static_cast<std::size_t>(k)] = {p, bounces};
    }
    return path_frames + 1;
}

// Returns a unit direction from point toward the hittable ghost with the lowest score and leaves
// its index in target, or -1 when there is none. The score is distance, adjusted for walls and
// hunting.
glm::vec2 Autoplay::choose_aim(const View& view, glm::vec2 point) {
    target = -1;
    float best_score = 1e9f;
    glm::vec2 best_direction{0.0f};
    const bool engine = platform::Engine::exists() && view.walls != 0;
    for (int i = 0; i < view.foe_count; ++i) {
        const Foe& foe = view.foes[static_cast<std::size_t>(i)];
        if (!foe.hittable) continue;
        float distance = glm::length(foe.position - point);
        // A ghost practically on the point gives no usable direction.
        if (distance < 1e-3f) continue;
        // Lead the ghost by its drift over the ball's flight time.
        const glm::vec2 led = foe.position + foe.velocity * (distance / view.ball_speed);
        const glm::vec2 to = led - point;
        distance = glm::length(to);
        if (distance < 1e-3f) continue;
        const glm::vec2 direction = to / distance;
        float score = distance;
        platform::Raycast_hit hit;
        // A wall in between is a heavy penalty, not an exclusion, so a blocked ghost is still
        // chosen when no clear one scores better.
        if (engine &&
            platform::Engine::get().physics().raycast(point, direction, distance, view.walls, hit))
            score += 50.0f;
        // A hunter 5 units away scores 3.5 and beats a calm ghost at 4.
        if (foe.hunting) score -= 1.5f;
        if (score < best_score) {
            best_score = score;
            best_direction = direction;
            target = i;
        }
    }
    if (target >= 0) return best_direction;
    // With no target the ball is sent toward the middle of the field, or straight up when it is
    // already near there.
    const glm::vec2 to_middle = view.field.center() - point;
    if (glm::length(to_middle) < 0.5f) return {0.0f, 1.0f};
    return glm::normalize(to_middle);
}

glm::vec2 Autoplay::limit_turn(glm::vec2 previous, glm::vec2 next) const {
    const bool was_running = previous.x != 0.0f || previous.y != 0.0f;
    const bool runs = next.x != 0.0f || next.y != 0.0f;
    // Starting and stopping are immediate; only a change between two running directions is
    // limited.
    if (!was_running || !runs || glm::dot(previous, next) >= std::cos(glm::radians(max_turn)))
        return next;
    // Turns the shorter way; an exact reversal has a cross product of zero and goes
    // counterclockwise. With max_turn 30, going from (1, 0) to (0, 1) yields (0.866, 0.5) this
    // frame.
    const float side = previous.x * next.y - previous.y * next.x >= 0.0f ? 1.0f : -1.0f;
    const float a = glm::radians(max_turn) * side;
    return {previous.x * std::cos(a) - previous.y * std::sin(a),
            previous.x * std::sin(a) + previous.y * std::cos(a)};
}

// Sums a push away from each solid ghost, growing with how deep the player is in its margin. The
// result is not normalized, so steer can weigh a close threat above a distant one.
glm::vec2 Autoplay::dodge(const View& view) const {
    glm::vec2 away_sum{0.0f};
    if (view.untouchable) return away_sum;
    for (int i = 0; i < view.foe_count; ++i) {
        const Foe& foe = view.foes[static_cast<std::size_t>(i)];
        if (!foe.solid) continue;
        const float margin = foe.hunting ? hunter_margin : ghost_margin;
        const float zone = foe.radius + view.bob_radius + margin;
        // The nearer of where the ghost is and where its drift takes it shortly.
        glm::vec2 off = view.bob_body - foe.position;
        const glm::vec2 ahead = view.bob_body - (foe.position + foe.velocity * ghost_lookahead);
        if (glm::length(ahead) < glm::length(off)) off = ahead;
        float distance = glm::length(off);
        // Depth is 0 at the zone's edge, 1 at touching circles and more when they overlap. With
        // radii of 0.4 each and a margin of 0.5, a distance of 1.05 gives 0.5.
        float depth = (zone - distance) / margin;
        if (foe.knife_zone > 0.0f) {
            const glm::vec2 knife_off = view.bob_body - foe.knife_center;
            const float knife_distance = glm::length(knife_off);
            const float knife_depth =
                (foe.knife_zone + view.bob_radius + knife_margin - knife_distance) / knife_margin;
            // Only the deeper of body and knife counts, so one ghost never pushes twice.
            if (knife_depth > depth) {
                off = knife_off;
                distance = knife_distance;
                depth = knife_depth;
            }
        }
        if (depth <= 0.0f) continue;
        // Coinciding centres have no direction between them, so a fixed one is used.
        const glm::vec2 away = distance > 1e-4f ? off / distance : glm::vec2(0.0f, -1.0f);
        away_sum += away * depth;
    }
    // Walls alone never push, which leaves the player free to wait near them.
    if (away_sum.x == 0.0f && away_sum.y == 0.0f) return away_sum;
    // While dodging, the walls push back too, so the player slips sideways instead of
    // being pinned.
    const glm::vec2 from_ghosts = away_sum;
    const glm::vec2 lo = view.field.min() + glm::vec2(wall_margin);
    const glm::vec2 hi = view.field.max() - glm::vec2(wall_margin);
    glm::vec2 from_walls{0.0f};
    // Grows linearly from the margin inward: with wall_margin 1, standing 0.25 from the wall gives
    // 0.75, doubled below to 1.5.
    if (view.bob.x < lo.x) from_walls.x += (lo.x - view.bob.x) / wall_margin;
    if (view.bob.x > hi.x) from_walls.x -= (view.bob.x - hi.x) / wall_margin;
    if (view.bob.y < lo.y) from_walls.y += (lo.y - view.bob.y) / wall_margin;
    if (view.bob.y > hi.y) from_walls.y -= (view.bob.y - hi.y) / wall_margin;
    away_sum += from_walls * 2.0f;
    // Pressed straight at a wall the pushes cancel: escape along the wall, toward the
    // middle's side.
    if (glm::dot(from_ghosts, from_walls) < 0.0f &&
        glm::dot(away_sum, from_ghosts) < 0.3f * glm::dot(from_ghosts, from_ghosts)) {
        // Reached when the walls leave less than 0.3 of the ghosts' push. A ghost push of (0, -1)
        // against a wall push of (0, 0.5), doubled, sums to zero, so the escape is (1, 0) or (-1,
        // 0).
        glm::vec2 along{-from_ghosts.y, from_ghosts.x};
        if (glm::dot(along, view.field.center() - view.bob) < 0.0f) along = -along;
        // The sideways escape is as strong as the ghosts' push it stands in for.
        away_sum += unit_or_zero(along) * glm::length(from_ghosts);
    }
    return away_sum;
}
