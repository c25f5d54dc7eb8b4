/*
 * Runs a ghost's life from rising out of a hole, through floating about the arena, to being hit
 * and removed. Behaviour is split between a state machine, which decides how the ghost moves, and
 * keyframe sequences, which play the spawn and the death and switch states at their ends. A ball
 * contact is recorded in the collision callback, and its score and damage are settled in a later
 * update once the clock is no longer frozen. Small ghosts then go through two death sequences and
 * are removed, while the big one is handed to its chef, who returns it to floating or sends it out
 * sideways. Spawning through reset reuses the same object, so state kept from an earlier life has
 * to be set again there.
 */
#include "opponents/ghost.h"

#include <algorithm>
#include <cmath>

#include "audio/sound_player.h"
#include "ball/ball.h"
#include "ball/ball_settings.h"
#include "core/easing.h"
#include "core/require.h"
#include "core/tint.h"
#include "core/transforms.h"
#include "core/vectors.h"
#include "core/timers.h"
#include "effects/figure_sprite_sets.h"
#include "ball/ball_trail.h"
#include "match/match.h"
#include "opponents/chef.h"
#include "platform/box_collider.h"
#include "platform/circle_collider.h"
#include "platform/collision.h"
#include "platform/events_writer.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/random.h"
#include "platform/rigid_body.h"
#include "platform/sprite_mask.h"
#include "platform/sprite_renderer.h"
#include "player/bob.h"
#include "player/character.h"

// Indexed by ghost type, as remove_dead does.
std::vector<Pool<Ghost>> Ghost::ghost_pools;

namespace {

namespace math = platform::math;

// 180 degrees to either side leaves every heading open; a smaller half range marks a ghost that is
// outside its field.
constexpr float full_range = 180.0f;
/// Half range of the allowed headings outside the field on one axis, and on both.
constexpr float one_axis_range = 81.0f;
// Around an inward diagonal at 45 degrees this allows 4.5 to 85.5 degrees, so every allowed
// heading leads back on both axes. The single-axis 81 likewise stays 9 degrees short of running
// along the wall.
constexpr float two_axis_range = 40.5f;
/// Knock-back dash of a ghost killed by the ball, world units.
constexpr float knock_back_length = 0.7f;
/// Spawn points keep this many diameters (of each ghost) apart.
constexpr float spawn_spacing = 1.35f;
constexpr int spawn_tries = 20;
/// A leaving big ghost is gone once this far left or right of the arena's centre.
constexpr float leave_distance = 10.0f;

// Without a Timers instance the clock counts as running.
bool clock_frozen() {
    return Timers::instance && Timers::instance->frozen;
}

platform::Transform* lean_pivot(const Character& character) {
    return character.renderer ? character.renderer->transform().parent() : nullptr;
}

void set_lean(const Character& character, float z) {
    if (platform::Transform* pivot = lean_pivot(character))
        pivot->set_local_euler_angles({0.0f, 0.0f, z});
}

void set_active(platform::Transform* transform, bool active) {
    transform->game_object().set_active(active);
}

void play(Sound_player* sound) {
    sound->play();
}

// Using floor keeps negative values in range too: -0.25 gives 0.75.
float frac(float value) {
    return value - std::floor(value);
}

}  // namespace

Ghost::Ghost() = default;

void Ghost::require_parts() const {
    require(match, "Ghost::match");
    require(character, "Ghost::character");
    require(character->body_transform, "Ghost::character->body_transform");
    require(character->display, "Ghost::character->display");
    require(character->renderer, "Ghost::character->renderer");
    require(character->sprites, "Ghost::character->sprites");
    require(character->body, "Ghost::character->body");
    require(character->rigid_body, "Ghost::character->rigid_body");
    require(display, "Ghost::display");
    require(hole, "Ghost::hole");
    require(shadow_sprite, "Ghost::shadow_sprite");
    require(punch, "Ghost::punch");
    require(pop, "Ghost::pop");
    require(scream, "Ghost::scream");
}

