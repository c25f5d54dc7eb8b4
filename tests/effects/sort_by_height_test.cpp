/*
 * Checks that a figure lower on the screen is drawn over a higher one and that the images attached
 * to it keep their place around it. The first fixture builds a root, a sprite and two images,
 * collects the parts, then moves the root and runs a frame so that the component writes fresh
 * sorting orders for the test to read. The second draws two squares with the renderer and samples
 * a pixel where they overlap, which ties those numbers to what ends up on screen. In both,
 * collect_parts() has to run after the renderers exist and before the first frame that is judged.
 */
#include <gtest/gtest.h>

#include "core/clock_fixture.h"
#include "effects/attached_image.h"
#include "effects/sort_by_height.h"
#include "platform/particle_system.h"
#include "platform/render_fixture.h"
#include "platform/sprite_renderer.h"
#include "platform/scene_manager.h"

namespace {

using platform::Game_object;
using platform::Sprite_renderer;

/// A figure root (the anchor), its sprite with a Sort_by_height and, below the sprite, two
/// attached images.
class Sort_order : public test::Clock_fixture {
protected:
    Sort_order() {
        // The scope stays open to the end of the constructor, so the anchor, the parent and the
        // image renderers are assigned before these components wake.
        platform::Scene_manager::Build_scope scope(h.engine.scenes());
        root = &h.scene->create("figure");
        Game_object& sprite = h.scene->create("sprite", &root->transform());
        sprite.transform().set_local_position({0.0f, 0.6f, 0.0f});  // drawn above the floor point
        figure = &sprite.add<Sprite_renderer>();
        for (Attached_image*& image : images) {
            Game_object& o = h.scene->create("image", &sprite.transform());
            image = &o.add<Attached_image>();
            image->renderer = &o.add<Sprite_renderer>();
        }
        sort = &sprite.add<Sort_by_height>();
        // With the root as anchor, the sprite's own offset of 0.6 stays out of the height: a root
        // at y 0 gives order 0, not -60.
        sort->anchor = &root->transform();
        sort->parent = &root->transform();
        // The second image starts hidden: it is collected all the same.
        images[1]->game_object().set_active(false);
        sort->collect_parts();
    }

    // Sorting orders are refreshed as frames run, so a move shows in them only after the frame
    // that follows it.
    void place(float y) {
        root->transform().set_position({0.3f, y, 0.0f});
        frames(1);
    }

