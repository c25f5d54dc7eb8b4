/*
 * Runs the player's figure through four states, stand, run, swing and cooldown, with do_update
 * advancing timers, state and squash animation once a frame. Keyboard swings start in racket_step
 * and touch swings in the trigger callbacks; both pass through do_racket_swing. A swing and a
 * knock-back share the swing state and the dash sequence, told apart by the pain flag, and differ
 * in how jump_vector is filled beforehand. awake has to come first, since it checks the parts that
 * later code dereferences freely, and start then settles the input and the racket's look.
 */
#include "player/bob.h"

#include <cmath>

#include "audio/sound_player.h"
#include "ball/ball.h"
#include "core/easing.h"
#include "core/global_settings.h"
#include "core/curves.h"
#include "core/require.h"
#include "core/tint.h"
#include "core/transforms.h"
#include "core/vectors.h"
#include "effects/floor_trail.h"
#include "effects/hit_effect.h"
#include "effects/figure_sprite_sets.h"
#include "match/match.h"
#include "effects/minus_half.h"
#include "platform/box_collider.h"
#include "platform/circle_collider.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/events_writer.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/rigid_body.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"
#include "player/character.h"
#include "player/player_input.h"
#include "player/racket.h"
#include "player/swing_collider.h"
#include "progression/player_settings.h"
#include "progression/racket_item.h"

namespace {

constexpr glm::vec2 zero{0.0f, 0.0f};
constexpr glm::vec3 world_down{0.0f, -1.0f, 0.0f};

// Without a settings instance the game counts as touch mode, so callers need no null check of
// their own.
bool touch_mode() {
    return !Global_settings::instance || Global_settings::instance->is_mobile;
}

/// other lies within half_angle of the pivot's up axis (2D, at any distance).
bool reach_test(const platform::Transform& pivot, float half_angle,
                const platform::Transform& other) {
    // The angle is unsigned, so the accepted cone is twice half_angle wide. Distance has to be
    // tested separately, by a trigger or an overlap query.
    const glm::vec2 offset = glm::vec2(other.position()) - glm::vec2(pivot.position());
    return platform::math::angle(offset, glm::vec2(pivot.up())) < half_angle;
}

/// Moves t so that its lowest edge stays on the floor line while scaled along its right
/// (x) or up (y) axis, treating it as one world unit across with its pivot in the centre.
void bottom_edge_x(platform::Transform& t) {
    // The sign of the axis cancels out: with right pointing straight up or straight down, an x
    // scale of 0.8 moves t down by (1 - 0.8) * 0.5 = 0.1. With right horizontal the dot product is
    // 0 and nothing moves. The shift is added to the current position, so callers reset the
    // position before applying it again.
    const glm::vec3 axis = t.right();
    t.set_position(t.position() +
                   axis * glm::dot(world_down, axis) * (1.0f - t.local_scale().x) * 0.5f);
}
void bottom_edge_y(platform::Transform& t) {
    const glm::vec3 axis = t.up();
    t.set_position(t.position() +
                   axis * glm::dot(world_down, axis) * (1.0f - t.local_scale().y) * 0.5f);
}

void play(Sound_player* sound) {
    sound->play();
}

}  // namespace

Bob::Bob() {
    // There can be no more distinct normals than contact entries, so wall_slide_direction can
    // refill the vector each frame without allocating.
    contact_normals.reserve(wall_contacts.size());
}