// The parts are checked first because the field needs the match's tuning and the character's size.
// The field is computed once here, so a later change to either needs a new call to generate_field.
void Ghost::awake() {
    require_parts();
    chef = game_object().get<Chef>();
    field = generate_field();
    state_machine.state = &floating_state;
    create_animation();

    die.keyframe_times = {2, 5};
    // The two frames of this segment belong to the jump that kill starts; this callback pins the
    // ghost to the jump's target when they are over.
    die.next_keyframe({}, [this] {
        // The dash ends; the squash axes snap to the nearest axis so the spring below
        // squashes the figure straight.
        transform().set_position(character->jump_target_point);
        Transforms::set_sprite_direction(*display, Vectors::nearest_axis(glm::vec2(display->up())));
        match->add_score_point(character);
    });
    die.next_keyframe(
        [this](float t) { character->update_spring(t, match->tuning.bounce_back_squash); },
        [this] { die2.start(); });

    die2.keyframe_times = {4, 6, 20, 5};
    // The whole sequence lasts 35 frames: 4 of waiting, 6 of falling, 20 of lying still and 5 of
    // fading. The height is recorded at the end of the wait because the fall starts from wherever
    // the bobbing left the body.
    die2.next_keyframe({}, [this] {
        set_sprite_set(2);
        death_height = character->body_transform->local_position().y;
    });
    die2.next_keyframe([this](float t) {
        // Quadratic ease-in: from a height of 0.4, t = 0.5 eases to 0.25 and gives 0.3, so the
        // fall starts slowly and speeds up.
        character->body_transform->set_local_position(
            {0.0f, death_height + (0.0f - death_height) * Easing::Quad::In(t), 0.0f});
    });
    die2.next_keyframe({}, [this] { set_active(shadow_sprite, false); });
    die2.next_keyframe([this](float t) { set_alpha(Easing::Sin::InOut(1.0f - t)); },
                       [this] { remove_dead(); });

    floating_state.enter_action = [this] {
        floating_timer.start(match->tuning.float_time);
        // Spawning switches the body off, and this turns it back on, so a rising ghost cannot be
        // hit before it floats.
        set_body_enabled(true);
        if (chef) set_active(chef->trigger, true);
        // Forces a choice of heading at the next floating update instead of waiting for the
        // direction timer.
        float_start = true;
    };
    floating_state.update_action = [this] { floating_update(); };
    floating_state.exit_action = [this] { set_lean(*character, 0.0f); };

    chef_state.update_action = [this] {
        if (chef) chef->do_update();
    };

    leaving_state.enter_action = [this] {
        floating_timer.start(match->tuning.float_time);
        // A lazy ghost gets no thrust in float_and_move and would not reach the leave distance.
        lazy = false;
    };
    leaving_state.update_action = [this] {
        float_and_move();
        if (std::abs(transform().position().x) > leave_distance) remove_dead();
    };
}

// Builds the spawn sequence. The start callback sets lean, mask, transparency and a hidden shadow
// for the rise, and the end of the first segment undoes all four, so a new temporary look needs a
// matching reset there.
void Ghost::create_animation() {
    animation.start_callback = [this] {
        const float spawn_angle = match->tuning.ghost_spawn_angle;
        const bool right = platform::Random::value() < 0.5f;
        const glm::vec2 facing = right ? glm::vec2(1.0f, -1.0f) : glm::vec2(-1.0f, -1.0f);
        set_lean(*character, right ? spawn_angle : -spawn_angle);
        character->change_direction(facing);
        character->set_direction();
        set_active(shadow_sprite, false);
        hole->game_object().set_active(true);
        character->renderer->mask_interaction =
            platform::Sprite_renderer::Mask_interaction::visible_inside_mask;
        character->renderer->mask = hole;
        set_alpha(match->tuning.transparent_alpha);
    };
    // Rise out of the growing hole, stretching to 1.5 times the height.
    animation.next_keyframe(
        [this](float t) {
            const float r = character->radius();
            // The factor passes 1 at about t = 0.46. Until then the body climbs from one radius
            // below ground to ground level while the hole opens; after that the hole stays full
            // size and the body stretches towards 1.5.
            const float a = 1.5f * Easing::Sin::Out(t);
            character->body_transform->set_local_position(
                a < 1.0f ? glm::vec3(0.0f, -r * (1.0f - a), 0.0f) : glm::vec3(0.0f));
            character->body_transform->set_local_scale({1.0f, std::max(1.0f, a), 1.0f});
            hole->transform().set_local_scale(glm::vec3(Easing::Circular::Out(std::min(a, 1.0f))));
        },
        [this] {
            const float r = character->radius();
            const float h = compute_float_height(0.0f);
            // Puts the stretched figure's foot on the ground and its top where the floating
            // figure's squashed top would be. With h = 0.7, r = 0.5 and a squash of 0.8, y is 0.55
            // and the scale 1.1: the half height is then 0.55, so the figure spans 0 to 1.1, which
            // is h + 0.4.
            const float y = (h + r * match->tuning.bounce_back_squash) * 0.5f;
            set_lean(*character, 0.0f);
            character->body_transform->set_local_position({0.0f, y, 0.0f});
            character->body_transform->set_local_scale(
                {match->tuning.jump_squash, r > 0.0f ? y / r : 1.0f, 1.0f});
            character->renderer->mask_interaction =
                platform::Sprite_renderer::Mask_interaction::none;
            play(pop);
            set_active(shadow_sprite, true);
            hole->game_object().set_active(false);
            set_alpha(1.0f);
        });
    // Holds the stretched pose for the segment, then moves to the floating height and normal scale
    // as the floating state takes over.
    animation.next_keyframe({}, [this] {
        character->body_transform->set_local_position({0.0f, compute_float_height(0.0f), 0.0f});
        character->body_transform->set_local_scale(glm::vec3(1.0f));
        state_machine.state = &floating_state;
        character->display->set_local_rotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    });
    // A springy settle while the ghost already floats.
    animation.next_keyframe(
        [this](float t) { character->update_spring(t, match->tuning.bounce_back_squash); });
}