    Game_object* root = nullptr;
    Sprite_renderer* figure = nullptr;
    Sort_by_height* sort = nullptr;
    Attached_image* images[2] = {};
};

TEST_F(Sort_order, HeightStepsTruncateTowardZero) {
    // Steps are hundredths of a unit, cut off rather than floored: 1.239 gives 123 and -0.999
    // gives -99, where flooring would give -100. Heights just above and just below 0 therefore
    // share step 0.
    const struct {
        float y;
        int steps;
    } cases[] = {{0.0f, 0},     {0.015f, 1},   {-0.015f, -1}, {0.0099f, 0},  {-0.0099f, 0},
                 {1.239f, 123}, {-2.5f, -250}, {6.25f, 625},  {-0.999f, -99}};
    for (const auto& c : cases)
        EXPECT_EQ(Sort_by_height::height_steps(c.y), c.steps) << c.y;
}

TEST_F(Sort_order, LowerFiguresDrawOverHigherOnesWithTheirImagesAround) {
    ASSERT_EQ(sort->eyes_and_rackets.size(), 2u) << "inactive images are collected too";
    EXPECT_EQ(sort->renderer, figure) << "the renderer is the one on the sorting object";
    struct Case {
        const char* what;
        float y;
        int order_add;
        bool behind;
        int sort_add;
        int figure_order;
        int image_order;
    };
    // A figure's order is order_add minus its height steps. An image sits at that order plus
    // sort_add, then 3 higher in front or 3 lower when behind. In the last row 0.5 is 50 steps, 20
    // - 50 = -30 and -30 + 5 - 3 = -28, so a large sort_add lifts even an image marked behind over
    // its figure.
    const Case cases[] = {
        {"at the floor line", 0.0f, 0, false, 1, 0, 4},
        {"lower on screen draws later", -1.5f, 0, false, 1, 150, 154},
        {"higher on screen draws earlier", 2.0f, 0, false, 1, -200, -196},
        {"a figure's back hides its images", 2.0f, 0, true, 1, -200, -202},
        {"the anchor counts, not the sprite", -0.015f, 0, true, 1, 1, -1},
        {"order_add moves figure and images alike", 0.5f, 20, false, 1, -30, -26},
        {"sort_add moves one image", 0.5f, 20, true, 5, -30, -28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sort->order_add = c.order_add;
        // Both images get the same settings, so the one that started hidden has to end at the same
        // order as the visible one.
        for (Attached_image* image : images) {
            image->behind = c.behind;
            image->sort_add = c.sort_add;
        }
        place(c.y);
        EXPECT_EQ(figure->sorting_order, c.figure_order);
        EXPECT_EQ(images[0]->renderer->sorting_order, c.image_order);
        EXPECT_EQ(images[1]->renderer->sorting_order, c.image_order);
    }
}

TEST_F(Sort_order, ImagesMayTakeTheFiguresAlphaAndParticlesSortToo) {
    // Only the first image asks for the figure's alpha; the second keeps its own and serves as the
    // control.
    images[0]->copy_alpha = true;
    figure->color = {0.2f, 0.4f, 0.6f, 0.3f};
    images[0]->renderer->color = {1.0f, 1.0f, 1.0f, 1.0f};
    images[1]->renderer->color = {1.0f, 1.0f, 1.0f, 1.0f};
    place(0.0f);
    EXPECT_EQ(images[0]->renderer->color, glm::vec4(1.0f, 1.0f, 1.0f, 0.3f)) << "alpha only";
    EXPECT_FLOAT_EQ(images[1]->renderer->color.w, 1.0f);

    auto& puffs = sort->game_object().add<platform::Particle_system>();
    // The particle system was added after the first collection, so the parts are collected again
    // before it can be sorted.
    sort->collect_parts();
    EXPECT_EQ(sort->particles, &puffs);
    sort->order_add = 7;
    // 25 steps below the line plus an order_add of 7 gives 32, and the particles take the figure's
    // order with no offset of their own.
    place(-0.25f);
    EXPECT_EQ(puffs.sorting_order, 32);
    EXPECT_EQ(figure->sorting_order, 32);
}

/// Two overlapping squares drawn through the real renderer: the one lower on screen must
/// cover the other, whichever was made first.
class Sort_drawn : public render_test::Render_fixture {
protected:
    void SetUp() override {
        Render_fixture::SetUp();
        // The sprite files have to be written before load() and loaded before square() looks them
        // up by name.
        write("sprites/red.svg", render_test::solid_svg("#ff0000"));
        write("sprites/green.svg", render_test::solid_svg("#00ff00"));
        load(
            "[red]\nfile = 'red.svg'\nsize = [2, 2]\n[green]\nfile = 'green.svg'\nsize = [2, 2]\n");
        red = &square("red");
        green = &square("green");
    }

    Sort_by_height& square(const char* name) {
        Game_object& o = harness->scene->create(name);
        auto& r = o.add<Sprite_renderer>();
        r.sprite = sprite(name);
        r.sorting_layer = platform::Sorting_layer::characters;
        auto& s = o.add<Sort_by_height>();
        // There is no separate root here: the square is its own anchor, so moving it changes its
        // order directly.
        s.anchor = &o.transform();
        s.collect_parts();
        return s;
    }

    Sort_by_height* red = nullptr;
    Sort_by_height* green = nullptr;
};

TEST_F(Sort_drawn, TheLowerFigureCoversTheHigherOne) {
    // Red is made before green, so the rows where red wins cannot be explained by later objects
    // covering earlier ones, and the row where green wins shows that red is not simply favoured.
    const struct {
        float red_y, green_y;
        SDL_Color on_top;
    } cases[] = {
        {0.0f, 0.5f, render_test::red},
        {0.5f, 0.0f, render_test::green},
        {-0.02f, -0.01f, render_test::red},  // one step apart
        {-0.6f, 0.9f, render_test::red},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.red_y);
        red->transform().set_position({0.0f, c.red_y, 0.0f});
        green->transform().set_position({0.0f, c.green_y, 0.0f});
        harness->frames(1);
        draw();
        // The squares are equal in size, so the point midway between their centres lies inside
        // both while they overlap: for -0.6 and 0.9 it is 0.15.
        const float overlap_y = (c.red_y + c.green_y) * 0.5f;
        EXPECT_TRUE(render_test::near_color(at({0.0f, overlap_y}), c.on_top));
    }
}

}  // namespace