void Bob::require_parts() const {
    // Owners are checked before their members, because the later lines dereference them. An empty
    // steps list passes, as play_step checks its index, and a missing floor_collider is left to
    // the code that uses it.
    require(match, "Bob::match");
    require(character, "Bob::character");
    require(character->rotate, "Bob::character->rotate");
    require(character->body, "Bob::character->body");
    require(character->rigid_body, "Bob::character->rigid_body");
    require(character->display, "Bob::character->display");
    require(character->middle, "Bob::character->middle");
    require(character->renderer, "Bob::character->renderer");
    require(character->sprites, "Bob::character->sprites");
    require(character->plus_one_point, "Bob::character->plus_one_point");
    for (const Sound_player* step : steps)
        require(step, "Bob::steps (an entry)");
    require(swing_collider, "Bob::swing_collider");
    require(fingers, "Bob::fingers");
    require(rthumb, "Bob::rthumb");
    require(shadow_sprite, "Bob::shadow_sprite");
    require(punch, "Bob::punch");
    require(scream, "Bob::scream");
    require(gold_sparkle, "Bob::gold_sparkle");
    require(racket, "Bob::racket");
    require(racket->racket, "Bob::racket->racket");
    require(swing_effect, "Bob::swing_effect");
    require(cursor, "Bob::cursor");
}

void Bob::awake() {
    require_parts();
    build_cycles();
    state_machine.state = &stand;

    // Two keyframes: 2 frames stretched out along the path, then 5 frames springing back to normal
    // size at the landing point.
    swing_animation.keyframe_times = {2, 5};
    bounce_back.keyframe_times = {5};

    // The hurt sprite is chosen here and not in get_hurt because start_animation goes through
    // stop_animations, which puts sprite 0 back just before the dash starts.
    swing_animation.start_callback = [this] {
        character->jump(jump_vector);
        if (platform::Transform* pivot = lean_pivot())
            pivot->set_local_euler_angles(glm::vec3(0.0f));
        // jump has turned the display along the path and narrowed its x scale, so in a sideways
        // dash it is the x axis that would lift off the floor.
        bottom_edge_x(*character->display);
        if (pain) character->sprites->change_sprite(1);
    };
    // jump covered half the distance at the start; the end of this keyframe covers the rest. The
    // display's offset is cleared because it belonged to the stretched shape.
    swing_animation.next_keyframe({}, [this] {
        character->transform().set_position(character->jump_target_point);
        character->display->set_local_position(glm::vec3(0.0f));
        if (pain) show_minus_half();
    });
    // The spring changes the scale on each update, so the floor correction has to follow it each
    // time. Blinking waits for the end of a knock-back, and do_update then keeps repeating the
    // 6-frame cycle.
    swing_animation.next_keyframe(
        [this](float t) {
            character->update_spring(t, match->tuning.bounce_back_squash);
            fix_bounce_back();
        },
        [this] {
            character->reset_animations();
            character->sprites->change_sprite(0);
            if (pain) blink_timer.start(6);
        });

    bounce_back.next_keyframe([this](float t) {
        character->update_spring(t, 0.82f);
        fix_bounce_back();
    });

    build_states();
}

void Bob::build_cycles() {
    // Times set in the scene win over these defaults. The defaults hold one time for each
    // next_keyframe call below: one for start_running, two for running and three for breathing.
    if (start_running.keyframe_times.empty()) start_running.keyframe_times = {3};
    if (running.keyframe_times.empty()) running.keyframe_times = {4, 4};
    if (breathing.keyframe_times.empty()) breathing.keyframe_times = {18, 24, 18};
    running.looping = true;
    breathing.looping = true;

    // The scale ends at 0.9, exactly where the running loop begins, so the handover shows no jump.
    // The loop itself goes 0.9, 1.1, 0.9 and leaves a floor trail at the end of each round.
    start_running.next_keyframe(
        [this](float t) {
            update_scale(Curves::remap_from_01(Easing::Quad::InOut(t), 1.0f, 0.9f));
        },
        [this] { start_animation(running); });

    running.next_keyframe([this](float t) {
        update_scale(Curves::remap_from_01(Easing::Cubic::InOut(t), 0.9f, 1.1f));
    });
    running.next_keyframe(
        [this](float t) { update_scale(Curves::remap_from_01(Easing::Cubic::In(t), 1.1f, 0.9f)); },
        [this] { Floor_trail::spawn(transform().position(), platform::Random::value() > 0.5f); });

    // Breathing uses change_scale directly, so it sets no lean. Its scales run 1, 0.94, 1.06, 1
    // and meet at the loop point.
    breathing.next_keyframe([this](float t) {
        change_scale(Curves::remap_from_01(Easing::Cubic::Out(t), 1.0f, 0.94f));
    });
    breathing.next_keyframe([this](float t) {
        change_scale(Curves::remap_from_01(Easing::Cubic::InOut(t), 0.94f, 1.06f));
    });
    breathing.next_keyframe([this](float t) {
        change_scale(Curves::remap_from_01(Easing::Cubic::In(t), 1.06f, 1.0f));
    });
}