// The order is part of the behaviour. The first death sequence starts the second from its end
// callback, so die2 is updated after die. Hits are settled last, so a death or hurt sequence
// started there gets its first update in the next call.
void Ghost::do_update() {
    animation.update();
    state_machine.update();
    character->do_update();
    die.update();
    die2.update();
    process_hit();
}

// Shrinks the arena to the area where the ghost's ground point may be. With a sensor and radius of
// 0.5, a diameter of 1 and a floor height of 0.6, the sides move in by 1.0, the bottom by 0.8 and
// the top by 1.05. An arena of x -4 to 4 and y -3 to 3 becomes x -3 to 3 and y -2.2 to 1.95.
// Without match or character the result is an empty rectangle.
platform::Rect Ghost::generate_field() const {
    if (!match || !character) return {};
    const platform::Rect arena = match->tuning.field();
    const float s = wall_sensor_radius;
    const float r = character->radius();
    const float d = character->diameter;
    const float h = character->floor_collider ? character->floor_collider->size().y
                                              : d * character->shadow_height;
    float left = arena.x;
    float right = arena.x + arena.width;
    float bottom = arena.y;
    float top = arena.y + arena.height;
    left += s + r;
    right -= s + r;
    const float i = s + r - (d - h) * 0.5f;
    top -= i;
    bottom += i;
    top -= r * 0.5f;
    return {left, bottom, right - left, top - bottom};
}

// Gives the allowed headings as a centre direction and a half range. The way back in comes from
// the sign of the position, which relies on the field lying around the origin. Out on the right at
// x = 3.2 gives (-1, 0) with 81 degrees; out at the lower right gives the diagonal (-0.71, 0.71)
// with 40.5. A hunting ghost is not held back by the field.
Ghost::Angle_range Ghost::check_walls() const {
    const glm::vec2 p = world_xy();
    const bool x_out = p.x > field.x + field.width || p.x < field.x;
    const bool y_out = p.y > field.y + field.height || p.y < field.y;
    if ((!x_out && !y_out) || hunt) return {{1.0f, 0.0f}, full_range};
    glm::vec2 direction{0.0f};
    if (x_out) direction.x = -math::sign(p.x);
    if (y_out) direction.y = -math::sign(p.y);
    return {math::normalized(direction), x_out && y_out ? two_axis_range : one_axis_range};
}

// The result is a vector pointing from this ghost to the other, not a length.
glm::vec2 Ghost::distance_to(const Character& other) const {
    return glm::vec2(other.middle->position()) - glm::vec2(character->middle->position());
}

