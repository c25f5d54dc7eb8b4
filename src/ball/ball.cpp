/*
 * Flies the ball over the floor plane, simulates its height and turns contacts into strikes,
 * sounds, rebounds and preview arrows. do_update serves the ball; a swing trigger then leads to
 * do_ball_hit, which activates the ghost collider's object, and do_update reads that activation as
 * the sign to run bounces, height, homing and arrows. current_direction is the shared heading:
 * set_velocity stores it, homing turns it, and do_update rewrites the body's velocity from it.
 * Settings must be applied before a hit, since do_ball_hit returns without them.
 */
#include "ball/ball.h"

#include <cmath>

#include "ball/ball_hit.h"
#include "ball/ball_settings.h"
#include "ball/ball_sound.h"
#include "ball/racket_sound.h"
#include "audio/sound_player.h"
#include "core/global_settings.h"
#include "core/curves.h"
#include "core/require.h"
#include "core/tint.h"
#include "core/transforms.h"
#include "core/vectors.h"
#include "core/timers.h"
#include "ball/ball_trail.h"
#include "frontend/pop.h"
#include "match/match.h"
#include "effects/pop_in_out.h"
#include "opponents/ghost.h"
#include "platform/circle_collider.h"
#include "platform/collision.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/rigid_body.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"
#include "player/bob.h"
#include "player/character.h"
#include "progression/player_settings.h"

namespace math = platform::math;

namespace {

/// Where the strike display's row sits when the ball doubles strikes: room for six marks.
constexpr float double_x_row_position = -1165.0f;
/// Fraction of the bounce period already gone when the racket sends the ball off.
constexpr float hit_bounce_progress = 0.17f;
/// Largest random turn of a keyboard hit, degrees.
constexpr float keyboard_hit_spread = 8.0f;
/// Length of the ray that finds the first wall of the preview.
constexpr float preview_ray_length = 10000.0f;
/// Distance the ball flies in 8 ticks, per unit of speed: a second wall this close is shown
/// even when the next wall hit would lose the ball.
constexpr float close_wall_time = 0.13333334f;
/// Centre height of the serve bobbing.
constexpr float serve_height = 0.7f;

glm::vec2 xy(glm::vec3 v) {
    return {v.x, v.y};
}

void set_object_active(platform::Transform* transform, bool active) {
    transform->game_object().set_active(active);
}

void set_object_active(platform::Behaviour* behaviour, bool active) {
    behaviour->game_object().set_active(active);
}

bool object_active(const platform::Behaviour* behaviour) {
    return behaviour->game_object().active_in_hierarchy();
}

/// Places a preview sprite at point with its up axis along direction.
void place(platform::Sprite_renderer* sprite, glm::vec2 point, glm::vec2 direction) {
    platform::Transform& t = sprite->transform();
    Transforms::set_xy(t, point);
    Transforms::set_sprite_direction(t, direction);
}

void set_drawn_height(platform::Sprite_renderer* sprite, float height) {
    sprite->size = {sprite->drawn_size().x, height};
}

}  // namespace

void Ball::require_parts() const {
    require(match, "Ball::match");
    require(body, "Ball::body");
    // Accepts a collider that is still to be fetched, so the check also passes when it runs before
    // awake has filled own_collider.
    require(own_collider ? own_collider : game_object().get<platform::Circle_collider>(),
            "Ball::own_collider (or a circle collider on the ball's object)");
    require(ghost_collider, "Ball::ghost_collider");
    require(swing_trigger, "Ball::swing_trigger");
    require(real, "Ball::real");
    require(renderer, "Ball::renderer");
    require(shadow, "Ball::shadow");
    require(ball_squash, "Ball::ball_squash");
    require(ball_start, "Ball::ball_start");
    require(ball_start_sprite, "Ball::ball_start_sprite");
    require(start_shadow, "Ball::start_shadow");
    require(pointer, "Ball::pointer");
    require(arrow, "Ball::arrow");
    // calculate_arrows shows and hides the arrows through this parent without testing it for null.
    require(arrow->transform().parent(), "Ball::arrow's parent");
    require(arrow2, "Ball::arrow2");
    require(arrow_head, "Ball::arrow_head");
    require(ball_container, "Ball::ball_container");
    require(normal_settings, "Ball::normal_settings");
}

void Ball::awake() {
    if (!own_collider) own_collider = game_object().get<platform::Circle_collider>();
    require_parts();
}

