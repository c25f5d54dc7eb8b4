// The player's figure of the match: Bob with his racket, reach circle, cursor and swing.

#include "audio/sound_player.h"
#include "content/figures_scene.h"
#include "content/game_parts.h"
#include "content/tuning.h"
#include "effects/attached_image.h"
#include "effects/flip_book.h"
#include "effects/sort_by_height.h"
#include "match/match.h"
#include "platform/box_collider.h"
#include "platform/circle_collider.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/sprite_renderer.h"
#include "player/bob.h"
#include "player/character.h"
#include "player/player_input.h"
#include "player/racket.h"
#include "player/swing_collider.h"
#include "progression/racket_item.h"

namespace {

using platform::Game_object;
using platform::Sorting_layer;
using platform::Sprite_renderer;

/// Where Bob stands when the match starts: below the arena's centre, clear of the serve.
constexpr glm::vec2 start_position{0.0f, -3.0f};
/// Radius of the racket's reach around the player.
constexpr float reach_radius = 1.1f;
/// The hand holding the racket, above the feet (in figure units).
constexpr glm::vec3 hold_point{0.0f, 0.42f, 0.0f};
constexpr float hold_angle = 30.0f;

Sprite_renderer& attached_picture(platform::Scene& scene, const char* name, Game_object& parent,
                                  const char* sprite, glm::vec3 at, int sort_add) {
    Game_object& object = scene.create(name, &parent.transform());
    object.transform().set_local_position(at);
    auto& renderer = object.add<Sprite_renderer>();
    renderer.sprite = game_sprite(sprite);
    renderer.sorting_layer = Sorting_layer::characters;
    auto& place = object.add<Attached_image>();
    place.renderer = &renderer;
    place.copy_alpha = true;
    place.sort_add = sort_add;
    return renderer;
}

}  // namespace

void build_game_player(Game_build& b) {
    platform::Scene& scene = b.scene;
    Match& match = b.match;
    platform::Engine& engine = platform::Engine::get();

    auto& input = scene.create("input").add<Player_input>();
    input.match = &b.match;
    match.input = &input;

    Figure_config config;
    config.name = "bob";
    config.position = start_position;
    config.layer = b.layers.player;
    config.sprites = bob_sprites(engine.renderer().atlas());
    Character& character = build_figure(scene, config);
    character.wall_layer_mask = platform::Physics::mask_of(b.layers.wall);
    Game_object& root = character.game_object();
    // The feet stop at walls; only the body meets ghosts, the knife and the coin.
    character.floor_collider->game_object().layer = b.layers.player_feet;

    Game_object& reach = scene.create("reach", &root.transform());
    reach.layer = b.layers.reach;
    auto& reach_circle = reach.add<platform::Circle_collider>();
    reach_circle.set_trigger(true);
    reach_circle.set_radius(reach_radius);

    // The racket hangs from the hand at the lean pivot, drawn just in front of the figure;
    // the hands on its grip a step further in front.
    Game_object& lean = character.renderer->transform().parent()->game_object();
    Game_object& hold = scene.create("hold", &lean.transform());
    hold.transform().set_local_position(hold_point);
    Sprite_renderer& racket_sprite = attached_picture(scene, "racket", hold, "racket_0", {}, 1);
    Game_object& racket_object = racket_sprite.game_object();
    racket_object.transform().set_local_euler_angles({0.0f, 0.0f, hold_angle});
    const std::deque<Racket_item>& catalogue = racket_catalogue();
    if (!catalogue.empty()) racket_sprite.sprite = catalogue.front().sprite;
    Sprite_renderer& fingers =
        attached_picture(scene, "fingers", racket_object, "bob_hand", {-0.12f, 0.05f, 0.0f}, 2);
    Sprite_renderer& rthumb =
        attached_picture(scene, "rthumb", racket_object, "bob_hand", {0.12f, 0.05f, 0.0f}, 2);
    auto& racket = racket_object.add<Racket>();
    racket.racket = &racket_sprite;
    racket.sound =
        &game_sound(scene, "racket_turn", "button_release", 0.25f, &racket_object.transform());
    if (Sort_by_height* sort = character.renderer->game_object().get<Sort_by_height>())
        sort->collect_parts();

    // The reach shown on the floor in touch mode, turning with the facing pivot.
    Game_object& cursor_object = scene.create("cursor", character.rotate);
    auto& cursor = cursor_object.add<Sprite_renderer>();
    cursor.sprite = game_sprite("reach_cursor");
    cursor.sorting_layer = Sorting_layer::default_;
    cursor.sorting_order = 50;  // under the shadows
    cursor.color.w = 0.6f;

    // The swing's arc, restarted by every swing, with the desktop swing area in front.
    Game_object& effect = scene.create("swing_effect");
    auto& arc = effect.add<Sprite_renderer>();
    arc.sorting_layer = Sorting_layer::effect;
    auto& sheet = effect.add<Flip_book>();
    sheet.renderer = &arc;
    sheet.random_rotation = false;
    sheet.sprites = {game_sprite("swing_effect"), game_sprite("swing_effect")};
    sheet.animation.keyframe_times = {5};
    Game_object& area_object = scene.create("swing_area", &effect.transform());
    area_object.layer = b.layers.swing_animation;
    area_object.transform().set_local_position({0.0f, 0.6f, 0.0f});
    auto& area = area_object.add<platform::Circle_collider>();
    area.set_trigger(true);
    area.set_radius(0.6f);
    effect.add<Swing_collider>().collider = &area;
    effect.set_active(false);

    Bob& bob = root.add<Bob>();
    bob.match = &b.match;
    bob.character = &character;
    bob.swing_collider = &reach_circle;
    bob.racket = &racket;
    bob.swing_effect = &effect.transform();
    bob.cursor = &cursor;
    bob.fingers = &fingers.transform();
    bob.rthumb = &rthumb.transform();
    bob.input = &input;
    for (platform::Transform* child : root.transform().children())
        if (child->game_object().name == "shadow")
            bob.shadow_sprite = child->game_object().get<Sprite_renderer>();
    bob.steps = {&game_sound(scene, "step_0", "footstep_0", 0.35f, &root.transform()),
                 &game_sound(scene, "step_1", "footstep_1", 0.35f, &root.transform())};
    bob.punch = &game_sound(scene, "punch", "player_punch", 0.8f, &root.transform());
    bob.scream = &game_sound(scene, "scream", "player_scream", 0.6f, &root.transform());
    bob.gold_sparkle = &game_sound(scene, "gold_bling", "gold_bling", 0.7f, &root.transform());
    match.bob = &bob;
}