// Works out a wish, decides whether a new decision is needed, picks a heading or idles, and then
// moves. A decision is made when one is due or when a wish remains, so clearing the wish is how
// the earlier steps keep the present heading.
void Ghost::floating_update() {
    const glm::vec2 current = heading();

    // The wish: toward the player when hunting, else away from the neighbours in reach.
    glm::vec2 wish{0.0f};
    bool may_idle = true;
    Ghost* avoided = nullptr;
    if (hunt) {
        wish = math::normalized(distance_to(*match->bob->character));
        near_ghost = nullptr;
    } else {
        int neighbours = 0;
        for (Ghost* g : match->ghost_list) {
            if (g == this) continue;
            const glm::vec2 v = distance_to(*g->character);
            // Adding both radii makes the sensor radius a gap between outlines: 0.5 with radii 0.4
            // and 0.6 reaches middles up to 1.5 apart.
            if (glm::length(v) <
                match->tuning.ghost_sensor_radius + character->radius() + g->character->radius()) {
                // The vectors add up, so equal neighbours on opposite sides cancel and leave no
                // wish.
                wish -= v;
                avoided = g;
                ++neighbours;
                // A neighbour that idles or has to return to the field may not make room, so this
                // ghost has to move.
                if (g->lazy || g->angel_range.half_range < full_range) may_idle = false;
            }
        }
        if (neighbours == 1) {
            // Remembering the neighbour avoids a fresh random turn on every frame spent near it. A
            // new neighbour, or a heading 45 degrees or more off the wish, brings a new decision.
            if (avoided == near_ghost && math::angle(wish, current) < 45.0f) {
                // Already moving away from it.
                wish = glm::vec2(0.0f);
                avoided = nullptr;
            } else {
                near_ghost = avoided;
            }
        } else {
            avoided = nullptr;
        }
        if (lazy && may_idle) wish = glm::vec2(0.0f);
    }

    const bool due =
        direction_timer.elapsed_this_frame() || float_start ||
        (angel_range.half_range < full_range &&
         math::angle(current, angel_range.direction) > angel_range.half_range && !lazy);
    // Forgetting the neighbour drops the random spread from this decision and lets the same
    // neighbour count as new in the next frame.
    if (due) {
        near_ghost = nullptr;
        avoided = nullptr;
    }

    const bool has_wish = glm::length(wish) > 0.0f;
    if (due || has_wish) {
        // With a laziness of 0.3, a ghost idle for 2 of 10 seconds has a ratio of 0.2 and may idle
        // again; at 4 of 10 seconds it may not.
        float_start = false;
        // A lazy ghost always wakes at its next decision. A ghost that has not moved yet has
        // no ratio of lazy time, so it does not start idling.
        lazy = !lazy && !hunt && may_idle && lazy_at_all && time_counter > 0.0f &&
               time_counter >= match->tuning.lazyness_start_seconds &&
               lazy_counter / time_counter < match->tuning.ghost_lazyness;
        start_direction_timer();
        if (!lazy) {
            const glm::vec2 centre = angel_range.direction;
            const float half = angel_range.half_range;
            if (!has_wish) {
                character->change_direction(
                    math::rotate(centre, platform::Random::range(-1.0f, 1.0f) * half));
            } else if (math::angle(centre, wish) <= half) {
                glm::vec2 direction = math::normalized(wish);
                // The spread is limited to the full range, since turning the wish by up to 45
                // degrees could otherwise leave the allowed headings.
                if (half >= full_range && !hunt && avoided)
                    direction = math::rotate(direction, platform::Random::range(-45.0f, 45.0f));
                character->change_direction(math::normalized(direction));
            } else {
                // The wish lies outside the allowed range: take the nearer edge, unless that
                // is still a turn away from the wish, in which case the ghost idles.
                const glm::vec2 e1 = math::rotate(centre, half);
                const glm::vec2 e2 = math::rotate(centre, -half);
                const float a1 = math::angle(e1, wish);
                const float a2 = math::angle(e2, wish);
                const bool second = a2 < a1;
                // Out on the right, with centre (-1, 0) and half range 81, a wish straight up is 9
                // degrees from the nearer edge and that edge is taken. A wish straight to the
                // right is 99 degrees from both edges, so the ghost idles. A hunting ghost takes
                // the edge in either case.
                if ((second ? a2 : a1) < 90.0f || hunt)
                    character->change_direction(second ? e2 : e1);
                else
                    lazy = true;
            }
        }
    }

    character->set_direction();
    float_and_move();

    if (type == nasty_type && character->rigid_body) {
        const glm::vec2 v = character->rigid_body->velocity();
        character->lean_running(10.0f, max_speed > 0.0f ? glm::length(v) / max_speed : 0.0f,
                                math::normalized(v));
    }
}