void Ball::on_enable() {
    set_velocity({0.0f, 0.0f});
    set_object_active(ghost_collider, false);
    set_arrow_alpha(0.0f);
    // The preview is transparent now, so the next fade-out starts from there instead of
    // flashing the old arrows at full strength.
    direction_changed = false;
    // The alpha is progress minus this offset, cut off at 0, so an offset of 1 keeps the arrows
    // invisible until calculate_arrows clears it.
    arrow_offset = 1.0f;
}

void Ball::start() {
    last_position = xy(real->position());
    last_shadow_pos = xy(transform().position());
    set_ball_settings(normal_settings);
    if (!match->tuning.ball_colors.empty()) renderer->color = match->tuning.ball_colors[0];
}

void Ball::set_ball_settings(const Ball_settings* s) {
    if (!s) return;
    settings = s;
    ghost_collider->set_radius(s->radius);
    own_collider->set_radius(s->radius);
    swing_trigger->set_radius(s->radius);

    renderer->sprite = s->normal;
    shadow->sprite = s->shadow;
    if (auto* r = start_shadow->game_object().get<platform::Sprite_renderer>())
        r->sprite = s->start_shadow;
    ball_squash->sprite = s->squash;
    ball_start_sprite->sprite = s->start;

    const bool preview = Match_choice::difficulty_index == Difficulty::easy && !s->honing;
    // This enables the renderers, while calculate_arrows switches their objects. An arrow is drawn
    // only when both are on, so placing arrows at other difficulties shows nothing.
    for (platform::Sprite_renderer* r : {arrow, arrow2, arrow_head})
        r->set_enabled(preview);
    if (!match->x_display.empty()) {
        if (platform::Transform* row = match->x_display[0]->transform().parent())
            row->rect.anchored_position.x =
                s->double_x ? double_x_row_position : match->x_display_position;
    }
}

void Ball::set_velocity(glm::vec2 v) {
    // Only the direction of v counts: (3, 4) at speed 10 becomes (0.6, 0.8) and a velocity of (6,
    // 8). Without settings the speed is 0, so the direction is stored but the body rests.
    const glm::vec2 d = math::normalized(v);
    const float speed = settings ? settings->speed : 0.0f;
    body->set_velocity(d * speed);
    current_direction = d;
}

glm::vec2 Ball::trail_factors() const {
    if (!settings) return {1.0f, 1.0f};
    return {settings->trail_factor, settings->trail_v_factor};
}

void Ball::direction_change() {
    double_arrow = false;
    // Continues an interrupted fade-out from its present alpha. Halfway through, alpha is 1 - 0.5
    // = 0.5; adding 0.5 to the offset makes the restarted fade begin at 0.5 too, where a plain
    // restart would flash to 1.
    if (direction_changed) arrow_offset += arrow_timer.normalized_time();
    direction_changed = true;
    arrow_timer.start(0.0f);
}

void Ball::set_renderer(bool squash, bool start, bool normal) {
    set_object_active(ball_start, start);
    set_object_active(ball_squash, squash);
    set_object_active(renderer, normal);
    set_object_active(shadow, !start);
}

void Ball::calculate_height() {
    if (!settings) return;
    const float t = bounce_timer.normalized_time();
    float height = 0.0f;
    if (settings->floating) {
        // The cosine goes from 1 to -1 and back in one period, so the height starts at
        // floor_offset, peaks at t = 0.5 and turns smoothly at the bottom instead of bouncing off
        // the floor.
        height =
            Curves::remap_clamp(std::cos(2.0f * math::pi * t), 1.0f, -1.0f, settings->floor_offset,
                                settings->floor_offset + settings->peak_offset);
    } else {
        // a rises from 0 to 1 at mid-period and falls back, and a * (2 - a) bends that into a
        // parabola. At t = 0.25, a is 0.5 and the ball is already at 0.75 of peak_offset; at t = 0
        // and 1 it is at floor_offset.
        const float a = 1.0f - std::abs(2.0f * t - 1.0f);
        height = settings->floor_offset + settings->peak_offset * a * (2.0f - a);
    }
    // Must be saved before the new height is written; on_wall_contact averages the two.
    last_height = xy(real->local_position());
    real->set_local_position({0.0f, height, 0.0f});
}

