#pragma once

#include <string_view>

class Ghost;

/// The tuning that sets one ghost kind apart, as a scene builder applies it to the kind's
/// template: size, speed, reaches, hit points, idling, the physics layer of its body and
/// the name stem of its pictures ("ghost_" + sprite_kind + "_front_0" ...).
class Ghost_kind final {
public:
    /// Kind number, equal to the kind's pool index.
    int type = 0;
    /// The kind's pictures, e.g. "normal".
    std::string_view sprite_kind = "normal";
    /// Physics layer of the body: "ghost" hurts the player, "ghost_easy" does not.
    std::string_view layer = "ghost";
    float diameter = 1.0f;
    float max_speed = 1.8f;
    float player_sensor = 2.5f;
    float wall_sensor_radius = 0.25f;
    bool lazy_at_all = true;
    int max_hit_points = 1;
    float drag = 3.4f;
    float float_factor = 1.0f;
    bool do_hunt = true;
    /// Appear sequence: rise, hold, settle (frames).
    int rise_frames = 9;
    int hold_frames = 3;
    int settle_frames = 6;

    /// The starting tuning of kind type (0 normal, 1 nasty, 2 big, 3 easy); other numbers
    /// give the normal kind.
    static Ghost_kind of_type(int type);

    /// Writes the tuning fields and the appear sequence's keyframe times into ghost. The
    /// figure's diameter and the body's layer belong to the figure and are set by the builder.
    void apply(Ghost& ghost) const;
};
