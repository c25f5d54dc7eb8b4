// The match's HUD as build_hud makes it, headless with the game's real pictures and font.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/hud.h"
#include "content/hud_scene.h"
#include "content/scene_basics.h"
#include "content/scenes.h"
#include "content/ui_builder.h"
#include "core/pool.h"
#include "frontend/button_state.h"
#include "frontend/button_window.h"
#include "frontend/pointing_hand.h"
#include "frontend/pop.h"
#include "frontend/press_button.h"
#include "frontend/message_window.h"
#include "frontend/score_drop_animation.h"
#include "match/ball_reserve_display.h"
#include "match/ball_reserve_icon.h"
#include "match/match.h"
#include "match/tutorial.h"
#include "match/pause_window.h"
#include "match/result_screen.h"
#include "effects/plus_one.h"
#include "effects/pop_in_out.h"
#include "platform/camera.h"
#include "platform/headless_backend.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/options.h"
#include "platform/scene.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"
#include "platform/time.h"
#include "player/player_input.h"
#include "support/harness.h"

namespace {

using platform::Game_object;

/// The top wall's outer edge: the floor reaches 6.2 up, the wall is 0.6 thick.
constexpr float arena_top = 6.8f;

class Hud_fixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(backend.open(error)) << error;
        platform::Options options;
        options.window_width = 540;
        options.window_height = 960;
        ASSERT_TRUE(game_setup().prepare(h.engine, options, error)) << error;
        h.engine.scenes().register_scene("hud_test", [this](platform::Scene& scene) {
            const Scene_basics basics = add_scene_basics(scene);
            // A sleeping controller: it only holds the wiring.
            Game_object& holder = scene.create("match");
            holder.set_active(false);
            match = &holder.add<Match>();
            match->fader = basics.fader;
            // The input reader the pause mutes.
            match->input = &scene.create("input").add<Player_input>();
            match->input->match = match;
            hud = build_hud(scene, basics, *match);
            result = match->result_screen;
            camera = basics.camera;
        });
        set_screen(540, 960);
        ASSERT_NE(h.engine.scenes().load_scene_now("hud_test"), nullptr);
        // The fader's first fade-in runs on the scaled clock and lets input through at its
        // end: past it before anything pauses the game.
        h.frames(30);
    }

    void TearDown() override {
        if (match && match->paused) match->undo_pause();
        h.engine.renderer().release_textures();
        h.engine.ui().release_textures();
    }

    void set_screen(int width, int height) {
        h.engine.renderer().set_target_size(width, height);
        h.engine.ui().set_screen_size(width, height);
    }

    /// The screen height (pixels, y up) of a world height.
    float screen_y(float world_y) const {
        return camera->world_to_screen_point({0.0f, world_y, 0.0f}).y;
    }

    /// Presses at the centre of an element as last laid out and holds for a frame.
    void press(const Game_object& element) {
        platform::Input::queue_touch_down(3, element.transform().screen_rect.center());
        h.frames(1);
    }

    test::Harness h;
    platform::Headless_backend backend{540, 960, 1.0 / 60.0};
    Match* match = nullptr;
    Result_screen* result = nullptr;
    Hud hud;
    platform::Camera* camera = nullptr;
};

TEST_F(Hud_fixture, ThreeOrSixStrikeMarksSitCentredAboveTheArena) {
    // The ball moves the marks' row to -1165 when it doubles the strikes; otherwise the row
    // stays where the HUD put it, which the match reads as x_display_position.
    ASSERT_EQ(match->x_display.size(), 6u);
    platform::Transform* row = match->x_display[0]->transform().parent();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->rect.anchored_position.x, match->x_display_position);
    for (Pop_in_out* mark : match->x_display)
        mark->game_object().set_active(true);

    const struct {
        float row_x;
        int shown;
    } cases[] = {{match->x_display_position, 3}, {-1165.0f, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        row->rect.anchored_position.x = c.row_x;
        h.frames(1);
        const float first = match->x_display[0]->transform().screen_rect.center().x;
        const float last = match->x_display[static_cast<std::size_t>(c.shown - 1)]
                               ->transform()
                               .screen_rect.center()
                               .x;
        EXPECT_NEAR((first + last) * 0.5f, 540.0f * 0.5f, 1.0f);
        for (Pop_in_out* mark : match->x_display)
            EXPECT_GT(mark->transform().screen_rect.y, screen_y(arena_top) - 0.5f);
    }
}

