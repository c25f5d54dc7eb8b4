#pragma once

#include <array>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/transform.h"

class Match;
class Sprite_swap;

namespace platform {
class Box_collider;
class Game_object;
class Scene;
class Text;
}  // namespace platform

/// The arena of the match as a scene builder made it: the floor of every layout, the
/// marker tiles of every layout, the wall segments with their picture variants, the wall
/// colliders, the difficulty symbols and the round number on the top wall.
///
/// Geometry (world units): the floor `field` is 10.6 × 12.4 centred on the origin, laid
/// out in 10 × 10 tiles of 1.06 × 1.24; the walls are 0.6 thick just outside it. Marker
/// tiles sit on tile corners, at least one tile away from the walls. Every layout has the
/// same number of markers and every difficulty as many symbols, so no symbol is ever left
/// behind on a spot of an earlier layout.
class Arena {
public:
    static constexpr int layout_count = 4;
    static constexpr int wall_variant_count = 4;
    static constexpr int difficulty_count = 3;
    static constexpr int markers_per_layout = 3;
    static constexpr glm::vec2 field_size{10.6f, 12.4f};
    static constexpr glm::vec2 tile_size{1.06f, 1.24f};
    static constexpr float wall_thickness = 0.6f;
    /// Physics layer of the wall colliders.
    static constexpr const char* wall_layer_name = "wall";

    /// Marker positions per layout, on tile corners.
    static constexpr std::array<std::array<glm::vec2, markers_per_layout>, layout_count>
        marker_positions{{
            {{{0.0f, 2.48f}, {-3.18f, -1.24f}, {3.18f, -1.24f}}},
            {{{-3.18f, 2.48f}, {0.0f, 0.0f}, {3.18f, -2.48f}}},
            {{{-3.18f, 0.0f}, {0.0f, 0.0f}, {3.18f, 0.0f}}},
            {{{0.0f, -2.48f}, {-3.18f, 1.24f}, {3.18f, 1.24f}}},
        }};

    /// Parent of everything in the world below ("arena").
    platform::Game_object* root = nullptr;
    /// The floor of each layout; only layout 0's is active when made.
    std::vector<platform::Transform*> floors;
    /// Per layout, the object holding its marker tiles, and the marker tiles themselves.
    std::vector<platform::Game_object*> marker_sets;
    std::vector<std::vector<platform::Transform*>> markers;
    /// Every wall segment: top (left to right), right (top to bottom), bottom (right to
    /// left), left (bottom to top). Each shows variant 0 when made.
    std::vector<Sprite_swap*> wall_segments;
    /// One static box per side, on the wall layer: top, right, bottom, left.
    std::vector<platform::Box_collider*> wall_colliders;
    /// Per difficulty (easy, normal, hard), the object holding its symbols, and the
    /// symbols, placed on layout 0's markers.
    std::vector<platform::Game_object*> symbol_sets;
    std::vector<std::vector<platform::Transform*>> symbols;
    /// The round number on the top wall, a UI label kept over the wall's middle segment.
    platform::Text* round_number_wall = nullptr;
};

/// Makes the arena's objects in scene: the floors, markers and difficulty symbols, the
/// wall segments and colliders (registering the "wall" physics layer), and the round
/// number label under ui (the scene's canvas; no label when null). Needs the sprite atlas
/// loaded; a missing picture is reported on stderr and drawn as nothing.
Arena make_arena(platform::Scene& scene, platform::Transform* ui);

/// Makes the arena (make_arena) and hands it to the match controller: a
/// Arena_marker_tiles on each layout's marker set and a Difficulty_symbols on each
/// difficulty's symbol set, and the match's tiles_grid, difficulty_tile_backgrounds, wall_sprites,
/// difficulty_tiles, round_number_wall and field. Match's own set-up then picks the difficulty's
/// symbols and the first layout.
Arena build_arena(platform::Scene& scene, Match& match, platform::Transform* ui);
