// The match's opponents: the recipes of the four ghost kinds (the big one carrying the
// chef) and the power-up coin with its HUD icon.

#include <cmath>
#include <string>

#include "audio/sound_player.h"
#include "content/effects_scene.h"
#include "content/figures_scene.h"
#include "content/game_parts.h"
#include "core/require.h"
#include "effects/attached_image.h"
#include "effects/hit_effect.h"
#include "effects/flip_book.h"
#include "effects/sort_by_height.h"
#include "frontend/alpha_pulse.h"
#include "frontend/vanish.h"
#include "match/match.h"
#include "opponents/chef.h"
#include "opponents/ghost.h"
#include "opponents/ghost_kind.h"
#include "opponents/power_up.h"
#include "platform/box_collider.h"
#include "platform/circle_collider.h"
#include "platform/engine.h"
#include "platform/image.h"
#include "platform/physics.h"
#include "platform/prefab.h"
#include "platform/scene.h"
#include "platform/sprite_mask.h"
#include "platform/sprite_renderer.h"
#include "player/character.h"
#include "player/racket.h"
#include "opponents/swing_trigger.h"

namespace {

using platform::Game_object;
using platform::Sorting_layer;
using platform::Sprite_renderer;

/// The chef's reach zone (the player inside starts a swing) and the knife's hit area.
constexpr float chef_reach_radius = 1.6f;
// Both circles are centred on the ghost's root, and this one is 0.1 smaller: a point 1.55 away
// lies inside the reach zone but outside the knife's hit area.
constexpr float knife_hit_radius = 1.5f;

/// The floor hole a ghost rises from: the hole's picture, and a mask that lets the rising
/// ghost show above the hole's rim and inside its front half only.
platform::Sprite_mask& build_hole(platform::Scene& scene, Game_object& root, float diameter) {
    // Only this holder carries the diameter, so the picture and the mask outline below can be
    // written for a ghost of diameter 1.
    Game_object& holder = scene.create("hole_size", &root.transform());
    holder.transform().set_local_scale({diameter, diameter, 1.0f});
    Game_object& hole = scene.create("hole", &holder.transform());
    auto& picture = hole.add<Sprite_renderer>();
    picture.sprite = game_sprite("floor_hole");
    picture.sorting_layer = Sorting_layer::default_;
    picture.sorting_order = 40;
    // The mask shares the object with the hole's picture, so a single activation switches both; it
    // starts switched off.
    auto& mask = hole.add<platform::Sprite_mask>();
    mask.shape = platform::Sprite_mask::Shape::polygon;
    const glm::vec2 radii{0.625f, 0.3125f};
    constexpr int rim = 16;
    // Walks the lower half of an ellipse from left to right in 17 points: i = 0 gives (-0.625, 0),
    // i = 8 gives (0, -0.3125) and i = 16 gives (0.625, 0). The upper rim is left out because the
    // ghost has to show beyond it.
    for (int i = 0; i <= rim; ++i) {
        const float a = 3.14159265f * (1.0f + static_cast<float>(i) / rim);
        mask.points.push_back({radii.x * std::cos(a), radii.y * std::sin(a)});
    }
    // Two far corners close the outline as a tall shaft, three diameters high, so the ghost is not
    // cut off at the top as it rises. They continue the rim from its right end; in the other order
    // the outline would cross itself.
    mask.points.push_back({radii.x, 3.0f});
    mask.points.push_back({-radii.x, 3.0f});
    hole.set_active(false);
    return mask;
}

// Position and scale are in the parent's units. sort_add is the part's step in the drawing order:
// the chef uses 1 and the blade 2, which puts the knife in front of its holder.
Sprite_renderer& attached(platform::Scene& scene, const char* name, platform::Transform& parent,
                          const char* sprite, glm::vec3 at, float scale, int sort_add) {
    Game_object& o = scene.create(name, &parent);
    o.transform().set_local_position(at);
    o.transform().set_local_scale({scale, scale, 1.0f});
    auto& r = o.add<Sprite_renderer>();
    r.sprite = game_sprite(sprite);
    r.sorting_layer = Sorting_layer::characters;
    auto& place = o.add<Attached_image>();
    place.renderer = &r;
    place.copy_alpha = true;
    place.sort_add = sort_add;
    return r;
}

/// The chef on the big ghost's head, its knife, its reach zone, the knife's hit area and the
/// swing's arc.
void build_chef(platform::Scene& scene, Ghost& ghost, Character& character,
                const Game_layers& layers) {
    Game_object& root = character.game_object();
    Chef& chef = root.add<Chef>();
    chef.ghost = &ghost;
    // Taken from the ghost, so build_ghost has to set ghost.match before it calls this.
    chef.match = ghost.match;
    // Sprite units are the figure's (scaled by its diameter): a small chef seated on the
    // ghost's crown, so its face shows above the head from either side.
    Sprite_renderer& rider = attached(scene, "chef", character.renderer->transform(), "chef_front",
                                      {0.0f, 0.93f, 0.0f}, 0.6f, 1);
    // attached always adds an Attached_image, so the lookup cannot come back null here. The front
    // picture is the one the rider already shows.
    auto& sides = *rider.game_object().get<Attached_image>();
    sides.front_sprite = rider.sprite;
    sides.back_sprite = game_sprite("chef_back");

    // Hangs on display, above the object that scales by diameter. Its offset is therefore in world
    // units, unlike the chef's, and does not grow with the ghost.
    Game_object& knife = scene.create("knife", character.display);
    // In the chef's hand, beside the ghost's crown.
    knife.transform().set_local_position({0.34f, 0.95f, 0.0f});
    Sprite_renderer& blade = attached(scene, "blade", knife.transform(), "chef_knife", {}, 1.3f, 2);
    blade.transform().set_local_euler_angles({0.0f, 0.0f, 30.0f});
    // The knife is an ordinary Racket with the blade as its picture, so the chef swings through
    // the same component type.
    auto& knife_racket = knife.add<Racket>();
    knife_racket.racket = &blade;
    chef.racket = &knife_racket;

    // The zone and the hit area are separate objects because each needs its own layer, and because
    // the hit area is switched on and off while the zone stays active.
    Game_object& reach = scene.create("chef_reach", &root.transform());
    reach.layer = layers.chef_reach;
    auto& zone = reach.add<platform::Circle_collider>();
    zone.set_trigger(true);
    zone.set_radius(chef_reach_radius);
    reach.add<Swing_trigger>().cheff = &chef;
    chef.trigger = &reach.transform();

    Game_object& hit_area = scene.create("hit_area", &root.transform());
    hit_area.layer = layers.swing_chef;
    auto& area = hit_area.add<platform::Circle_collider>();
    area.set_trigger(true);
    area.set_radius(knife_hit_radius);
    // Off until a swing needs it; left on, it would register contacts with the knife at rest.
    hit_area.set_active(false);
    chef.swing_collider = &hit_area.transform();

    // Has no parent, so neither the ghost's movement nor its scale affects the arc once it is
    // placed.
    Game_object& arc = scene.create("knife_swing");
    auto& arc_renderer = arc.add<Sprite_renderer>();
    arc_renderer.sorting_layer = Sorting_layer::effect;
    auto& sheet = arc.add<Flip_book>();
    sheet.renderer = &arc_renderer;
    // Keeps the rotation set on the object; a random one would turn the arc away from the swing.
    sheet.random_rotation = false;
    sheet.sprites = {game_sprite("swing_effect"), game_sprite("swing_effect")};
    sheet.animation.keyframe_times = {5};
    arc.transform().set_local_scale({1.6f, 1.6f, 1.0f});
    arc.set_active(false);
    chef.knife_swing = &arc.transform();
}

// Takes the general figure from build_figure and turns it into an opponent. The order matters: the
// parts are wired first, then the kind's values are applied, then the chef is added for the big
// type, and the sorting parts are gathered last.
Ghost& build_ghost(platform::Scene& scene, int type, const Game_layers& layers, Match& match) {
    platform::Engine& engine = platform::Engine::get();
    const Ghost_kind kind = Ghost_kind::of_type(type);
    Figure_config config;
    config.name = "ghost_" + std::string(kind.sprite_kind);
    config.diameter = kind.diameter;
    // build_figure gives this layer to both the body and the feet; the feet are moved to
    // ghost_feet a few lines below, so only the body keeps it.
    config.layer = engine.physics().layer_index(kind.layer);
    config.sprites = ghost_sprites(engine.renderer().atlas(), std::string(kind.sprite_kind));
    Character& character = build_figure(scene, config);
    character.wall_layer_mask = platform::Physics::mask_of(layers.wall);
    character.body->set_trigger(false);  // the ball bounces off a ghost's body
    character.floor_collider->game_object().layer = layers.ghost_feet;
    Game_object& root = character.game_object();

    Ghost& ghost = root.add<Ghost>();
    ghost.match = &match;
    ghost.character = &character;
    ghost.display = character.display;
    ghost.hole = &build_hole(scene, root, kind.diameter);
    // build_figure does not return the shadow, so it is found by name among the root's children.
    // Renaming that object there would leave shadow_sprite unset without any error.
    for (platform::Transform* child : root.transform().children())
        if (child->game_object().name == "shadow") ghost.shadow_sprite = child;
    ghost.punch = &game_sound(scene, "punch", "ghost_punch", 0.7f, &root.transform());
    ghost.pop = &game_sound(scene, "pop", "ghost_pop", 0.5f, &root.transform());
    ghost.scream = &game_sound(scene, "scream", "ghost_scream", 0.5f, &root.transform());
    kind.apply(ghost);
    ghost.type = kind.type;

    if (type == Ghost::big_type) build_chef(scene, ghost, character, layers);
    // build_figure gathered its parts before the chef existed. Gathering again brings the new
    // pictures into the figure's sorting, so the chef does not end up behind other figures
    // separately from its ghost.
    if (Sort_by_height* sort = character.renderer->game_object().get<Sort_by_height>())
        sort->collect_parts();
    return ghost;
}

/// The coin's HUD icon: the kind in force, pulsing, left of the pause button.
platform::Image& build_power_up_icon(platform::Scene& scene, Game_object& top_bar) {
    Game_object& o = scene.create("power_up_icon", &top_bar.transform());
    platform::Rect_data& rect = o.transform().rect;
    // With all anchors on one point the icon does not stretch with the bar: size_delta is its
    // actual size and anchored_position its distance from the bar's centre.
    rect.anchor_min = rect.anchor_max = rect.pivot = {0.5f, 0.5f};
    rect.anchored_position = {1750.0f, 0.0f};
    rect.size_delta = {560.0f, 560.0f};
    auto& icon = o.add<platform::Image>();
    icon.preserve_aspect = true;
    // Touches pass through the icon to whatever lies beneath it.
    icon.raycast_target = false;
    auto& blink = o.add<Alpha_pulse>();
    blink.image = &icon;
    // Four steps of 6 make a cycle of 24, repeated for as long as the icon is shown.
    blink.animation.keyframe_times = {6, 6, 6, 6};
    blink.animation.looping = true;
    o.set_active(false);
    return icon;
}

// Creates the coin on the floor, its burst and its HUD icon as three separate trees, since the
// coin starts inactive and would hide anything placed beneath it. The HUD must be built first:
// require insists on its top bar.
void build_coin(Game_build& b) {
    platform::Scene& scene = b.scene;
    Game_object& coin_object = scene.create("power_up");
    coin_object.layer = b.layers.power_up;
    auto& coin = coin_object.add<Power_up>();
    coin.match = &b.match;
    coin.power_up_icon =
        &build_power_up_icon(scene, require(b.hud.top_bar, "Hud::top_bar (for the power-up icon)"));
    Hit_effect& burst = build_hit_effect(scene, false);
    burst.game_object().name = "power_up_burst";
    coin.second_effect = &burst;

    Game_object& sprite_object = scene.create("coin", &coin_object.transform());
    // Raises the picture above the floor point. Sorting still uses the root, so the lift does not
    // push the coin behind figures standing level with it.
    sprite_object.transform().set_local_position({0.0f, 0.35f, 0.0f});
    auto& coin_sprite = sprite_object.add<Sprite_renderer>();
    coin_sprite.sprite = game_sprite("coin");
    coin_sprite.sorting_layer = Sorting_layer::characters;
    auto& sort = sprite_object.add<Sort_by_height>();
    sort.renderer = &coin_sprite;
    sort.anchor = &coin_object.transform();
    auto& vanish = sprite_object.add<Vanish>();
    vanish.sprite = &coin_sprite;
    // The coin has to stay visible when it appears, so the vanishing waits for an explicit start.
    vanish.start_on_enable = false;
    coin.power_up_sprite = &vanish;

    // A child of the coin picture, so it moves with it. No sprite is set here because the symbol
    // depends on the kind the coin carries.
    Game_object& symbol = scene.create("symbol", &sprite_object.transform());
    auto& symbol_sprite = symbol.add<Sprite_renderer>();
    symbol_sprite.sorting_layer = Sorting_layer::characters;
    auto& symbol_sort = symbol.add<Sort_by_height>();
    symbol_sort.renderer = &symbol_sprite;
    symbol_sort.anchor = &coin_object.transform();
    // Coin and symbol share an anchor and would tie in the sorting; the extra 1 keeps the symbol
    // on top.
    symbol_sort.order_add = 1;
    coin.coin_icon = &symbol_sprite;

    Game_object& shadow = scene.create("shadow", &coin_object.transform());
    shadow.transform().set_local_scale({0.6f, 0.6f, 1.0f});
    auto& shadow_sprite = shadow.add<Sprite_renderer>();
    shadow_sprite.sprite = game_sprite("figure_shadow");
    shadow_sprite.sorting_layer = Sorting_layer::default_;
    shadow_sprite.sorting_order = 100;

    auto& trigger = coin_object.add<platform::Circle_collider>();
    trigger.set_trigger(true);
    trigger.set_radius(0.4f);
    // Filled by build_game_ball, which therefore has to run before this; otherwise the coin has no
    // kinds to offer.
    coin.ball_settings = b.power_up_kinds;
    coin_object.set_active(false);
    b.match.power_up = &coin;
}

}  // namespace

void build_game_ghosts(Game_build& b) {
    // The prefabs may run long after this function returns, so the lambda copies the layers and
    // the type and refers to nothing in the build struct. The Match is held by address and must
    // outlive the prefabs.
    const Game_layers layers = b.layers;
    Match* match = &b.match;
    // The slot number is also the type passed to build_ghost, so a prefab's place in the array
    // decides which kind it creates.
    for (int type = 0; type < static_cast<int>(Match::ghost_kinds); ++type)
        b.match.ghost_prefabs[static_cast<std::size_t>(type)] =
            platform::Prefab<Ghost>([type, layers, match](platform::Scene& scene) -> Ghost& {
                return build_ghost(scene, type, layers, *match);
            });
    build_coin(b);
}