// Moves the ghost by thrust and drag, then bobs the body. While the clock is frozen, or without
// Timers, velocity and counters stay as they are and only the bobbing is set.
void Ghost::float_and_move() {
    if (Timers::instance && !Timers::instance->frozen && character->rigid_body) {
        // The timer's delta is in frames at 60 per second, so dt and both counters are in seconds.
        const float dt = static_cast<float>(Timers::instance->delta) / 60.0f;
        const glm::vec2 thrust = lazy ? glm::vec2(0.0f) : heading() * drag * max_speed;
        const glm::vec2 v = character->rigid_body->velocity();
        // Speed settles where thrust equals drag, at max_speed. With drag 2 and max_speed 3 the
        // thrust is 6: from rest one frame adds 0.1, and at speed 3 it adds nothing. A lazy ghost
        // has no thrust and slows down gradually.
        character->rigid_body->set_velocity(v + (thrust - v * drag) * dt);
        if (lazy) lazy_counter += dt;
        time_counter += dt;
    }
    // One run of the timer is one full cosine wave, so restarting it causes no jump in height.
    if (floating_timer.elapsed()) floating_timer.start(match->tuning.float_time);
    character->body_transform->set_local_position(
        {0.0f, compute_float_height(floating_timer.normalized_time()), 0.0f});
}

float Ghost::compute_float_height(float t) {
    // Kept so that bobbing can resume without a jump. With offset 0.3 and t = 0.4 this holds 0.7;
    // the chef copies it into float_offset, and a restarted timer at t = 0 gives 0.7 again.
    current_float_value = float_offset + t;
    const float middle_y = character->middle ? character->middle->local_position().y : 0.0f;
    const float amplitude = match->tuning.float_height;
    return middle_y + std::cos(2.0f * math::pi * frac(float_offset + t)) * amplitude *
                          character->diameter * float_factor;
}

void Ghost::start_direction_timer() {
    const int low = match->tuning.min_direction_change;
    const int high = match->tuning.max_direction_change;
    // Equal or reversed limits fall back to the lower one, so the random range is not asked for an
    // empty span.
    direction_timer.start(high > low ? platform::Random::range(low, high) : low);
}

// Readies a ghost for a new life: place, state, counters and look. The body stays disabled and the
// state stays start_state until the spawn animation hands over to floating.
void Ghost::reset(Ghost& ghost) {
    Character& character = *ghost.character;

    // A spawn point clear of the live ghosts; the big ghost only avoids those still rising.
    glm::vec2 point{0.0f};
    // If every try is blocked, the last point is used anyway, so spawning in a crowded arena still
    // succeeds but may overlap another ghost's spacing.
    for (int attempt = 0; attempt < spawn_tries; ++attempt) {
        point = {platform::Random::range(ghost.field.x, ghost.field.x + ghost.field.width),
                 platform::Random::range(ghost.field.y, ghost.field.y + ghost.field.height)};
        bool blocked = false;
        for (const Ghost* g : ghost.match->ghost_list) {
            if (g == &ghost) continue;
            // Two ghosts of diameter 1 must be at least 2.7 apart.
            const float reach =
                spawn_spacing * character.diameter + spawn_spacing * g->character->diameter;
            if (glm::length(point - g->world_xy()) < reach &&
                (ghost.type != big_type || g->state_machine.state == &g->start_state)) {
                blocked = true;
                break;
            }
        }
        if (!blocked) break;
    }
    ghost.transform().set_position({point.x, point.y, 0.0f});

    ghost.set_body_enabled(false);
    ghost.set_velocity(glm::vec2(0.0f));
    ghost.state_machine.state = &ghost.start_state;
    ghost.animation.start();

    ghost.lazy = platform::Random::value() < ghost.match->tuning.ghost_lazyness;
    ghost.hit_points = ghost.max_hit_points;
    if (ghost.chef) ghost.chef->prepare_spawn();
    if (ghost.chef)
        if (auto* hole_renderer = ghost.hole->game_object().get<platform::Sprite_renderer>())
            hole_renderer->set_enabled(true);
    ghost.lazy_counter = 0.0f;
    ghost.time_counter = 0.0f;
    // A random phase keeps ghosts from bobbing in step. It is set before the animation's later
    // segments read it for their heights.
    ghost.float_offset = ghost.current_float_value = platform::Random::value();
    ghost.set_sprite_set(0);
    ghost.hit = false;
    character.facing_right = character.turned_right();
}