void Bob::build_states() {
    // Breathing waits for the settle to finish, since start_animation would cut bounce_back short.
    // Its own finished test keeps a breath in progress from being restarted every frame.
    stand.update_action = [this] {
        if (input->is_running())
            state_machine.state = &run;
        else if (bounce_back.finished() && breathing.finished())
            start_animation(breathing);
    };
    // Speed builds up from acc_timer, so restarting it here makes each run begin slowly, even when
    // the previous one had reached full speed.
    run.enter_action = [this] {
        acc_timer.start(match->tuning.acceleration_time);
        start_animation(start_running);
    };
    run.update_action = [this] { running_step(); };
    swing.update_action = [this] {
        if (swing_timer.elapsed()) state_machine.state = &cooldown;
        character->set_direction();
    };
    // The dash starts when the swing state is left.
    swing.exit_action = [this] { start_animation(swing_animation); };
    // The figure stays here until the dash is over. As ready_to_swing accepts just stand and run,
    // this also blocks a new swing during a dash or knock-back.
    cooldown.update_action = [this] {
        if (swing_animation.finished()) state_machine.state = &stand;
        character->set_direction();
    };
}

void Bob::start() {
    if (!input) input = match->input;
    require(input, "Bob::input (or its match's)");
    apply_racket_in_use();
    cursor->game_object().set_active(touch_mode());
}

void Bob::apply_racket_in_use() {
    // With no racket item the sprite and hands stay as the scene placed them. Otherwise the hands
    // go to mirrored offsets, +hands_width for rthumb and -hands_width for fingers.
    const Racket_item* item = racket_in_use.racket;
    if (!item) return;
    racket->racket->sprite = racket_in_use.golden_racket ? item->golden : item->sprite;
    rthumb->set_local_position({item->hands_width, 0.0f, 0.0f});
    fingers->set_local_position({-item->hands_width, 0.0f, 0.0f});
}

void Bob::do_update() {
    const bool touched = input->stick_data.touched;
    character->rotate->game_object().set_active(touched);

    // Blinking goes on in cycles while more than one cycle of invincibility remains.
    if (blink_timer.elapsed_this_frame() &&
        invincible_timer.normalized_time_left() * static_cast<float>(invincible_timer.frames()) >
            static_cast<float>(blink_timer.frames()))
        blink_timer.start();
    // This undoes make_invincible. It relies on the single frame in which the timer reports its
    // end, so the collider stays off if invincibility is switched on without starting
    // invincible_timer.
    if (invincible_timer.elapsed_this_frame()) character->body->set_enabled(true);
    // The frame in which the cycle ends is included so that its final alpha is written too. With
    // low at 0.2, p = 0 gives alpha 1, p = 0.5 gives 0.2 + 0.8 * 0.25 = 0.4, and p = 1 gives 0.2.
    if ((!blink_timer.elapsed() || blink_timer.elapsed_this_frame()) && character->renderer) {
        const float p = Curves::pingpong_010(blink_timer.normalized_time());
        const float low = match->tuning.invincible_blink_alpha;
        Tint::set_alpha(*character->renderer, low + (1.0f - low) * (1.0f - p) * (1.0f - p));
    }

    // The order matters: a swing begun in racket_step is seen by the state machine in the same
    // frame, and a sequence started by a state gets its first update at the end of this one.
    racket_step();
    state_machine.update();
    character->do_update();
    if (current_animation) current_animation->update();
}

