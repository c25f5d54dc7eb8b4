/*
 * Checks the arena that make_arena and build_arena put into a scene, first as still geometry and
 * then in motion. All but the last test share a fixture that prepares the game on a headless
 * backend; the last loads the whole arena scene and lets it play. In between, balls are stepped
 * through the physics and an inactive match controller is driven round by round by hand. The
 * layout index ties the parts together: floor i, marker set i and wall variant i go together in
 * rounds 1 to 4.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/arena.h"
#include "content/arena_scene.h"
#include "content/scene_basics.h"
#include "content/scenes.h"
#include "effects/sprite_swap.h"
#include "opponents/arena_marker_tiles.h"
#include "match/match.h"
#include "match/difficulty_symbols.h"
#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/circle_collider.h"
#include "platform/headless_backend.h"
#include "platform/options.h"
#include "platform/physics.h"
#include "platform/rigid_body.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"
#include "support/harness.h"

namespace {

using platform::Game_object;
using platform::Sprite_renderer;

// The field is centred on the origin, so the inner faces of the walls lie at plus and minus this
// vector.
constexpr glm::vec2 half_field = Arena::field_size * 0.5f;

/// An axis-aligned box in world units.
struct Box {
    glm::vec2 lo, hi;
    float area() const { return (hi.x - lo.x) * (hi.y - lo.y); }
};

/// The world box a renderer covers (arena pictures are only ever turned by half turns).
Box drawn_box(const Sprite_renderer& renderer) {
    const platform::Transform& t = renderer.transform();
    const glm::vec2 size = renderer.drawn_size() * glm::vec2(t.lossy_scale());
    const glm::vec2 pivot = renderer.sprite ? renderer.sprite->pivot : glm::vec2(0.5f);
    // The pivot is a fraction of the picture. With pivot (0.5, 0), size (2, 1) and position (0,
    // 0), the low corner is (-1, 0); after a half turn the same picture hangs below its position
    // and the low corner is (-1, -1).
    glm::vec2 lo = glm::vec2(t.position()) - pivot * size;
    // A half turn about z puts the pivot on the other side of the picture.
    if (std::abs(t.euler_angles().z - 180.0f) < 1.0f)
        lo = glm::vec2(t.position()) - (glm::vec2(1.0f) - pivot) * size;
    return {lo, lo + size};
}

/// The game's sprites and tuning on a headless engine, and an empty scene with a camera
/// where the match puts it and a UI canvas.
class Arena_fixture : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, but TearDown still runs. The target
    // size repeats the window and backend size, so all three agree on 540 by 960.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(backend.open(error)) << error;
        platform::Options options;
        options.window_width = 540;
        options.window_height = 960;
        ASSERT_TRUE(game_setup().prepare(h.engine, options, error)) << error;
        h.engine.renderer().set_target_size(540, 960);
        Game_object& camera = h.scene->create("camera");
        camera.transform().set_position({0.0f, -1.91f, -10.0f});
        camera.add<platform::Camera>();
        canvas = &h.scene->create("ui");
        canvas->add<platform::Canvas>();
    }
    // Runs before the fixture's members are destroyed, so the textures are released while the
    // backend still exists. The backend is declared after the harness and therefore goes first.
    void TearDown() override {
        h.engine.renderer().release_textures();
        h.engine.ui().release_textures();
    }

    /// A match controller that never wakes, holding the arena.
    Match& dormant_match() {
        Game_object& object = h.scene->create("match");
        // Switched off before the component is added, so that the controller never sits on an
        // active object. Tests that use it have to call its round methods themselves.
        object.set_active(false);
        return object.add<Match>();
    }

    test::Harness h;
    platform::Headless_backend backend{540, 960, 1.0 / 60.0};
    Game_object* canvas = nullptr;
};

TEST_F(Arena_fixture, HasFourLayoutsFourVariantsPerSegmentAndASymbolForEveryMarker) {
    // With a canvas the arena also gets its round label, which is checked at the end. The tests
    // that pass nullptr look only at the floor, markers and walls.
    const Arena arena = make_arena(*h.scene, &canvas->transform());

    ASSERT_EQ(arena.floors.size(), 4u);
    std::set<const platform::Sprite*> floor_pictures;
    for (std::size_t i = 0; i < arena.floors.size(); ++i) {
        const auto* floor = arena.floors[i]->game_object().get<Sprite_renderer>();
        ASSERT_NE(floor, nullptr);
        ASSERT_NE(floor->sprite, nullptr) << "floor " << i;
        // The set drops duplicates, so a final size of four proves that no two floors share a
        // picture.
        floor_pictures.insert(floor->sprite);
        // The floor covers the field exactly.
        const Box box = drawn_box(*floor);
        EXPECT_NEAR(box.lo.x, -half_field.x, 1e-4f);
        EXPECT_NEAR(box.lo.y, -half_field.y, 1e-4f);
        EXPECT_NEAR(box.hi.x, half_field.x, 1e-4f);
        EXPECT_NEAR(box.hi.y, half_field.y, 1e-4f);
        // Its pattern repeats a whole number of times, so no tile is cut at the walls.
        const glm::vec2 repeats = Arena::field_size / floor->sprite->world_size;
        // A ratio of 5.5 would be 0.5 away from its rounded value 6 and fail; only ratios within a
        // thousandth of a whole number pass.
        EXPECT_NEAR(repeats.x, std::round(repeats.x), 1e-3f) << "floor " << i;
        EXPECT_NEAR(repeats.y, std::round(repeats.y), 1e-3f) << "floor " << i;
        // A freshly built arena shows layout 0 alone, and the wall segments below must match it by
        // starting on their variant 0.
        EXPECT_EQ(arena.floors[i]->game_object().active_self(), i == 0);
    }
    EXPECT_EQ(floor_pictures.size(), 4u) << "each layout has its own floor";

    ASSERT_GE(arena.wall_segments.size(), 4u);
    for (std::size_t i = 0; i < arena.wall_segments.size(); ++i) {
        const Sprite_swap& segment = *arena.wall_segments[i];
        ASSERT_EQ(segment.sprites.size(), 4u) << "segment " << i;
        // Four entries that are still four in a set are all different, and the count of nullptr
        // then rules out an empty one among them.
        const std::set<const platform::Sprite*> variants(segment.sprites.begin(),
                                                         segment.sprites.end());
        EXPECT_EQ(variants.size(), 4u) << "segment " << i;
        EXPECT_EQ(variants.count(nullptr), 0u) << "segment " << i;
        ASSERT_NE(segment.sprite, nullptr);
        EXPECT_EQ(segment.sprite->sprite, segment.sprites[0]) << "segment " << i;
    }

    ASSERT_EQ(arena.markers.size(), 4u);
    ASSERT_EQ(arena.marker_sets.size(), 4u);
    ASSERT_EQ(arena.symbols.size(), 3u);
    std::size_t most_markers = 0;
    for (const auto& markers : arena.markers) {
        // The power-up picks among the first three markers.
        EXPECT_GE(markers.size(), 3u);
        most_markers = std::max(most_markers, markers.size());
    }
    std::set<const platform::Sprite*> symbol_pictures;
    for (std::size_t d = 0; d < arena.symbols.size(); ++d) {
        // Every marker of the fullest layout needs a symbol.
        // EveryRoundShowsOneFloorWithTheSymbolsOnItsMarkers also gives each symbol of difficulty 2
        // a marker of its own in all four layouts, so for that difficulty the two counts must be
        // equal. Adding a marker to one layout means adding it to the others, and a symbol too.
        EXPECT_GE(arena.symbols[d].size(), most_markers) << "difficulty " << d;
        for (platform::Transform* symbol : arena.symbols[d]) {
            const auto* renderer = symbol->game_object().get<Sprite_renderer>();
            ASSERT_NE(renderer, nullptr);
            ASSERT_NE(renderer->sprite, nullptr);
            // One set gathers the pictures of all difficulties, so its size counts the distinct
            // pictures over the whole arena.
            symbol_pictures.insert(renderer->sprite);
        }
    }
    EXPECT_EQ(symbol_pictures.size(), 3u) << "one symbol picture per difficulty";

    ASSERT_NE(arena.round_number_wall, nullptr);
    EXPECT_TRUE(arena.round_number_wall->transform().is_child_of(canvas->transform()));
}

TEST_F(Arena_fixture, MarkersLieOnTheFloorApartFromEachOtherAndTheWalls) {
    const Arena arena = make_arena(*h.scene, nullptr);
    for (std::size_t layout = 0; layout < arena.markers.size(); ++layout) {
        const auto& markers = arena.markers[layout];
        for (std::size_t i = 0; i < markers.size(); ++i) {
            SCOPED_TRACE("layout " + std::to_string(layout) + ", marker " + std::to_string(i));
            const auto* plate = markers[i]->game_object().get<Sprite_renderer>();
            ASSERT_NE(plate, nullptr);
            ASSERT_NE(plate->sprite, nullptr);
            EXPECT_EQ(plate->sorting_layer, platform::Sorting_layer::floor);
            // The whole plate on the floor, a figure's width clear of the walls.
            const Box box = drawn_box(*plate);
            EXPECT_GE(box.lo.x, -half_field.x + 1.0f);
            EXPECT_LE(box.hi.x, half_field.x - 1.0f);
            EXPECT_GE(box.lo.y, -half_field.y + 1.0f);
            EXPECT_LE(box.hi.y, half_field.y - 1.0f);
            // Comparing only with earlier markers visits each pair once and never measures a
            // marker against itself, which would give a distance of zero.
            for (std::size_t j = 0; j < i; ++j) {
                const glm::vec2 apart =
                    glm::vec2(markers[i]->position()) - glm::vec2(markers[j]->position());
                EXPECT_GT(glm::length(apart), 2.0f) << "marker " << j;
            }
        }
    }
}

TEST_F(Arena_fixture, WallSegmentsCoverTheWallBandWithoutGapsOrOverlaps) {
    const Arena arena = make_arena(*h.scene, nullptr);
    const float t = Arena::wall_thickness;
    // The band is what is left of this box once the field is cut out of it, corners included.
    const Box outer{-half_field - t, half_field + t};
    float covered = 0.0f;
    std::vector<Box> boxes;
    for (const Sprite_swap* segment : arena.wall_segments) {
        const Box box = drawn_box(*segment->sprite);
        // Inside the band: within the outer edge and not reaching onto the floor.
        EXPECT_GE(box.lo.x, outer.lo.x - 1e-3f);
        EXPECT_GE(box.lo.y, outer.lo.y - 1e-3f);
        EXPECT_LE(box.hi.x, outer.hi.x + 1e-3f);
        EXPECT_LE(box.hi.y, outer.hi.y + 1e-3f);
        // Two boxes overlap only if they do so on both axes. The tolerance lets a segment rest its
        // inner edge exactly on the field's border without counting as on the floor.
        const bool on_floor = box.lo.x < half_field.x - 1e-3f && box.hi.x > -half_field.x + 1e-3f &&
                              box.lo.y < half_field.y - 1e-3f && box.hi.y > -half_field.y + 1e-3f;
        EXPECT_FALSE(on_floor) << box.lo.x << ", " << box.lo.y;
        for (const Box& other : boxes) {
            // The overlap on one axis, zero when the boxes just touch and negative when they are
            // apart. Spans 0 to 2 and 2 to 4 give 2 - 2 = 0, so neighbours sharing an edge pass.
            const float w = std::min(box.hi.x, other.hi.x) - std::max(box.lo.x, other.lo.x);
            const float ht = std::min(box.hi.y, other.hi.y) - std::max(box.lo.y, other.lo.y);
            EXPECT_FALSE(w > 1e-3f && ht > 1e-3f) << "two segments overlap";
        }
        boxes.push_back(box);
        covered += box.area();
    }
    // Gaps are found by area: segments that stay inside the band and do not overlap can only add
    // up to its full area if nothing is left uncovered. For a 10 by 12 field with walls 1 thick,
    // that would be 12 * 14 - 120 = 48.
    EXPECT_NEAR(covered, outer.area() - Arena::field_size.x * Arena::field_size.y, 1e-2f);
}

TEST_F(Arena_fixture, WallCollidersAreStaticBoxesOnTheWallLayerAroundTheField) {
    const Arena arena = make_arena(*h.scene, nullptr);
    const int wall_layer = h.engine.physics().layer_index("wall");
    ASSERT_GE(wall_layer, 0);
    ASSERT_EQ(arena.wall_colliders.size(), 4u);
    for (const platform::Box_collider* wall : arena.wall_colliders) {
        EXPECT_EQ(wall->game_object().layer, wall_layer);
        // Without a rigid body nothing moves the wall, and a collider that is not a trigger pushes
        // balls back instead of only reporting them.
        EXPECT_EQ(wall->rigid_body(), nullptr);
        EXPECT_FALSE(wall->is_trigger());
        // The shorter side is the thickness whichever way the wall runs, so upright and level
        // walls need no separate cases.
        EXPECT_FLOAT_EQ(std::min(wall->size().x, wall->size().y), Arena::wall_thickness);
        // Each box touches the field along one whole side and stays off it.
        const glm::vec2 c = glm::vec2(wall->transform().position()) + wall->offset();
        const glm::vec2 lo = c - wall->size() * 0.5f;
        const glm::vec2 hi = c + wall->size() * 0.5f;
        // One condition is enough: a box wholly beyond the line of one side cannot overlap the
        // field, however far it extends along that side.
        const bool outside = lo.x >= half_field.x - 1e-4f || hi.x <= -half_field.x + 1e-4f ||
                             lo.y >= half_field.y - 1e-4f || hi.y <= -half_field.y + 1e-4f;
        EXPECT_TRUE(outside) << c.x << ", " << c.y;
    }
}

/// A ball sent off from a point of the floor in a direction at a speed.
struct Launch {
    glm::vec2 from;
    // Need not have unit length; it is normalized at launch, so only speed decides how fast the
    // ball goes.
    glm::vec2 direction;
    float speed;
};

TEST_F(Arena_fixture, NoBallLeavesTheField) {
    const Arena arena = make_arena(*h.scene, nullptr);
    platform::Physics& physics = h.engine.physics();
    const float radius = 0.25f;
    const Launch launches[] = {
        {{0.0f, 0.0f}, {1.0f, 0.0f}, 12.0f},  // straight at each side
        {{0.0f, 0.0f}, {0.0f, 1.0f}, 12.0f},
        {{0.0f, 0.0f}, {-1.0f, 0.0f}, 12.0f},
        {{0.0f, 0.0f}, {0.0f, -1.0f}, 12.0f},
        {{0.0f, 0.0f}, {5.3f, 6.2f}, 20.0f},  // into the corners
        {{0.0f, 0.0f}, {-5.3f, -6.2f}, 20.0f},
        {{4.9f, 5.8f}, {1.0f, 1.0f}, 40.0f},      // from right by a corner, very fast
        {{-4.9f, -5.8f}, {-1.0f, 0.05f}, 40.0f},  // grazing along a wall
        {{1.0f, -2.0f}, {0.31f, 0.95f}, 60.0f},   // faster than any hit sends it
    };
    for (const Launch& launch : launches) {
        SCOPED_TRACE("from " + std::to_string(launch.from.x) + ", " +
                     std::to_string(launch.from.y) + " at " + std::to_string(launch.speed));
        Game_object& ball = h.scene->create("ball");
        ball.transform().set_position({launch.from.x, launch.from.y, 0.0f});
        auto& body = ball.add<platform::Rigid_body>();
        // At 60 units per second the ball moves 1 unit in a step of 1/60 s, twice its own diameter
        // of 0.5. Testing only the end positions could carry it into or past a wall, so it asks
        // for the finer collision handling.
        body.set_bullet(true);
        body.set_velocity(glm::normalize(launch.direction) * launch.speed);
        ball.add<platform::Circle_collider>().set_radius(radius);
        int wall_bounces = 0;
        glm::vec2 previous = body.velocity();
        for (int step = 0; step < 600; ++step) {  // ten seconds
            physics.step(1.0f / 60.0f);
            const glm::vec2 p = body.position();
            // The limit is for the ball's centre, which has to stay one radius inside the wall's
            // face; 0.02 allows for slight sinking in. The first step outside ends the test, as
            // later positions would tell nothing more.
            ASSERT_LE(std::abs(p.x), half_field.x - radius + 0.02f) << "step " << step;
            ASSERT_LE(std::abs(p.y), half_field.y - radius + 0.02f) << "step " << step;
            const glm::vec2 v = body.velocity();
            // Each sign change of a velocity component counts as one bounce, so a corner hit that
            // turns both in the same step adds two. A component that stays at zero adds nothing.
            wall_bounces += (v.x > 0.0f) != (previous.x > 0.0f);
            wall_bounces += (v.y > 0.0f) != (previous.y > 0.0f);
            previous = v;
        }
        // It bounced, losslessly.
        EXPECT_GE(wall_bounces, 4);
        // The allowance is relative: 0.12 at speed 12 and 0.6 at speed 60.
        EXPECT_NEAR(glm::length(body.velocity()), launch.speed, launch.speed * 0.01f);
        // The ball is taken out before the next launch, so that no two balls can meet and change
        // each other's path.
        ball.set_active(false);
        ball.destroy();
    }
    EXPECT_EQ(arena.wall_colliders.size(), 4u);
}

TEST_F(Arena_fixture, BuildArenaHandsTheLayoutsToTheMatchController) {
    Match& match = dormant_match();
    const Arena arena = build_arena(*h.scene, match, &canvas->transform());

    // These compare pointers, so the controller must hold the very objects that were built, in the
    // same order. Their index is what selects a layout.
    ASSERT_EQ(match.tiles_grid, arena.floors);
    ASSERT_EQ(match.wall_sprites, arena.wall_segments);
    EXPECT_EQ(match.round_number_wall, arena.round_number_wall);
    // The ghosts' field (match tuning) is the floor the arena draws.
    EXPECT_FLOAT_EQ(match.tuning.field().x, -half_field.x);
    EXPECT_FLOAT_EQ(match.tuning.field().y, -half_field.y);
    EXPECT_FLOAT_EQ(match.tuning.field().width, Arena::field_size.x);
    EXPECT_FLOAT_EQ(match.tuning.field().height, Arena::field_size.y);
    ASSERT_EQ(match.difficulty_tile_backgrounds.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_NE(match.difficulty_tile_backgrounds[i], nullptr);
        // The component that lists a layout's markers sits on the same object that is switched on
        // and off for it, so showing a layout and finding its markers cannot drift apart.
        EXPECT_EQ(&match.difficulty_tile_backgrounds[i]->game_object(), arena.marker_sets[i]);
        EXPECT_EQ(match.difficulty_tile_backgrounds[i]->tiles, arena.markers[i]);
    }
    ASSERT_EQ(match.difficulty_tiles.size(), 3u);
    for (std::size_t d = 0; d < 3; ++d) {
        ASSERT_NE(match.difficulty_tiles[d], nullptr);
        EXPECT_EQ(&match.difficulty_tiles[d]->game_object(), arena.symbol_sets[d]);
        EXPECT_EQ(match.difficulty_tiles[d]->list, arena.symbols[d]);
    }
}

/// The marker set that is active, or -1 when there is not exactly one.
int active_layout(const Arena& arena) {
    int found = -1;
    for (std::size_t i = 0; i < arena.marker_sets.size(); ++i) {
        if (!arena.marker_sets[i]->active_self()) continue;
        // A second active set makes the answer ambiguous, so sets 0 and 2 both active give -1,
        // just as none does.
        if (found >= 0) return -1;
        found = static_cast<int>(i);
    }
    return found;
}

TEST_F(Arena_fixture, EveryRoundShowsOneFloorWithTheSymbolsOnItsMarkers) {
    Match& match = dormant_match();
    const Arena arena = build_arena(*h.scene, match, &canvas->transform());
    // The choice is static and outlives this test. It is put back right after init_level_creator
    // has used it and before the next assertion, which could leave the test early.
    const int previous_difficulty = Match_choice::difficulty_index;
    Match_choice::difficulty_index = 2;
    match.round = 1;
    match.init_level_creator();
    Match_choice::difficulty_index = previous_difficulty;
    ASSERT_EQ(match.current_difficulty_symbols, match.difficulty_tiles[2]);

    // The first four rounds must go through the layouts in order. Later rounds may show any
    // layout, as long as floor, symbols and walls are consistent.
    for (int round = 1; round <= 24; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        match.round = round;
        match.change_level();
        const int layout = active_layout(arena);
        ASSERT_GE(layout, 0);
        if (round <= 4) {
            EXPECT_EQ(layout, round - 1);
        }
        for (std::size_t i = 0; i < arena.floors.size(); ++i)
            EXPECT_EQ(arena.floors[i]->game_object().active_self(), static_cast<int>(i) == layout);
        // Every symbol of the difficulty sits on a marker of the floor shown, one each, so
        // none is left on a spot of an earlier layout.
        const auto& markers = arena.markers[static_cast<std::size_t>(layout)];
        std::set<std::size_t> used;
        for (platform::Transform* symbol : arena.symbols[2]) {
            // One past the last marker stands for "on no marker", which the assertion after the
            // search rejects.
            std::size_t on = markers.size();
            for (std::size_t m = 0; m < markers.size(); ++m)
                if (glm::length(glm::vec2(symbol->position()) - glm::vec2(markers[m]->position())) <
                    1e-4f)
                    on = m;
            ASSERT_LT(on, markers.size());
            // The insertion reports false if the marker was already taken, which catches two
            // symbols stacked on one spot.
            EXPECT_TRUE(used.insert(on).second);
        }
        // Each wall segment shows the picture of the variant it was given.
        for (const Sprite_swap* segment : arena.wall_segments)
            EXPECT_EQ(segment->sprite->sprite,
                      segment->sprites[static_cast<std::size_t>(segment->current_index)]);
        // Rounds count from 1 and variants from 0, so round 3 shows variant 2 on every segment,
        // matching floor 2.
        if (round <= 4) {
            for (const Sprite_swap* segment : arena.wall_segments)
                EXPECT_EQ(segment->current_index, round - 1);
        }
    }
}

TEST_F(Arena_fixture, RoundNumberStaysOnTheTopWallWhenTheCameraShakes) {
    const Arena arena = make_arena(*h.scene, &canvas->transform());
    platform::Transform& label = arena.round_number_wall->transform();
    platform::Transform& camera = platform::Camera::main()->transform();
    // The top wall's middle segment is the one the label is written on.
    const glm::vec2 wall = arena.wall_segments[1]->transform().position();
    EXPECT_NEAR(wall.x, 0.0f, 1e-4f);
    EXPECT_NEAR(wall.y, half_field.y + Arena::wall_thickness * 0.5f, 1e-4f);

    for (glm::vec2 shake : {glm::vec2(0.0f), glm::vec2(0.25f, -0.1f), glm::vec2(-0.2f, 0.3f)}) {
        // The shake is added to the camera's resting place from SetUp. The frame that follows
        // gives the label its chance to catch up before it is measured.
        camera.set_position({shake.x, -1.91f + shake.y, -10.0f});
        h.frames(1);
        // The label lives on the canvas, so it has to move against the camera to seem fixed to the
        // wall. With a shake of (0.25, -0.1) the camera is at (0.25, -2.01), and the label belongs
        // 0.25 world units left of the centre, converted to canvas units.
        const glm::vec2 expected =
            (wall - glm::vec2(shake.x, -1.91f + shake.y)) * ui_units_per_world_unit;
        EXPECT_NEAR(label.rect.anchored_position.x, expected.x, 0.5f);
        EXPECT_NEAR(label.rect.anchored_position.y, expected.y, 0.5f);
    }
}

// Plays the real scene with its own active controller instead of calling change_level by hand. No
// fixture is used, so the test opens the backend and releases the textures itself.
TEST(Arena_scene, CountsRoundsOnTheWallAndChangesTheFloorEverySecond) {
    test::Harness h;
    platform::Headless_backend backend{540, 960, 1.0 / 60.0};
    std::string error;
    ASSERT_TRUE(backend.open(error)) << error;
    platform::Options options;
    ASSERT_TRUE(game_setup().prepare(h.engine, options, error)) << error;
    platform::Scene* scene = h.engine.scenes().load_scene_now(arena_scene_name);
    ASSERT_NE(scene, nullptr);
    Game_object* label = scene->find("round_number_wall");
    ASSERT_NE(label, nullptr);
    const platform::Text& text = *label->get<platform::Text>();

    // Looks the floors up by name on every call and returns the lowest active index, or -1 if none
    // is active.
    const auto active_floor = [&] {
        for (int i = 0; i < 4; ++i) {
            Game_object* floor = scene->find(("floor_" + std::to_string(i)).c_str());
            if (floor && floor->active_self()) return i;
        }
        return -1;
    };
    h.frames(2);
    EXPECT_EQ(text.text, "1");
    EXPECT_EQ(active_floor(), 0);
    for (int round = 2; round <= 4; ++round) {
        // Sixty frames of 1/60 s make one second, the length of a round here. The two frames run
        // beforehand keep each check a little past the change instead of right on it.
        h.frames(60);
        EXPECT_EQ(text.text, std::to_string(round));
        EXPECT_EQ(active_floor(), round - 1);
    }
    // Done while the backend is still alive: as a later local than the harness, it is destroyed
    // first.
    h.engine.renderer().release_textures();
    h.engine.ui().release_textures();
}

}  // namespace