void Ball::do_update() {
    // Serve: the ball waits at the centre until the racket meets it.
    if (match->ball_timer.elapsed_this_frame()) {
        transform().set_position(glm::vec3(0.0f));
        // The random vector's length is lost in set_velocity, which keeps only its direction.
        set_velocity(platform::Random::inside_unit_circle());
        set_object_active(ball_container, true);
        set_renderer(false, true, false);
        match->reset_x_display();
        set_object_active(pointer, true);
        // The ball has just jumped to the centre. Without this reset the previous-frame positions
        // would still lie where it was before, and the jump would count as movement.
        last_position = xy(real->position());
        last_shadow_pos = xy(transform().position());
        match->ball_served();
    }

    // Serve bobbing.
    if (ball_start->game_object().active_in_hierarchy()) {
        // Restarting on expiry loops the bobbing. The cosine is 1 at both ends of the period, so
        // the height does not jump at the seam.
        if (floating_timer.elapsed()) floating_timer.start(match->tuning.ball_floating_time);
        const float wave = std::cos(2.0f * math::pi * floating_timer.normalized_time());
        real->set_local_position(
            {0.0f, serve_height + wave * match->tuning.ball_floating_height, 0.0f});
        ball_start->set_position(real->position());
        start_shadow->set_position(glm::vec3(0.0f));
    }

    const bool in_play = object_active(ghost_collider);
    if (game_object().active_in_hierarchy() && in_play && settings) {
        if (bounce_timer.elapsed_this_frame()) {
            if (!settings->floating) {
                // The floor was reached some time between two frames, so the sound goes between
                // the previous and the present floor point, lowered by the ball's radius. Floating
                // balls skip this because they do not touch the floor.
                const glm::vec2 middle = xy(Vectors::point_between(
                    transform().position(), glm::vec3(last_shadow_pos, 0.0f)));
                const float lowered = swing_trigger->radius();
                Ball_sound::play({middle.x, middle.y - lowered, 0.0f}, {0.0f, 1.0f}, settings);
                match->ball_trail->pause();
            }
            // Floating balls need the restart as well, since both height curves read this timer.
            // It comes before calculate_height so that this frame's height already belongs to the
            // new period.
            bounce_timer.start(match->tuning.ball_bounce_timer);
        }
        calculate_height();
        if (settings->honing) do_honing();
        // Homing changes only current_direction, so the velocity is written after it. Rewriting it
        // each frame also holds the speed at the settings' value.
        body->set_velocity(math::normalized(current_direction) * settings->speed);
        update_arrows();
    }

    // The squashed look set by a hit stays while the game is frozen; the first unfrozen update in
    // play brings the normal ball back. Without a Timers instance the game counts as not frozen.
    if (in_play && !(Timers::instance && Timers::instance->frozen))
        set_renderer(false, false, true);
}

void Ball::do_honing() {
    if (!settings) return;
    // Aims from half the peak height, not from the ball's momentary height, so the homing
    // direction does not swing with each bounce.
    const glm::vec2 from = xy(transform().position()) +
                           glm::vec2(0.0f, settings->floor_offset + settings->peak_offset * 0.5f);

    bool found = false;
    float best_angle = 0.0f;
    float best_distance = 0.0f;
    glm::vec2 best_to{0.0f};
    for (const Ghost* ghost : match->ghost_list) {
        if (!ghost || !ghost->character || !ghost->character->middle) continue;
        const Character& character = *ghost->character;
        if (!character.body || !character.body->enabled()) continue;
        const glm::vec2 to = xy(character.middle->position()) - from;
        // Measured to the character's edge: a centre 5 away with diameter 2 gives 4.
        const float distance = glm::length(to) - character.diameter * 0.5f;
        if (distance > match->tuning.honing_radius) continue;
        const float angle = math::angle(current_direction, to);
        if (angle > match->tuning.max_honing_angle) continue;
        // The smallest turn wins, even over a closer ghost; at equal angles the earlier one in the
        // list stays.
        if (!found || angle < best_angle) {
            found = true;
            best_angle = angle;
            best_distance = distance;
            best_to = to;
        }
    }
    if (!found) return;

    const float r =
        match->tuning.honing_radius > 0.0f ? best_distance / match->tuning.honing_radius : 0.0f;
    const int delta = Timers::instance ? Timers::instance->delta : 1;
    // The pull weakens quickly with distance. At r = 0 the full step applies, at r = 0.5 the
    // weight is 0.75 and a quarter is left, and at r = 1 nothing is.
    const float step = math::lerp(match->tuning.max_honing_speed * static_cast<float>(delta), 0.0f,
                                  r * (2.0f - r));
    current_direction = Vectors::rotate_toward(current_direction, best_to, step);
}

void Ball::set_arrow_alpha(float alpha) {
    for (platform::Sprite_renderer* r : {arrow, arrow2, arrow_head})
        Tint::set_alpha(*r, alpha);
}