void Bob::racket_step() {
    // This timer ends 3 frames before racket_cooldown; the cursor hidden by do_racket_swing
    // returns here in touch mode while the racket turns over.
    if (racket_flip_cooldown.elapsed_this_frame()) {
        cursor->game_object().set_active(touch_mode());
        racket->flip_animation.start();
    }
    if (racket_cooldown.elapsed_this_frame()) swing_collider->set_enabled(true);

    // From here on it is keyboard mode. Touch swings come from handle_contact instead, triggered
    // by the ball.
    if (touch_mode() || !input->stick_data.racket_down) return;
    if (!ready_to_swing() || !racket_cooldown.elapsed()) return;
    // The swing comes before the reach test because it turns the rotate pivot to the stick's
    // direction, and the test measures its cone from that pivot.
    do_racket_swing();

    // A ball already in reach is hit at once; otherwise the swing area stays live and may
    // still catch it in this frame's physics.
    Ball* ball = match->ball;
    // The query needs a world radius, so the larger axis scale is used, regardless of mirroring:
    // radius 0.5 under scale (2, -3) becomes 1.5. One result slot is enough, as only the presence
    // of a ball matters.
    const platform::Transform& reach = swing_collider->transform();
    const glm::vec3 scale = glm::abs(reach.lossy_scale());
    const float radius = swing_collider->radius() * std::max(scale.x, scale.y);
    std::array<platform::Collider*, 1> found{};
    if (platform::Engine::get().physics().overlap_circle(glm::vec2(reach.position()), radius,
                                                         match->ball_layer_mask, found) > 0 &&
        reach_test(*character->rotate, match->tuning.swing_angle, *ball->real)) {
        // After a direct hit the swing area that do_racket_swing has just re-armed is stopped, or
        // it could hit the same ball again.
        ball->do_ball_hit(input->stick_data.direction);
        if (Swing_collider* area = swing_effect->game_object().get<Swing_collider>()) area->stop();
    }
}

bool Bob::ready_to_swing() const {
    return state_machine.state == &stand || state_machine.state == &run;
}

void Bob::turn() {
    const glm::vec2 d = input->stick_data.run_direction;
    if (d.x == 0.0f && d.y == 0.0f) return;
    character->change_direction(d);
    character->set_direction();
}

void Bob::start_animation(Animation_sequence& a) {
    // Stopping comes first because it covers a as well and resets the pose; done after a.start()
    // it would end the sequence just begun.
    stop_animations();
    a.start();
    current_animation = &a;
}

void Bob::stop_animations() {
    character->reset_animations();
    running.stop();
    start_running.stop();
    swing_animation.stop();
    bounce_back.stop();
    breathing.stop();
    character->sprites->change_sprite(0);
}

void Bob::make_invincible() {
    character->body->set_enabled(false);
}

void Bob::change_scale(float scale) {
    platform::Transform& d = *character->display;
    // Rotation and position are reset first because bottom_edge_y adds to the current position,
    // and repeated calls would drift. The reciprocal x scale keeps the area constant: 0.94 gives
    // about 1.064 by 0.94 and a shift of 0.03 down. scale must not be 0.
    d.set_local_rotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    d.set_local_scale({1.0f / scale, scale, 1.0f});
    d.set_local_position(glm::vec3(0.0f));
    bottom_edge_y(d);
}

void Bob::update_scale(float y_scale) {
    change_scale(y_scale);
    character->lean_running(10.0f, acc_timer.normalized_time(), input->stick_data.run_direction);
}

void Bob::fix_bounce_back() {
    platform::Transform& d = *character->display;
    // Both corrections are needed because the display may be turned any way by a dash, so either
    // axis can have a vertical part.
    d.set_local_position(glm::vec3(0.0f));
    bottom_edge_x(d);
    bottom_edge_y(d);
}

