/*
 * A ghost kind's tuning is built here and then copied into a ghost. The factory starts from the
 * default member values, and its switch overrides just what differs, so the normal kind needs no
 * case. Applying the result writes the behaviour fields and leaves sprite_kind, layer and diameter
 * for the caller to use.
 */
#include "opponents/ghost_kind.h"

#include "opponents/ghost.h"

Ghost_kind Ghost_kind::of_type(int type) {
    Ghost_kind kind;
    switch (type) {
        case Ghost::nasty_type:
            kind.type = Ghost::nasty_type;
            kind.sprite_kind = "nasty";
            kind.max_speed = 2.6f;
            kind.player_sensor = 4.0f;
            kind.lazy_at_all = false;
            break;
        case Ghost::big_type:
            kind.type = Ghost::big_type;
            kind.sprite_kind = "big";
            kind.diameter = 2.0f;
            kind.max_speed = 1.2f;
            kind.player_sensor = 3.0f;
            kind.max_hit_points = 5;
            kind.float_factor = 0.6f;
            kind.rise_frames = 14;
            break;
        case Ghost::easy_type:
            kind.type = Ghost::easy_type;
            kind.sprite_kind = "easy";
            kind.layer = "ghost_easy";
            kind.diameter = 0.9f;
            kind.max_speed = 1.2f;
            kind.player_sensor = 1.5f;
            break;
        default:
            break;
    }
    return kind;
}

void Ghost_kind::apply(Ghost& ghost) const {
    ghost.type = type;
    ghost.max_speed = max_speed;
    ghost.player_sensor = player_sensor;
    ghost.wall_sensor_radius = wall_sensor_radius;
    ghost.lazy_at_all = lazy_at_all;
    ghost.max_hit_points = max_hit_points;
    ghost.drag = drag;
    ghost.float_factor = float_factor;
    ghost.do_hunt = do_hunt;
    // Order matters: rise, hold, settle, in frames. The big kind gives {14, 3, 6}, the others {9,
    // 3, 6}.
    ghost.animation.keyframe_times = {rise_frames, hold_frames, settle_frames};
}