TEST_F(Hud_fixture, LabelsFitTheirRects) {
    // Every label with the text it was built with, then the widest texts the match writes
    // into the number labels, and each digit of the resume countdown.
    struct Case {
        platform::Text* label;
        std::string text;
    };
    std::vector<Case> cases;
    for (platform::Text* label : hud.labels)
        cases.push_back({label, label->text});
    ASSERT_FALSE(cases.empty());
    for (const auto& [label, text] :
         {std::pair{match->score_ui, "888"}, std::pair{result->end_score, "8888"},
          std::pair{result->old_score, "8888"},
          std::pair{match->round_window->text, "Round 88\r\n8 balls"}})
        cases.push_back({label, text});
    for (const char* digit : {"1", "2", "3"})
        cases.push_back({match->pause_window->countdown, digit});

    for (const Case& c : cases) {
        ASSERT_NE(c.label, nullptr);
        c.label->text = c.text;
        const glm::vec2 needed = c.label->preferred_size();
        const glm::vec2 room = c.label->transform().rect.size_delta;
        const std::string where = c.label->game_object().name + ": \"" + c.text + "\"";
        EXPECT_GT(needed.x, 0.0f) << where;
        EXPECT_LE(needed.x, room.x) << where;
        EXPECT_LE(needed.y, room.y) << where;
    }
}

TEST_F(Hud_fixture, TopBarStaysAboveTheArenaOnEveryScreen) {
    // The score, the reserve and the pause button are shown as in play.
    match->score_ui->game_object().set_active(true);
    match->ball_display->game_object().set_active(true);
    const struct {
        int width, height;
    } screens[] = {{540, 960}, {720, 960}, {1080, 2340}, {960, 960}, {1440, 2560}};
    for (const auto& s : screens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        set_screen(s.width, s.height);
        h.frames(1);
        const float top = screen_y(arena_top);
        const platform::Rect pause = match->pause->transform().screen_rect;
        EXPECT_GT(pause.height, 0.0f);
        EXPECT_GE(pause.y, top - 0.5f) << "the pause button overlaps the arena";
        EXPECT_LE(pause.y + pause.height, static_cast<float>(s.height) + 0.5f) << "off screen";
        EXPECT_GE(pause.x, 0.0f);
        EXPECT_LE(pause.x + pause.width, static_cast<float>(s.width));
        // The pause button is big enough for a thumb: about half a centimetre on a phone
        // whose screen is some 6.5 cm across (wider screens show more beside the arena).
        const float design_width = std::min(static_cast<float>(s.width), s.height * 0.5625f);
        EXPECT_GT(pause.width, design_width * 0.08f);
        for (const Game_object* part :
             {&match->score_ui->game_object(), &match->ball_display->game_object()}) {
            const platform::Rect r = part->transform().screen_rect;
            EXPECT_GE(r.y, top - 0.5f) << part->name;
            EXPECT_LE(r.y + r.height, static_cast<float>(s.height) + 0.5f) << part->name;
        }
    }
}