void Bob::play_step() {
    if (step_index >= 0 && step_index < static_cast<int>(steps.size()))
        play(steps[static_cast<std::size_t>(step_index)]);
    // The index alternates even when no sound exists at that position.
    step_index = step_index == 0 ? 1 : 0;
}

void Bob::running_step() {
    // Zeroing first means the early return below leaves the figure at rest.
    character->rigid_body->set_velocity(zero);
    if (!input->is_running()) {
        // The settle stretches up and narrows: with the display's up axis turned to the
        // left, its x scale acts vertically.
        Transforms::set_sprite_direction(*character->display, {-1.0f, 0.0f});
        state_machine.state = &stand;
        // stop_animations resets the display's position and scale but not its rotation, so the
        // turn to the left made above lasts through the settle.
        start_animation(bounce_back);
        return;
    }
    turn();
    const int n =
        character->floor_collider ? character->floor_collider->get_contacts(wall_contacts) : 0;
    const glm::vec2 run_direction = input->stick_data.run_direction;
    const glm::vec2 d = wall_slide_direction(run_direction, n);
    // Turning back restarts the ramp, while a right-angle turn keeps the speed: right to up is 90
    // degrees and passes, right to left is 180 and restarts. The raw stick direction is compared,
    // so sliding along a wall has no effect on this.
    if (platform::math::angle(run_direction, last_run_vector) > 90.5f)
        acc_timer.start(match->tuning.acceleration_time);
    last_run_vector = run_direction;
    const float max_speed = match->tuning.max_speed;
    character->rigid_body->set_velocity(d * max_speed * acc_timer.normalized_time());
}

glm::vec2 Bob::wall_slide_direction(glm::vec2 direction, int n) {
    contact_normals.clear();
    const int count = std::min(n, static_cast<int>(wall_contacts.size()));
    for (int i = 0; i < count; ++i) {
        const glm::vec2 normal = wall_contacts[static_cast<std::size_t>(i)].normal;
        bool known = false;
        // A flat wall can touch the box at several points with the same normal. Left in, a
        // duplicate could be taken for a second wall, since the slid direction lies right at the
        // 90-degree limit and rounding may tip it over.
        for (const glm::vec2& seen : contact_normals) {
            const glm::vec2 gap = seen - normal;
            if (glm::dot(gap, gap) < 1e-10f) known = true;
        }
        if (!known) contact_normals.push_back(normal);
    }

    glm::vec2 v = direction;
    bool adjusted = false;
    // Example: a wall on the right has normal (-1, 0). Pushing (0.6, 0.8) is about 127 degrees
    // away from it, so the normal is turned 90 degrees towards the push, giving (0, 1), straight
    // up. The result has the normal's length, so a shallow push slides as fast as a steep one. If
    // that direction still points into another wall, the figure stops.
    for (const glm::vec2& normal : contact_normals) {
        const float a = platform::math::signed_angle(normal, v);
        if (std::abs(a) <= 90.0f) continue;  // not pointing into this wall
        if (adjusted)
            v = zero;  // caught in a corner
        else if (!touch_mode() && platform::math::approximately(a, 180.0f))
            v = zero;  // head-on into a wall stops in keyboard mode
        else
            v = platform::math::rotate(normal, platform::math::sign(a) * 90.0f);
        adjusted = true;
    }
    return v;
}

