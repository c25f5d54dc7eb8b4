#include "content/arena.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "content/scene_basics.h"
#include "effects/sprite_swap.h"
#include "opponents/arena_marker_tiles.h"
#include "match/match.h"
#include "match/difficulty_symbols.h"
#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/sprite_atlas.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"

namespace {

using platform::Game_object;
using platform::Sorting_layer;
using platform::Sprite_renderer;

// Draw order within the floor layer: floor, marker tiles, symbols, walls, the plate of the
// round number. Shadows and
// floor effects come after these.
constexpr int floor_order = -10;
constexpr int marker_order = -9;
constexpr int symbol_order = -8;
constexpr int wall_order = -7;
constexpr int plate_order = -6;

/// Length of the end caps (both together) and of the repeating stretch of a wall picture.
constexpr float wall_caps = 0.2f;
constexpr float wall_stretch = 0.4f;

constexpr const char* floor_sprites[Arena::layout_count] = {"floor_0", "floor_1", "floor_2",
                                                            "floor_3"};
constexpr const char* wall_sprites[Arena::wall_variant_count] = {"wall_0", "wall_1", "wall_2",
                                                                 "wall_3"};
constexpr const char* wall_side_sprites[Arena::wall_variant_count] = {"wall_side_0", "wall_side_1",
                                                                      "wall_side_2", "wall_side_3"};
constexpr const char* symbol_sprites[Arena::difficulty_count] = {"diffi_easy", "diffi_normal",
                                                                 "diffi_hard"};
constexpr const char* symbol_set_names[Arena::difficulty_count] = {"symbols_easy", "symbols_normal",
                                                                   "symbols_hard"};

/// Keeps a UI label over a point of the world, so that it moves with the camera's shake
/// like the wall it is written on. The canvas spans ui_units_per_world_unit reference
/// units per world unit (Global_settings sizes it so).
class Wall_label_anchor final : public platform::Behaviour {
public:
    platform::Transform* wall = nullptr;

    Wall_label_anchor() { execution_order = 1000; }  // after the camera has moved

    void late_update() override {
        const platform::Camera* camera = platform::Camera::main();
        if (!wall || !camera) return;
        const glm::vec3 offset = wall->position() - camera->transform().position();
        transform().rect.anchored_position = glm::vec2(offset) * ui_units_per_world_unit;
    }
};

const platform::Sprite* find_sprite(const char* name) {
    const platform::Sprite* found = platform::Engine::get().renderer().atlas().find(name);
    if (!found) std::fprintf(stderr, "spookball: the arena found no sprite \"%s\"\n", name);
    return found;
}

Game_object& child(platform::Scene& scene, const char* name, Game_object& parent,
                   glm::vec2 position) {
    Game_object& object = scene.create(name, &parent.transform());
    object.transform().set_local_position({position.x, position.y, 0.0f});
    return object;
}

Sprite_renderer& add_sprite(Game_object& object, const char* sprite, int order) {
    Sprite_renderer& renderer = object.add<Sprite_renderer>();
    renderer.sprite = find_sprite(sprite);
    renderer.sorting_layer = Sorting_layer::floor;
    renderer.sorting_order = order;
    return renderer;
}

/// One side of the wall: where its segments go.
struct Wall_side {
    const char* name;
    /// The end of the side's first segment and the direction the segments run in.
    glm::vec2 start;
    glm::vec2 along;
    /// Segment lengths in order.
    std::array<float, 3> lengths;
    /// Pictures: the side walls' upright ones, else the top wall's; turned half round on
    /// the right and bottom sides, so that the front lip always faces the floor. (Turned,
    /// not mirrored: the software renderer leaves hairline gaps between mirrored tiles.)
    bool upright;
    bool turned;
};

void make_walls(platform::Scene& scene, Arena& arena) {
    const glm::vec2 half = Arena::field_size * 0.5f;
    const float t = Arena::wall_thickness;
    const float mid = t * 0.5f;
    // Top and bottom run over the corners; the sides fit between them. The top's middle
    // segment carries the round number.
    const float end_length = half.x + t - 1.7f;
    const float side_length = Arena::field_size.y / 3.0f;
    const std::array<float, 3> ends{end_length, 3.4f, end_length};
    const std::array<float, 3> sides_lengths{side_length, side_length, side_length};
    const Wall_side sides[] = {
        {"wall_top", {-half.x - t, half.y + mid}, {1, 0}, ends, false, false},
        {"wall_right", {half.x + mid, half.y}, {0, -1}, sides_lengths, true, true},
        {"wall_bottom", {half.x + t, -half.y - mid}, {-1, 0}, ends, false, true},
        {"wall_left", {-half.x - mid, -half.y}, {0, 1}, sides_lengths, true, false},
    };
    const int wall_layer = platform::Engine::get().physics().add_layer(Arena::wall_layer_name);

    Game_object& walls = child(scene, "walls", *arena.root, {0, 0});
    for (const Wall_side& side : sides) {
        const char* const* pictures = side.upright ? wall_side_sprites : wall_sprites;
        float at = 0.0f;
        for (float length : side.lengths) {
            const glm::vec2 centre = side.start + side.along * (at + length * 0.5f);
            at += length;
            Game_object& segment = child(scene, "wall_segment", walls, centre);
            // The pictures repeat a 0.4 stretch between their caps: the segment is drawn
            // with a whole number of stretches and scaled the last bit to its length.
            const float stretches = std::max(1.0f, std::round((length - wall_caps) / wall_stretch));
            const float drawn = wall_caps + stretches * wall_stretch;
            Sprite_renderer& renderer = add_sprite(segment, pictures[0], wall_order);
            renderer.draw_mode = Sprite_renderer::Draw_mode::tiled;
            if (side.turned) segment.transform().set_local_euler_angles({0, 0, 180});
            if (side.upright) {
                segment.transform().set_local_scale({1, length / drawn, 1});
                renderer.size = {t, drawn};
            } else {
                segment.transform().set_local_scale({length / drawn, 1, 1});
                renderer.size = {drawn, t};
            }
            auto& variants = segment.add<Sprite_swap>();
            for (int v = 0; v < Arena::wall_variant_count; ++v)
                variants.sprites.push_back(find_sprite(pictures[v]));
            variants.sprite = &renderer;
            arena.wall_segments.push_back(&variants);
        }
        // One collider per side, so a ball meeting two segments at once hits the wall once.
        const glm::vec2 side_centre = side.start + side.along * (at * 0.5f);
        Game_object& box = child(scene, side.name, walls, side_centre);
        box.layer = wall_layer;
        auto& collider = box.add<platform::Box_collider>();
        collider.set_size(side.upright ? glm::vec2(t, Arena::field_size.y)
                                       : glm::vec2(Arena::field_size.x + 2 * t, t));
        arena.wall_colliders.push_back(&collider);
    }
}

void make_label(platform::Scene& scene, Arena& arena, platform::Transform& ui) {
    Game_object& object = scene.create("round_number_wall", &ui);
    platform::Rect_data& rect = object.transform().rect;
    rect.anchor_min = rect.anchor_max = rect.pivot = {0.5f, 0.5f};
    rect.size_delta = glm::vec2(3.4f, Arena::wall_thickness) * ui_units_per_world_unit;
    auto& text = object.add<platform::Text>();
    text.text.reserve(16);  // round numbers are written in place
    text.text.push_back('1');
    text.font_size = 0.5f * ui_units_per_world_unit;
    text.alignment = platform::Text_alignment::middle_center;
    text.color = {0xfe / 255.0f, 0xfe / 255.0f, 0xfe / 255.0f, 1.0f};
    text.raycast_target = false;
    // The top wall's middle segment is the second one made; the number sits on a plate.
    Game_object& segment = arena.wall_segments[1]->game_object();
    add_sprite(child(scene, "round_plate", segment, {0, 0}), "wall_plate", plate_order);
    object.add<Wall_label_anchor>().wall = &segment.transform();
    arena.round_number_wall = &text;
}

}  // namespace

