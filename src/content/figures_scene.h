#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "effects/sprite_list.h"

namespace platform {
class Scene;
class Scene_manager;
class Sprite_atlas;
}  // namespace platform

class Character;

/// Name of the demo scene with a few figures running around a small walled room.
inline constexpr const char* figures_scene_name = "figures";

/// The sprite sets of one figure, by set index (0 normal, 1 hurt, 2 dead), front and back.
struct Figure_sprites {
    std::vector<Sprite_list> front;
    std::vector<Sprite_list> back;
};

/// Bob's sets: normal (two frames) and hurt, front and back.
Figure_sprites bob_sprites(const platform::Sprite_atlas& atlas);
/// A ghost's sets: normal (two frames), hurt and knocked out, front and back. kind is
/// "normal", "easy", "nasty" or "big".
Figure_sprites ghost_sprites(const platform::Sprite_atlas& atlas, const std::string& kind);

/// What build_figure needs to know about one figure.
struct Figure_config {
    std::string name = "figure";
    /// Floor point.
    glm::vec2 position{0.0f, 0.0f};
    float diameter = 1.0f;
    float above_floor = 0.5f;
    float shadow_height = 0.25f;
    float body_factor = 1.0f;
    /// Physics layer of the feet box and the body collider.
    int layer = 0;
    Figure_sprites sprites;
    /// Give the figure two hands drawn in front of it or behind it as it turns.
    bool hands = false;
};

/// Builds one figure under its own root object: rigid_body body and Character on the root, the
/// feet box, a shadow on the floor, the body collider (a trigger) holding the squash
/// container, a Keep_upright, the lean pivot and the sprite (with its Figure_sprite_sets and
/// Sort_by_height, anchored at the floor point), the middle point, the facing pivot and the
/// pop-up point, laid out by Character::apply_layout. Sprites are scaled to the diameter.
/// Call it inside a scene builder (or a Build_scope) so the parts wake together.
Character& build_figure(platform::Scene& scene, const Figure_config& config);

/// Builds the demo: a room with walls, Bob and one ghost of each kind wandering, turning,
/// leaning, dashing against the walls and flashing now and then.
void build_figures_scene(platform::Scene& scene);

/// Registers build_figures_scene under figures_scene_name.
void register_figures_scene(platform::Scene_manager& scenes);