void Ball::update_arrows() {
    const bool elapsed_now = arrow_timer.elapsed_this_frame();
    // One timer serves both phases. When the fade-out ends, the arrows are moved while invisible,
    // and the same timer then runs again as the fade-in.
    if (elapsed_now && direction_changed) {
        direction_changed = false;
        arrow_timer.start(0.0f);
        calculate_arrows();
    }
    const float t = direction_changed && !arrow_timer.elapsed_this_frame()
                        ? arrow_timer.normalized_time_left()
                        : arrow_timer.normalized_time();
    set_arrow_alpha(std::max(t - arrow_offset, 0.0f));
}

void Ball::calculate_arrows() {
    if (!settings) return;
    platform::Physics& physics = platform::Engine::get().physics();
    const glm::vec2 c = current_direction;
    const glm::vec2 p = xy(transform().position());
    const int max_x = match->max_x();
    platform::Transform* arrow_parent = arrow->transform().parent();

    platform::Raycast_hit hit1;
    // A resting ball has no direction to cast along, so it is handled like a ray that meets no
    // wall.
    if (math::normalized(c) == glm::vec2(0.0f) ||
        !physics.raycast(p, c, preview_ray_length, match->wall_layer_mask, hit1)) {
        // Nothing ahead to preview.
        set_object_active(arrow_parent, false);
        return;
    }
    const glm::vec2 r1 = math::reflect(math::normalized(c), hit1.normal);

    place(arrow, hit1.point, r1);
    // With max_x 3, the first arrow shows at 0, 1 or 2 wall hits and is hidden from 3 on.
    set_object_active(arrow_parent, match->wall_hits <= max_x - 1);
    arrow_offset = 0.0f;

    place(arrow_head, hit1.point + r1 * arrow_length, r1);
    set_object_active(arrow_head, true);

    platform::Raycast_hit hit2;
    // The start is nudged off the first wall, since a ray from the exact contact point could
    // report that same wall again at distance 0.
    const bool has_second =
        physics.raycast(hit1.point + r1 * 0.00001f, r1, arrow_length, match->wall_layer_mask, hit2);
    set_drawn_height(arrow, has_second ? hit2.distance : arrow_length);

    // With max_x 3, the second bounce is normally drawn up to 1 wall hit. At 2 it is drawn only if
    // close: at speed 30 the limit is 30 * 0.1333 = 4, so a wall 3 away still qualifies.
    if (has_second &&
        (match->wall_hits <= max_x - 2 || hit2.distance < settings->speed * close_wall_time)) {
        const glm::vec2 r2 = math::reflect(r1, hit2.normal);
        place(arrow2, hit2.point, r2);
        set_drawn_height(arrow2, arrow_length);
        set_object_active(arrow2, true);
        place(arrow_head, hit2.point + r2 * arrow_length, r2);
        double_arrow = true;
    } else {
        set_object_active(arrow2, false);
        // The head still sits a full arrow_length from the first wall, which is beyond the second
        // wall when the arrow was cut short there.
        if (has_second) set_object_active(arrow_head, false);
    }
}

void Ball::do_ball_hit(glm::vec2 direction) {
    if (!settings) return;
    match->ball_hit_by_racket();
    Player_settings::rumble(Player_settings::hit_rumble_strength, Player_settings::hit_rumble_ms);

    match->ball_trail->active = true;
    match->start_freeze();

    if (match->bob->racket_in_use.golden_racket) match->bob->gold_sparkle->play();

    // A draw of -0.5 turns the hit by -4 degrees. The turned direction is also the one used below
    // for the camera shake and the squashed sprite.
    if (Global_settings::instance && !Global_settings::instance->is_mobile)
        direction =
            math::rotate(direction, keyboard_hit_spread * platform::Random::range(-1.0f, 1.0f));

    set_velocity(math::normalized(direction));

    match->reset_wall_hits();
    // Opens the same grace period as a counted wall hit, so a ball struck right beside a wall does
    // not earn a strike at once.
    wall_timer.start(0.0f);

    bounce_timer.set_frames(match->tuning.ball_bounce_timer);
    // Starting at 0.17 of the period puts the ball on its way up: a = 0.34 and 0.34 * 1.66 = 0.56,
    // so a bouncing ball leaves at about 56% of peak_offset.
    bounce_timer.start(hit_bounce_progress);

    set_object_active(ghost_collider, true);

    // Keep the visible ball where the racket met it and move the floor point under it,
    // unless that would put the floor point inside a wall.
    const glm::vec3 q = real->position();
    calculate_height();
    {
        // q was taken before calculate_height moved the visible ball, so subtracting the new local
        // height gives the floor point under the hit. With q at (2, 3) and height 1 it is (2, 2).
        const glm::vec3 p = q - real->local_position();
        const int overlaps = platform::Engine::get().physics().overlap_circle(
            xy(p), ghost_collider->radius(), match->wall_layer_mask, wall_hits);
        // Only the overlap count matters, not which walls were found. If a wall is in the way, the
        // floor point stays and the visible ball shifts to the new height instead.
        if (overlaps <= 0) transform().set_position({p.x, p.y, transform().position().z});
    }

    match->shake(-math::normalized(direction));
    direction_change();

    set_renderer(true, false, false);
    // Uses q because the visible ball may have shifted if the floor point could not move.
    ball_squash->transform().set_position(q);
    Transforms::set_sprite_direction(ball_squash->transform(), direction);
    set_object_active(pointer, false);

    Racket_sound::pool.activate_with_position(real->position());
    match->ball_trail->pause();
}