TEST_F(Hud_fixture, EveryTopBarElementStaysOnScreenThroughItsAnimations) {
    // On the web the canvas is the page less the phone's safe areas, so on the screen is
    // inside them. Each frame of the score's drop and of the marks' pops, both rows of marks.
    match->score_ui->text = "888";
    match->score_ui->game_object().set_active(true);
    match->ball_display->game_object().set_active(true);
    auto& drop = *match->score_ui->game_object().get<Score_drop_animation>();
    std::vector<const Game_object*> parts = {
        &match->score_ui->game_object(), &match->ball_display->game_object(),
        &match->pause->game_object(), &match->minus_full->game_object()};
    for (const Pop_in_out* mark : match->x_display)
        parts.push_back(&mark->game_object());
    for (const Ball_reserve_icon* icon : match->ball_display->ball_display)
        parts.push_back(&icon->game_object());

    const struct {
        int width, height;
    } screens[] = {{540, 960}, {432, 960}, {720, 960}, {960, 540}, {1080, 2340}, {960, 960}};
    for (const auto& s : screens) {
        for (const float row_x : {match->x_display_position, -1165.0f}) {
            SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + ", row at " +
                         std::to_string(row_x));
            set_screen(s.width, s.height);
            hud.strike_row->transform().rect.anchored_position.x = row_x;
            h.frames(60);
            const float rest_top = match->score_ui->transform().screen_rect.y +
                                   match->score_ui->transform().screen_rect.height;
            for (Pop_in_out* mark : match->x_display) {
                mark->game_object().set_active(true);
                mark->do_pop_in();
            }
            match->minus_full->game_object().set_active(true);
            match->minus_full->do_pop_in();
            drop.animation.start();
            float highest = 0.0f;
            for (int f = 0; f < 50; ++f) {
                h.frames(1);
                for (const Game_object* part : parts) {
                    const platform::Rect r = part->transform().screen_rect;
                    EXPECT_GE(r.x, -0.5f) << part->name << " at frame " << f;
                    EXPECT_GE(r.y, -0.5f) << part->name << " at frame " << f;
                    EXPECT_LE(r.x + r.width, s.width + 0.5f) << part->name << " at frame " << f;
                    EXPECT_LE(r.y + r.height, s.height + 0.5f) << part->name << " at frame " << f;
                }
                const platform::Rect score = match->score_ui->transform().screen_rect;
                highest = std::max(highest, score.y + score.height);
            }
            // The drop ran: the score was seen well above its rest.
            const float pixels_per_unit = match->score_ui->transform().screen_rect.height /
                                          match->score_ui->transform().rect.size_delta.y;
            EXPECT_GT(highest - rest_top, 0.8f * drop.offset * pixels_per_unit);
        }
    }
}

TEST_F(Hud_fixture, HiddenUntilTheMatchShowsThem) {
    const Game_object* hidden[] = {
        &match->score_ui->game_object(),
        &match->ball_display->game_object(),
        &match->minus_full->game_object(),
        &match->pause_window->game_object(),
        &match->round_window->game_object(),
        &result->end_window->game_object(),
        &result->unlock_window->game_object(),
        &match->tutorial->pointer->game_object(),
        &match->thumb->game_object(),
        &match->circle->game_object(),
        match->thumb_hint,
        result->border,
        result->new_highscore,
        result->new_highscore_labels,
        result->normal_unlock,
        result->hard_unlock,
    };
    for (const Game_object* object : hidden)
        EXPECT_FALSE(object->active_self()) << object->name;
    for (const Pop_in_out* mark : match->x_display)
        EXPECT_FALSE(mark->game_object().active_self()) << mark->game_object().name;
    for (const Pop* tip : match->tutorial->tips)
        EXPECT_FALSE(tip->game_object().active_self()) << tip->game_object().name;
    EXPECT_TRUE(match->pause->game_object().active_in_hierarchy());
    EXPECT_TRUE(result->score_labels->active_self());
    // Only the chip of the difficulty played is shown.
    for (std::size_t i = 0; i < result->end_difficulty_chips.size(); ++i)
        EXPECT_EQ(result->end_difficulty_chips[i]->active_self(),
                  static_cast<int>(i) == Match_choice::difficulty_index)
            << i;
}

TEST_F(Hud_fixture, PauseWindowComesAndTakesPressesWhileTimeStands) {
    match->start_pause_window();
    ASSERT_TRUE(match->paused);
    ASSERT_EQ(platform::Time::time_scale, 0.0f);
    h.frames(60);
    Game_object& panel = *hud.pause_panel;
    EXPECT_NEAR(panel.transform().local_scale().x, 1.0f, 1e-3f) << "the panel stuck on its way in";

    const struct {
        const char* name;
        Button_state* button;
    } buttons[] = {{"resume", match->pause_window->window->button}, {"give up", match->pause_home}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        press(b.button->game_object());
        EXPECT_TRUE(b.button->is_down);
        platform::Input::queue_touch_up(3);
        h.frames(1);
    }

    // The countdown leaves the window and hides it, all while the game stays paused.
    match->pause_window->animation.start();
    h.frames(200);
    EXPECT_FALSE(match->pause_window->game_object().active_self());
    EXPECT_EQ(match->pause_window->countdown->text, "1");
}