// Records the hit and freezes the match, leaving points and damage to process_hit. The empty state
// keeps the ghost from steering or moving itself in the meantime.
void Ghost::on_collision_enter(const platform::Collision& collision) {
    if (!match || !collision.collider ||
        collision.collider->game_object().layer != match->ball_layer)
        return;

    // The springy settle of the spawn may still be running, since it overlaps the floating state.
    animation.stop();
    hit = true;
    set_velocity(glm::vec2(0.0f));
    character->blink_red();
    set_sprite_set(1);
    match->start_freeze();

    const glm::vec2 body_position = glm::vec2(character->body->transform().position());
    // Points from the contact to the ghost's body, which is the way it is knocked back; with no
    // contact point it is zero.
    impulse =
        collision.contact_count > 0 ? body_position - collision.contacts[0].point : glm::vec2(0.0f);
    const Ball* ball = match->ball;
    if (type != big_type && ball->settings && ball->settings->iron) {
        // An iron ball keeps its line: the ghost is thrown sideways off it, to its own side.
        const glm::vec2 d = ball->current_direction;
        // The sign picks the side of the ball's line the ghost is on. For a ball going (0, 1) and
        // an impulse of (0.6, 0.8) it is -1, the sideways part is (1, 0) and the sum is (1.6,
        // 0.8). The sum is not of unit length, so kill normalizes it.
        const float s = math::signed_angle(d, impulse) >= 0.0f ? 1.0f : -1.0f;
        impulse = math::normalized(glm::vec2(-s * d.y, s * d.x)) + math::normalized(impulse);
    }
    character->reset_animations();

    if (chef) {
        chef->reset_animations();
        chef->hide_for_hit();
    } else {
        // Only the big ghost can be touched again before the hit is processed.
        set_body_enabled(false);
    }
    play(punch);
    play(scream);
    state_machine.state = &empty_state;
}

// Clearing the flag first makes several contacts during one freeze count as a single hit.
void Ghost::process_hit() {
    if (!hit || clock_frozen()) return;
    hit = false;
    hit_points -= 1;
    match->add_points(1);
    if (type == big_type) {
        if (hit_points <= 0) {
            match->kill_all_timer.start(Match::sweep_start_frames);
            // The big ghost carries on to the hurt animation below even when it is down, because
            // the end of that animation is what sends it out of the arena.
            kill();
        }
        if (chef) chef->hurt.start();
        state_machine.state = &chef_state;
    } else {
        // Small ghosts go down at their first processed hit, whatever their hit points.
        kill();
    }
    match->check_for_ghost_spawn();
}

// With after_boss set, the ghost was swept away rather than struck: it skips the knock-back and
// the first death sequence, and with that sequence the score point it awards.
void Ghost::kill(bool after_boss) {
    match->ghost_knocked_out(*this);
    set_body_enabled(false);
    set_velocity(glm::vec2(0.0f));

    if (type == big_type) {
        // The round's boss is down: the ball leaves the arena while the rest are swept away.
        set_active(match->ball->ball_container, false);
        match->ball_trail->active = false;
        return;
    }
    state_machine.state = &empty_state;
    if (!after_boss) {
        character->jump(math::normalized(impulse) * knock_back_length);
        die.start();
    } else {
        // The collision callback sets the hurt look and plays the scream for a struck ghost; a
        // swept one gets both here.
        set_sprite_set(1);
        die2.start();
        play(scream);
    }
}

void Ghost::remove_dead() {
    match->ghost_gone(*this);
    // The bounds test comes first, so a type without a pool skips the lookup and is hidden below.
    const bool pooled = type >= 0 && type < static_cast<int>(ghost_pools.size()) &&
                        ghost_pools[static_cast<std::size_t>(type)].deactivate(this);
    // A ghost placed by hand rather than taken from a pool is simply hidden.
    if (!pooled) game_object().set_active(false);
}

// Set 0 is put on at spawn, 1 at a hit and 2 when a dead ghost starts to fall.
void Ghost::set_sprite_set(int index) {
    character->sprites->change_sprite(index);
}

void Ghost::set_alpha(float alpha) {
    Tint::set_alpha(*character->renderer, alpha);
}

void Ghost::set_body_enabled(bool enabled) {
    character->body->set_enabled(enabled);
}

void Ghost::set_velocity(glm::vec2 velocity) {
    character->rigid_body->set_velocity(velocity);
}

glm::vec2 Ghost::heading() const {
    return character->rotate ? glm::vec2(character->rotate->up()) : glm::vec2(0.0f, 1.0f);
}

// The ghost's ground point. Bobbing moves body_transform instead, so it does not affect the field
// and spawn distance tests.
glm::vec2 Ghost::world_xy() const {
    return glm::vec2(transform().position());
}

void Ghost::start() {
    require(match, "Ghost::match");
}