void Bob::do_racket_swing() {
    // This resets the lean pivot, so it has to come before the tilt set further down.
    stop_animations();
    // turn reads run_direction, so the aim is copied there first. jump_vector is then taken from
    // the turned pivot and must be computed after turn.
    input->stick_data.run_direction = input->stick_data.direction;
    turn();
    state_machine.state = &swing;
    pain = false;
    jump_vector =
        platform::math::normalized(glm::vec2(character->rotate->up())) * match->tuning.jump_length;
    // racket_sign is read for the tilt below, after the racket has changed sides.
    racket->flip_racket();

    // Re-activation restarts the effect and re-arms its swing area.
    platform::Game_object& effect = swing_effect->game_object();
    effect.set_active(false);
    effect.set_active(true);
    swing_effect->set_position(character->middle->position());
    Transforms::set_sprite_direction(*swing_effect, glm::vec2(character->rotate->up()));
    if (platform::Transform* pivot = lean_pivot()) {
        const float sign = static_cast<float>(racket->racket_sign);
        pivot->set_local_euler_angles({0.0f, 0.0f, match->tuning.swing_tilt_angle * sign});
    }
    const int cooldown_frames = match->tuning.racket_cooldown;
    racket_cooldown.start(cooldown_frames);
    // The 3-frame turn-over ends exactly when the cooldown does.
    racket_flip_cooldown.start(cooldown_frames - 3);
    cursor->game_object().set_active(false);
    // Until this timer runs out the tilted wind-up pose shows; leaving the swing state then starts
    // the dash, which straightens the figure.
    swing_timer.start();
}

void Bob::on_trigger_enter(platform::Collider& other) {
    handle_contact(other);
}

// Staying contacts are handled like new ones, so a ball that entered during a cooldown or outside
// the cone can still trigger a swing later.
void Bob::on_trigger_stay(platform::Collider& other) {
    handle_contact(other);
}

void Bob::handle_contact(platform::Collider& other) {
    const int layer = other.game_object().layer;
    // racket_cooldown is not consulted on this path; the disabled swing_collider does that job
    // until racket_step enables it again. A ball that causes no swing falls through to the layer
    // test and is ignored there.
    if (layer == match->ball_swing) {
        // The ball's reach trigger: an automatic swing when it is in front of the player.
        if (ready_to_swing() &&
            reach_test(*character->rotate, match->tuning.swing_angle, other.transform()) &&
            touch_mode()) {
            do_racket_swing();
            match->ball->do_ball_hit(input->stick_data.direction);
            // Off until the cooldown ends, so one swing cannot fire twice.
            swing_collider->set_enabled(false);
            return;
        }
    }
    if (layer != match->ghost_layer && layer != match->swing_chef_layer) return;
    get_hurt(other);
}

void Bob::get_hurt(platform::Collider& other) {
    platform::event("player_hurt");
    Player_settings::rumble(Player_settings::hurt_rumble_strength, Player_settings::hurt_rumble_ms);
    stop_animations();
    // swing_timer is not started here, so if it has already run out, the next state update leaves
    // swing and launches the knock-back dash.
    state_machine.state = &swing;
    pain = true;
    character->blink_red();
    invincible_timer.start(match->tuning.invincible_time);

    // The push points from the other object to the player in the plane, and its length comes from
    // jump_length alone, however near the two are.
    glm::vec3 away = transform().position() - other.transform().position();
    away.z = 0.0f;
    const glm::vec2 push = platform::math::normalized(glm::vec2(away));
    match->shake(push);
    jump_vector = push * match->tuning.jump_length;
    play(punch);
    play(scream);
    match->start_freeze();
    make_invincible();
    match->substract_balls(1);

    // Ghosts alone get the hit effect. It receives two midpoints, one at the height of the
    // figure's middle and one between the root positions; without a rigid body the ghost's
    // collider position serves for both.
    if (other.game_object().layer == match->ghost_layer) {
        const glm::vec3 other_position = other.transform().position();
        const platform::Rigid_body* other_body = other.rigid_body();
        const glm::vec3 body_position =
            other_body ? other_body->transform().position() : other_position;
        Hit_effect::spawn(Vectors::point_between(character->middle->position(), other_position),
                          Vectors::point_between(transform().position(), body_position));
    }
}

// Called when the dash lands, not at the moment of the hit, so the mark appears where the player
// ends up.
void Bob::show_minus_half() {
    Minus_half::pool.activate_with_position(character->plus_one_point->position());
}

platform::Transform* Bob::lean_pivot() const {
    return character->renderer->transform().parent();
}