Arena make_arena(platform::Scene& scene, platform::Transform* ui) {
    Arena arena;
    arena.root = &scene.create("arena");

    for (int i = 0; i < Arena::layout_count; ++i) {
        const std::string index = std::to_string(i);
        Game_object& floor = child(scene, ("floor_" + index).c_str(), *arena.root, {0, 0});
        Sprite_renderer& tiles = add_sprite(floor, floor_sprites[i], floor_order);
        tiles.draw_mode = Sprite_renderer::Draw_mode::tiled;
        tiles.size = Arena::field_size;
        floor.set_active(i == 0);
        arena.floors.push_back(&floor.transform());

        Game_object& set = child(scene, ("markers_" + index).c_str(), *arena.root, {0, 0});
        auto& placed = arena.markers.emplace_back();
        for (glm::vec2 at : Arena::marker_positions[static_cast<std::size_t>(i)]) {
            Game_object& marker = child(scene, "marker", set, at);
            add_sprite(marker, "marker_tile", marker_order);
            placed.push_back(&marker.transform());
        }
        set.set_active(i == 0);
        arena.marker_sets.push_back(&set);
    }

    for (int d = 0; d < Arena::difficulty_count; ++d) {
        Game_object& set = child(scene, symbol_set_names[d], *arena.root, {0, 0});
        auto& placed = arena.symbols.emplace_back();
        for (glm::vec2 at : Arena::marker_positions[0]) {
            Game_object& symbol = child(scene, "symbol", set, at);
            add_sprite(symbol, symbol_sprites[d], symbol_order);
            placed.push_back(&symbol.transform());
        }
        arena.symbol_sets.push_back(&set);
    }

    make_walls(scene, arena);
    if (ui) make_label(scene, arena, *ui);
    return arena;
}

Arena build_arena(platform::Scene& scene, Match& match, platform::Transform* ui) {
    Arena arena = make_arena(scene, ui);
    match.tiles_grid = arena.floors;
    match.difficulty_tile_backgrounds.clear();
    for (std::size_t i = 0; i < arena.marker_sets.size(); ++i) {
        auto& tiles = arena.marker_sets[i]->add<Arena_marker_tiles>();
        tiles.tiles = arena.markers[i];
        match.difficulty_tile_backgrounds.push_back(&tiles);
    }
    match.difficulty_tiles.clear();
    for (std::size_t d = 0; d < arena.symbol_sets.size(); ++d) {
        auto& symbols = arena.symbol_sets[d]->add<Difficulty_symbols>();
        symbols.list = arena.symbols[d];
        match.difficulty_tiles.push_back(&symbols);
    }
    match.wall_sprites = arena.wall_segments;
    match.round_number_wall = arena.round_number_wall;
    return arena;
}