TEST_F(Hud_fixture, StrikeLessonMovesAndTakesPressesWhileTimeStands) {
    // What the guided match's first wall hit shows: the game paused, tip 2 with its button
    // and the pointer hopping at the marks.
    match->do_pause();
    Pop& tip = *match->tutorial->tips[2];
    match->x_display[1]->do_preview(glm::vec4(1.0f));
    match->x_display[2]->do_preview(glm::vec4(1.0f));
    tip.game_object().set_active(true);
    match->tutorial->pointer->game_object().set_active(true);
    h.frames(40);
    EXPECT_NEAR(tip.transform().local_scale().x, tip.one_scale, 1e-3f);
    std::vector<float> heights;
    for (int i = 0; i < 20; ++i) {
        h.frames(1);
        heights.push_back(match->tutorial->pointer->transform().rect.anchored_position.y);
    }
    EXPECT_NE(*std::min_element(heights.begin(), heights.end()),
              *std::max_element(heights.begin(), heights.end()))
        << "the pointer stands still";
    // The pointer hops just below the marks, never onto them.
    const float marks_bottom = match->x_display[1]->transform().screen_rect.y;
    EXPECT_LE(match->tutorial->pointer->transform().screen_rect.y +
                  match->tutorial->pointer->transform().screen_rect.height,
              marks_bottom + 0.5f);

    press(match->tutorial->continue_button->game_object());
    EXPECT_TRUE(match->tutorial->continue_button->is_down);
}

TEST_F(Hud_fixture, TipsHideNoPlayOnEveryScreen) {
    // Every frame of each tip's pop: under the arena's bottom wall, on screen, and those
    // shown during play above the stick's hint, where the thumb first goes.
    const platform::Sprite_renderer& hint = *match->thumb_hint->get<platform::Sprite_renderer>();
    const float hint_top = hint.transform().position().y + hint.drawn_size().y * 0.5f;
    const struct {
        int width, height;
    } screens[] = {{540, 960}, {432, 960}, {720, 960}, {960, 540}, {1080, 2340}};
    for (const auto& s : screens) {
        set_screen(s.width, s.height);
        h.frames(1);
        for (Pop* tip : match->tutorial->tips) {
            const bool pauses = tip == match->tutorial->tips[2];  // the strike lesson
            SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + ", " +
                         tip->game_object().name);
            tip->game_object().set_active(true);
            float largest = 0.0f;
            for (int f = 0; f < 30; ++f) {
                h.frames(1);
                const platform::Rect r = tip->transform().screen_rect;
                largest = std::max(largest, r.height);
                EXPECT_LE(r.y + r.height, screen_y(-arena_top) + 0.5f) << "over the arena";
                EXPECT_GE(r.y, -0.5f);
                EXPECT_GE(r.x, -0.5f);
                EXPECT_LE(r.x + r.width, s.width + 0.5f);
                if (!pauses) {
                    EXPECT_GE(r.y, screen_y(hint_top) - 0.5f) << "over the stick's hint";
                }
            }
            // The pop was seen at its largest, above the size it settles to.
            EXPECT_GT(largest, tip->transform().screen_rect.height * (tip->max_scale - 0.05f) /
                                   tip->one_scale);
            tip->game_object().set_active(false);
        }
    }
}