void Ball::on_collision_enter(const platform::Collision& collision) {
    // Both handlers rely on a first contact point, so collisions without one are dropped here.
    // Layers other than walls and ghosts are ignored.
    if (!collision.collider || collision.contact_count < 1) return;
    const int layer = collision.collider->game_object().layer;
    const platform::Contact_point& c = collision.contacts[0];
    if (layer == match->ghost_layer || layer == match->ghost_easy_layer)
        on_ghost_contact(collision);
    else if (layer == match->wall_layer)
        on_wall_contact(c.point, c.normal);
}

void Ball::on_wall_contact(glm::vec2 point, glm::vec2 normal) {
    match->ball_trail->pause();
    // Touching two walls of a corner two frames apart costs one strike. Ignored contacts do not
    // restart the timer, so they cannot prolong the grace period, but they still update the
    // preview below.
    if (wall_timer.elapsed()) {
        match->add_wall_hit();
        wall_timer.start(0.0f);
        // The sound sits at the visible ball's height over the contact.
        const glm::vec2 height = (xy(real->local_position()) + last_height) * 0.5f;
        const glm::vec2 at = point + height;
        Ball_sound::play({at.x, at.y, 0.0f}, normal, settings);
    }
    // After a double preview the path past this wall is already shown.
    if (double_arrow)
        double_arrow = false;
    else
        direction_change();
}

void Ball::on_ghost_contact(const platform::Collision& collision) {
    const platform::Contact_point& c = collision.contacts[0];

    bool rebound = true;
    if (settings && settings->iron) {
        const Ghost* ghost =
            collision.rigid_body ? collision.rigid_body->game_object().get<Ghost>() : nullptr;
        // An iron ball is turned only by ghosts of big_type. It flies straight on through others,
        // and also when the collision carries no body or no Ghost.
        rebound = ghost && ghost->type == Ghost::big_type;
    }

    glm::vec2 v = current_direction;
    // An angle of 90 degrees or more means the ball is heading into the surface. With normal (0,
    // 1), direction (0.6, -0.8) becomes (0.6, 0.8); reflecting a ball that is already leaving
    // would send it back into the ghost.
    if (math::angle(c.normal, current_direction) >= 90.0f && rebound) {
        v = math::reflect(current_direction, c.normal);
        direction_change();
    }
    // Runs without a rebound too, so the stored heading replaces whatever velocity the collision
    // left on the body.
    set_velocity(v);
    match->reset_wall_hits();

    Ball_hit::spawn(c.point, c.normal);
    if (debug_in) Transforms::set_xy(*debug_in, c.point);

    if (rebound) {
        set_renderer(true, false, false);
        ball_squash->transform().set_position(real->position());
        Transforms::set_sprite_direction(
            ball_squash->transform(),
            xy(ghost_collider->transform().position()) - xy(real->position()));
    }
    match->ball_trail->pause();
}

void Ball::on_trigger_enter(platform::Collider& other) {
    if (other.game_object().layer != match->swing_animation_layer) return;
    // The swing area's pie test against the visible ball.
    const platform::Transform& pivot = other.transform();
    const glm::vec2 offset = xy(real->position()) - xy(pivot.position());
    // swing_angle is measured to each side of the pivot's up axis, so 60 would cover a sector of
    // 120 degrees. The visible ball is tested, not the floor point, and a failed test leaves the
    // swing enabled.
    if (math::angle(offset, xy(pivot.up())) >= match->tuning.swing_angle) return;
    // The ball leaves along the swing's axis wherever in the sector it was met.
    do_ball_hit(xy(pivot.up()));
    other.set_enabled(false);
}