TEST_F(Hud_fixture, ThePlayArrowOnlyGivesPlayBackAndTheResultScreenLeadsOnByCaption) {
    // The arrow means "play": on the resume and the strike lesson's buttons. The result
    // screen's buttons that lead on to the next window say so in words.
    const Button_state* gives_play_back[] = {match->pause_window->window->button,
                                             match->tutorial->continue_button};
    const platform::Sprite* arrow = Ui_builder::sprite("ui_icon_play");
    std::vector<Game_object*> roots;
    h.engine.scenes().find_scene("hud_test")->roots(roots);
    std::vector<Press_button*> buttons;
    for (Game_object* root : roots)
        root->get_all_in_children<Press_button>(buttons, true);
    ASSERT_FALSE(buttons.empty());
    for (const Press_button* b : buttons) {
        if (!b->symbol_image || b->symbol_image->sprite != arrow) continue;
        const Button_state* state = b->game_object().get<Button_state>();
        EXPECT_NE(std::find(std::begin(gives_play_back), std::end(gives_play_back), state),
                  std::end(gives_play_back))
            << b->game_object().name << " shows the play arrow";
    }
    for (const Button_window* window :
         {match->result_screen->end_window, match->result_screen->unlock_window}) {
        SCOPED_TRACE(window->game_object().name);
        const Press_button* b = window->button->game_object().get<Press_button>();
        ASSERT_NE(b->symbol, nullptr);
        const platform::Text* caption = b->symbol->game_object().get<platform::Text>();
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text, "Next");
    }
}

TEST_F(Hud_fixture, PointLabelGoesBackToItsPoolAndIsReused) {
    Pool<Plus_one>& pool = Plus_one::pool;
    pool.clear();
    pool.fill(platform::Prefab<Plus_one>(build_plus_one), 1,
              h.engine.scenes().find_scene("hud_test"));
    ASSERT_EQ(pool.inactive.size(), 1u);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Plus_one* label = pool.activate_with_position({1.0f, 2.0f, 0.0f});
        ASSERT_NE(label, nullptr);
        h.frames(5);
        EXPECT_TRUE(label->game_object().active_self());
        h.frames(60);
        EXPECT_FALSE(label->game_object().active_self());
        EXPECT_TRUE(pool.active.empty());
        EXPECT_EQ(pool.inactive.size(), 1u) << "the pool made a new label instead of reusing";
    }
    pool.clear();
}

}  // namespace

namespace {

TEST_F(Hud_fixture, DemoWalksThroughEachStateAndStartsOver) {
    ASSERT_NE(h.engine.scenes().load_scene_now(hud_scene_name), nullptr);
    match = nullptr;  // it went with the test's scene
    platform::Scene* demo = h.engine.scenes().find_scene(hud_scene_name);
    ASSERT_NE(demo, nullptr);
    auto shown = [&](const char* name) {
        const Game_object* object = demo->find(name);
        return object && object->active_in_hierarchy();
    };
    // The state each stop of the demo shows, some frames after it began.
    const struct {
        int frame;
        const char* object;
    } stops[] = {
        {hud_demo::banner + 40, "round_window"},
        {hud_demo::third_wall_hit + 20, "strike_2"},
        {hud_demo::losing_wall_hit + 20, "minus_full"},
        {hud_demo::lesson + 40, "tip_walls"},
        {hud_demo::lesson + 40, "tut_pointer"},
        {hud_demo::last_tip + 40, "tip_ghosts"},
        {hud_demo::last_tip + 40, "thumb"},
        {hud_demo::pause + 40, "pause_panel"},
        {hud_demo::resume + 60, "countdown"},
        {hud_demo::game_over + 160, "border"},
        {hud_demo::unlock + 60, "hard_unlock"},
    };
    int frame = 0;
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop.object);
        h.frames(stop.frame - frame);
        frame = stop.frame;
        EXPECT_TRUE(shown(stop.object)) << "at frame " << frame;
    }
    EXPECT_EQ(platform::Time::time_scale, 1.0f) << "the countdown gave time back";
    // It reloads itself, and the new copy starts from the banner again.
    h.frames(hud_demo::restart - frame + 30);
    demo = h.engine.scenes().find_scene(hud_scene_name);
    ASSERT_NE(demo, nullptr);
    h.frames(hud_demo::banner + 40);
    EXPECT_TRUE(shown("round_window"));
    EXPECT_FALSE(shown("end_window"));
}

}  // namespace
