// The match scene as the game builds it, headless with the game's real pictures and sounds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/sound_player.h"
#include "ball/ball.h"
#include "ball/ball_hit.h"
#include "ball/ball_sound.h"
#include "ball/ball_trail.h"
#include "ball/racket_sound.h"
#include "content/game_scene.h"
#include "content/scenes.h"
#include "content/startup.h"
#include "core/global_settings.h"
#include "effects/floor_trail.h"
#include "effects/hit_effect.h"
#include "effects/minus_half.h"
#include "effects/plus_one.h"
#include "effects/pop_in_out.h"
#include "frontend/button_state.h"
#include "frontend/button_window.h"
#include "frontend/fader.h"
#include "frontend/message_window.h"
#include "frontend/new_chests_marker.h"
#include "frontend/pointing_hand.h"
#include "frontend/pop.h"
#include "frontend/press_button.h"
#include "match/ball_reserve_display.h"
#include "match/ball_reserve_icon.h"
#include "match/match.h"
#include "match/pause_window.h"
#include "match/result_screen.h"
#include "match/tutorial.h"
#include "opponents/ghost.h"
#include "opponents/power_up.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/circle_collider.h"
#include "platform/engine.h"
#include "platform/events_writer.h"
#include "platform/game_object.h"
#include "platform/headless_backend.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/options.h"
#include "platform/physics.h"
#include "platform/pref_store.h"
#include "platform/renderer.h"
#include "platform/scene_manager.h"
#include "platform/sprite.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"
#include "platform/transform.h"
#include "platform/ui_system.h"
#include "player/bob.h"
#include "player/player_input.h"
#include "progression/chest_points_line.h"
#include "frontend/chest_progress_window.h"
#include "progression/match_choice.h"
#include "progression/racket_item.h"
#include "progression/records.h"
#include "support/game_harness.h"

namespace {

// Loads the match scene and plays it by queued input, judging the outcome by the state of Match
// and by the text of the event log. SetUp runs before_load first, since records have to be in
// place before the load. The waiting helper and loops step frames up to a limit and stop as soon
// as their condition holds. The tests cover the wiring of the built scene, the layer pairs, a
// scripted match, pause and back key, leaving the scene, the app going away and the chest display
// of the result screen.
class Game_scene_fixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.ready) << game.error;
        // Called from SetUp rather than from a constructor, where an override in a derived fixture
        // would not be reached.
        before_load();
        ASSERT_NE(h.engine.scenes().load_scene_now(game_scene_name), nullptr);
        match = find_match(h.engine.scenes());
        ASSERT_NE(match, nullptr);
    }

    /// What the player's records hold before the match starts (the records load with it).
    virtual void before_load() {}

    /// The events written so far (the writer buffers them).
    const std::string& written() {
        // Without the flush, events still in the buffer would be missed. The result is a reference
        // to text that grows as frames run, so a caller that compares across frames has to copy
        // it.
        h.engine.events().flush();
        return h.engine.events().copy();
    }
    // The closing quote is part of the search, so "state" does not match an event whose name
    // merely begins with it.
    bool wrote(const std::string& event) {
        return written().find("\"event\":\"" + event + "\"") != std::string::npos;
    }
    /// Runs frames until the text appears in the events (at most limit frames).
    bool run_until_written(const std::string& text, int limit) {
        // Looks before each frame and once more after the last, so an event of the final frame
        // counts and a limit of 0 still looks. The search covers the whole log: text written
        // earlier returns true at once, without running a frame.
        for (int i = 0; i < limit; ++i) {
            if (written().find(text) != std::string::npos) return true;
            h.frames(1);
        }
        return written().find(text) != std::string::npos;
    }
    /// A tap (down and up in one frame) at the centre of an element as last laid out.
    void tap(const platform::Game_object& element) {
        // Taken before the frame runs. Finger 7 keeps apart from finger 1, which the scripted
        // match steers with.
        const glm::vec2 at = element.transform().screen_rect.center();
        platform::Input::queue_touch_down(7, at);
        platform::Input::queue_touch_up(7);
        h.frames(1);
    }
    // Tells a ball that has been hit from one that still waits: after the serve the container is
    // active while this is false, and it turns true once the racket meets the ball.
    bool ball_in_play() const { return match->ball->ghost_collider->game_object().active_self(); }

    test::Game_harness game;
    test::Harness& h = game.h;
    Match* match = nullptr;
};

/// Where an object sits in its scene: the names from the top object down to it, e.g.
/// "canvas/ingame/top_bar/score"; "(none)" for no object.
std::string path_of(const platform::Game_object* object) {
    // A missing reference becomes a readable mismatch in the table instead of a crash.
    if (!object) return "(none)";
    std::string path = object->name;
    // Climbs from the object to the top, putting each parent's name in front: "resume" becomes
    // "pause_panel/resume", then "pause_window/pause_panel/resume", then
    // "ui/pause_window/pause_panel/resume".
    for (const platform::Transform* t = object->transform().parent(); t; t = t->parent())
        path = t->game_object().name + "/" + path;
    return path;
}
// For components, by way of the object they sit on. A Game_object pointer takes the plain overload
// above, because a non-template wins over a template that fits equally well.
template <typename Part>
std::string path_of(const Part* part) {
    return part ? path_of(&part->game_object()) : "(none)";
}

TEST_F(Game_scene_fixture, EveryReferenceOfTheControllerLeadsToThePartBuiltForIt) {
    const Match& g = *match;
    const Result_screen& result = *g.result_screen;
    // Each reference and where the part built for it sits in the scene: a pointer to the
    // wrong part (the give-up button for resume, one window's label for another's) shows.
    const struct {
        const char* reference;
        std::string path;
        const char* expected;
    } references[] = {
        {"ball", path_of(g.ball), "ball_container/ball"},
        {"bob", path_of(g.bob), "bob"},
        {"input", path_of(g.input), "input"},
        {"power_up", path_of(g.power_up), "power_up"},
        {"ball_trail", path_of(g.ball_trail), "trail"},
        {"score_ui", path_of(g.score_ui), "ui/ingame/top_bar/score"},
        {"minus_full", path_of(g.minus_full), "ui/ingame/top_bar/minus_full"},
        {"ball_display", path_of(g.ball_display), "ui/ingame/top_bar/ball_display"},
        {"pause", path_of(g.pause), "ui/ingame/top_bar/pause"},
        {"pause_window", path_of(g.pause_window), "ui/pause_window"},
        {"its countdown", path_of(g.pause_window->countdown), "ui/pause_window/countdown"},
        {"its resume button", path_of(g.pause_window->window->button),
         "ui/pause_window/pause_panel/resume"},
        {"pause_home", path_of(g.pause_home), "ui/pause_window/pause_panel/give_up"},
        {"round_window", path_of(g.round_window), "ui/round_window"},
        {"its text", path_of(g.round_window->text), "ui/round_window/text"},
        {"tutorial continue_button", path_of(g.tutorial->continue_button),
         "ui/tip_walls/end_tutorial"},
        {"tutorial pointer", path_of(g.tutorial->pointer), "ui/pointer_spot/tut_pointer"},
        {"ingame", path_of(g.ingame), "ui/ingame"},
        {"result_screen", path_of(g.result_screen), "match"},
        {"end_window", path_of(result.end_window), "ui/end_window"},
        {"its button", path_of(result.end_window->button), "ui/end_window/continue"},
        {"end_score", path_of(result.end_score), "ui/end_window/end_score"},
        {"old_score", path_of(result.old_score), "ui/end_window/old_score"},
        {"score_labels", path_of(result.score_labels), "ui/end_window/score_labels"},
        {"new_highscore_labels", path_of(result.new_highscore_labels),
         "ui/end_window/new_highscore_labels"},
        {"border", path_of(result.border), "ui/end_window/border"},
        {"new_highscore", path_of(result.new_highscore), "ui/end_window/new_highscore"},
        {"home", path_of(g.home), "ui/end_window/home"},
        {"unlock_window", path_of(result.unlock_window), "ui/unlock_window"},
        {"its button", path_of(result.unlock_window->button), "ui/unlock_window/ok"},
        {"normal_unlock", path_of(result.normal_unlock), "ui/unlock_window/normal_unlock"},
        {"hard_unlock", path_of(result.hard_unlock), "ui/unlock_window/hard_unlock"},
        {"chest_window", path_of(result.chest_window), "ui/chest_window_place/chest_window"},
        {"chest_effect", path_of(g.chest_effect), "chest_effect"},
        {"thumb", path_of(&g.thumb->game_object()), "thumb"},
        {"circle", path_of(&g.circle->game_object()), "circle"},
        {"thumb_hint", path_of(g.thumb_hint), "thumb_hint"},
        {"fps_display", path_of(g.fps_display), "fps_display"},
        {"game_over_music", path_of(result.game_over_music), "game_over_music"},
        {"pling1", path_of(result.pling1), "pling1"},
        {"pling2", path_of(result.pling2), "pling2"},
        {"appear", path_of(g.appear), "appear"},
        {"disappear", path_of(g.disappear), "disappear"},
        {"reward_sound", path_of(g.reward_sound), "reward_sound"},
        {"round_number_wall", path_of(g.round_number_wall), "ui/round_number_wall"},
    };
    for (const auto& r : references)
        EXPECT_EQ(r.path, r.expected) << r.reference;
    // The scene's own fader and camera (the match takes the camera when it starts), and the
    // symbols of the difficulty played.
    ASSERT_NE(Global_settings::instance, nullptr);
    EXPECT_EQ(g.fader, Global_settings::instance->fader);
    // Two null pointers would compare equal above, so null is ruled out separately; the camera
    // gets the same pair of checks.
    EXPECT_NE(g.fader, nullptr);
    EXPECT_EQ(g.camera, platform::Camera::main());
    EXPECT_NE(g.camera, nullptr);
    ASSERT_EQ(g.difficulty_tiles.size(), 3u);
    EXPECT_EQ(g.current_difficulty_symbols,
              g.difficulty_tiles[static_cast<std::size_t>(Match_choice::difficulty_index)]);

    // Lists, in order: the strike marks, the tips, a chip per difficulty, an icon per whole
    // ball of the largest reserve.
    const auto paths = [](const auto& list) {
        // Keeps the list's order, so the right parts in the wrong order fail too.
        std::vector<std::string> out;
        for (const auto* part : list)
            out.push_back(path_of(part));
        return out;
    };
    // Counts from 0: a prefix ending in "strike_" and a count of 6 give strike_0 to strike_5.
    const auto numbered = [](const std::string& prefix, int count) {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i)
            out.push_back(prefix + std::to_string(i));
        return out;
    };
    EXPECT_EQ(paths(g.x_display), numbered("ui/ingame/top_bar/strike_row/strike_", 6));
    EXPECT_EQ(paths(g.tutorial->tips), (std::vector<std::string>{"ui/tip_steer", "ui/tip_swing",
                                                                 "ui/tip_walls", "ui/tip_ghosts"}));
    EXPECT_EQ(paths(result.end_difficulty_chips),
              (std::vector<std::string>{"ui/end_window/easy", "ui/end_window/normal",
                                        "ui/end_window/hard"}));
    // The reserve is counted in half balls and an icon stands for a whole one: a largest reserve
    // of 6 halves, say, would give ball_0 to ball_2.
    EXPECT_EQ(paths(g.ball_display->ball_display),
              numbered("ui/ingame/top_bar/ball_display/ball_", g.max_half_balls / 2));

    ASSERT_EQ(g.wall_hit_sounds.size(), 4u);
    for (std::size_t i = 0; i < g.wall_hit_sounds.size(); ++i)
        EXPECT_NE(g.wall_hit_sounds[i]->clip, nullptr) << "wall hit sound " << i;
    EXPECT_EQ(g.tuning.ball_colors.size(), 4u);
    EXPECT_GE(result.highscore_effects.size(), 2u);
    EXPECT_FALSE(g.tiles_grid.empty());
    EXPECT_FALSE(g.wall_sprites.empty());

    // Every kind has a recipe and its pool was filled with ghosts of that kind.
    ASSERT_EQ(Ghost::ghost_pools.size(), Match::ghost_kinds);
    for (std::size_t kind = 0; kind < Match::ghost_kinds; ++kind) {
        EXPECT_TRUE(static_cast<bool>(g.ghost_prefabs[kind])) << "kind " << kind;
        const Pool<Ghost>& pool = Ghost::ghost_pools[kind];
        // One of the two lists may be empty but not both, since the next line takes the front of
        // one of them, and the front of an empty list is undefined.
        ASSERT_FALSE(pool.inactive.empty() && pool.active.empty()) << "kind " << kind;
        const Ghost* ghost = pool.inactive.empty() ? pool.active.front() : pool.inactive.front();
        // The place in ghost_pools is the ghost's type, so a pool filled from the wrong recipe
        // shows here.
        EXPECT_EQ(ghost->type, static_cast<int>(kind));
    }
    // The effect and label pools hold copies made in this scene.
    EXPECT_FALSE(Ball_sound::pool.inactive.empty());
    EXPECT_FALSE(Racket_sound::pool.inactive.empty());
    EXPECT_FALSE(Ball_hit::pool.inactive.empty());
    EXPECT_FALSE(Hit_effect::pool.inactive.empty());
    EXPECT_FALSE(Floor_trail::pool.inactive.empty());
    // A label may already be in use after the load, so a copy in either list will do.
    EXPECT_FALSE(Plus_one::pool.inactive.empty() && Plus_one::pool.active.empty());
    EXPECT_FALSE(Minus_half::pool.inactive.empty());
}

/// A player who chose the gold variant of racket 3 in an earlier run.
class Game_scene_with_racket : public Game_scene_fixture {
protected:
    void before_load() override {
        // The same two keys that hold the choice made in the closet; a 1 in the second means the
        // golden variant.
        h.engine.prefs().set_int("selected_racket", 3);
        h.engine.prefs().set_int("selected_racket_gold", 1);
    }
};

TEST_F(Game_scene_with_racket, AMatchStartedDirectlyPlaysWithTheSelectedRacket) {
    ASSERT_NE(match->bob, nullptr);
    ASSERT_NE(match->bob->racket_in_use.racket, nullptr);
    EXPECT_EQ(match->bob->racket_in_use.racket->id, 3);
    EXPECT_TRUE(match->bob->racket_in_use.golden_racket);
}

TEST_F(Game_scene_fixture, LayerMatrixLetsOnlyTheMatchsPairsMeet) {
    const platform::Physics& p = h.engine.physics();
    auto layer = [&p](const char* name) {
        const int index = p.layer_index(name);
        // An expectation, because gtest's fatal assertions return without a value, which a lambda
        // returning an int cannot do.
        EXPECT_GE(index, 0) << name;
        return index;
    };
    // Layers separate what meets walls from what meets ghosts: "ball_body" meets walls but no
    // ghosts, while "ball" meets ghosts but no walls; likewise "player_feet" meets walls and
    // "player" meets ghosts. The false rows matter as much as the true ones, as they catch a
    // matrix that lets everything collide.
    const struct {
        const char* a;
        const char* b;
        bool meet;
    } cases[] = {
        {"ball_body", "wall", true},     {"ball_body", "ghost", false},
        {"ball_body", "player", false},  {"ball", "ghost", true},
        {"ball", "ghost_easy", true},    {"ball", "wall", false},
        {"ball", "power_up", true},      {"ball", "player", false},
        {"ball_swing", "reach", true},   {"ball_swing", "swing_anim", true},
        {"ball_swing", "player", false}, {"ball_swing", "player_feet", false},
        {"ball_swing", "wall", false},   {"player_feet", "wall", true},
        {"player_feet", "ghost", false}, {"player", "wall", false},
        {"player", "ghost", true},       {"player", "swing_chef", true},
        {"player", "ghost_easy", false}, {"player", "chef_reach", true},
        {"player", "power_up", true},    {"reach", "ghost", false},
        {"reach", "swing_chef", false},  {"reach", "chef_reach", false},
        {"reach", "power_up", false},    {"ghost", "ghost", false},
        {"ghost", "wall", false},        {"ghost_feet", "wall", false},
        {"ghost_feet", "player", false}, {"chef_reach", "ball", false},
        {"swing_chef", "ball", false},   {"power_up", "wall", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(p.layers_collide(layer(c.a), layer(c.b)), c.meet) << c.a << " / " << c.b;
}

TEST_F(Game_scene_fixture, AScriptedMatchServesHitsAndCountsWallHits) {
    // The round banner, then play: a ghost comes and the ball is served at the centre.
    ASSERT_TRUE(run_until_written("\"name\":\"play\"", 400));
    ASSERT_TRUE(run_until_written("\"event\":\"ghost_spawn\"", 100));
    // The serve shows as the container becoming active. The wait ends early on success, and the
    // assertion after it tells a serve from a timeout.
    for (int i = 0; i < 400 && !match->ball->ball_container->game_object().active_self(); ++i)
        h.frames(1);
    ASSERT_TRUE(match->ball->ball_container->game_object().active_self()) << "no serve";
    // Served but not yet hit: the ball waits until the racket meets it.
    EXPECT_FALSE(ball_in_play());

    // A finger drags up from the lower third: Bob runs to the waiting ball and swings at it.
    platform::Input::queue_touch_down(1, {270.0f, 144.0f});
    // Gives the touch two frames to register before the drag, so that the move counts from the
    // point first touched.
    h.frames(2);
    // The finger goes up by 86 (144 to 230) and stays down while the loop runs, so Bob keeps being
    // steered until the ball is hit.
    platform::Input::queue_touch_move(1, {270.0f, 230.0f});
    for (int i = 0; i < 120 && !ball_in_play(); ++i)
        h.frames(1);
    platform::Input::queue_touch_up(1);
    ASSERT_TRUE(ball_in_play()) << "the racket never met the ball";

    EXPECT_TRUE(run_until_written("\"event\":\"wall_hit\"", 600));
    // A long run: ghosts come and go, balls are lost, and nothing breaks.
    h.frames(2000);
    // Searches the log from its start, so events from before the long run count as well.
    for (const char* event : {"state", "half_balls", "ghost_spawn", "wall_hit"})
        EXPECT_TRUE(wrote(event)) << event;
}

TEST_F(Game_scene_fixture, TheBackKeyPausesThenResumesAndLeavesTheResultScreenForTheMenu) {
    // Press and release get a frame each, so a second call is a new press and not a key still
    // held.
    auto back = [this] {
        platform::Input::queue_key(platform::Key::escape, true);
        h.frames(1);
        platform::Input::queue_key(platform::Key::escape, false);
        h.frames(1);
    };
    ASSERT_TRUE(run_until_written("\"name\":\"play\"", 400));
    h.frames(30);
    back();
    EXPECT_TRUE(match->paused) << "the first press pauses";
    EXPECT_FALSE(wrote("game_over"));
    h.frames(60);  // the window has popped in
    back();
    // Resuming does not end the pause at once: paused stays true through the countdown, which the
    // loop below waits out for at most 300 frames.
    EXPECT_TRUE(match->paused) << "the countdown runs first";
    for (int i = 0; i < 300 && match->paused; ++i)
        h.frames(1);
    EXPECT_FALSE(match->paused) << "the second press resumes";
    EXPECT_FALSE(wrote("game_over")) << "back never gives up";

    // Giving up takes the pause window's own button.
    back();
    h.frames(60);
    // The tap below needs the pause window open and laid out, which is why 60 frames have passed
    // since the key.
    ASSERT_TRUE(match->paused);
    ASSERT_NE(match->pause_home, nullptr);
    tap(match->pause_home->game_object());
    EXPECT_TRUE(run_until_written("\"event\":\"game_over\"", 10)) << "the button gives up";
    for (int i = 0;
         i < 600 && !match->result_screen->end_window->game_object().active_in_hierarchy(); ++i)
        h.frames(1);
    ASSERT_TRUE(match->result_screen->end_window->game_object().active_in_hierarchy())
        << "no result screen";
    back();
    // The fade has begun but the menu is not loaded yet, so match and its fader can still be read.
    EXPECT_TRUE(match->fader->leaving()) << "the third leaves";
    EXPECT_EQ(match->fader->new_scene_name, "menu");
}

}  // namespace

// The pools are static and outlive the scene, so anything they held after it is gone would point
// at destroyed objects. Loading another scene has to empty them and drop their recipes.
TEST_F(Game_scene_fixture, LeavingTheMatchSceneLeavesNoPoolHoldingItsObjects) {
    h.frames(200);
    // Shows that there is something to release; with pools empty from the start, the checks after
    // the load would prove nothing.
    ASSERT_FALSE(Ghost::ghost_pools.empty());
    ASSERT_FALSE(Plus_one::pool.inactive.empty());
    ASSERT_TRUE(static_cast<bool>(Hit_effect::pool.prefab));

    ASSERT_NE(h.engine.scenes().load_scene_now("empty"), nullptr);
    EXPECT_TRUE(Ghost::ghost_pools.empty());
    // Pairs of active and inactive counts; both must be 0, as an object in use goes with the scene
    // too. The ghost pools are a list of pools, and that list itself is emptied.
    for (auto sizes :
         {std::make_pair(Plus_one::pool.active.size(), Plus_one::pool.inactive.size()),
          std::make_pair(Minus_half::pool.active.size(), Minus_half::pool.inactive.size()),
          std::make_pair(Hit_effect::pool.active.size(), Hit_effect::pool.inactive.size()),
          std::make_pair(Ball_hit::pool.active.size(), Ball_hit::pool.inactive.size()),
          std::make_pair(Ball_sound::pool.active.size(), Ball_sound::pool.inactive.size()),
          std::make_pair(Racket_sound::pool.active.size(), Racket_sound::pool.inactive.size()),
          std::make_pair(Floor_trail::pool.active.size(), Floor_trail::pool.inactive.size())})
        EXPECT_EQ(sizes, std::make_pair(std::size_t{0}, std::size_t{0}));
    EXPECT_FALSE(static_cast<bool>(Hit_effect::pool.prefab)) << "no recipe into the dead scene";
    // With no copies left and no recipe to make one, the pool returns null rather than an object.
    EXPECT_EQ(Plus_one::pool.activate(), nullptr) << "a released pool hands out nothing";
}

TEST_F(Game_scene_fixture, InTheBackgroundTheMatchStandsStillAndComesBackPaused) {
    ASSERT_TRUE(run_until_written("\"name\":\"play\"", 600));
    h.frames(400);  // ghosts out, the ball in play
    ASSERT_FALSE(match->paused);
    // Pausing the engine is not the match's own pause: the match's flag was false just before and
    // turns true after the return. The call comes before the snapshot so that the events it writes
    // itself are part of it.
    h.engine.set_paused(true);  // going away saves the records (events of their own)
    // A copy: the reference that written returns would later be compared with itself.
    const std::string before = written();
    const int score = match->score;
    const int half_balls = match->half_balls;
    const glm::vec3 ball = match->ball->transform().position();
    const glm::vec3 player = match->bob->transform().position();

    // Frames go on being stepped, so the equal values below mean that the paused engine holds the
    // match still.
    h.frames(300);
    EXPECT_EQ(written(), before) << "no game event while the app is away";
    EXPECT_EQ(match->score, score);
    EXPECT_EQ(match->half_balls, half_balls);
    EXPECT_EQ(match->ball->transform().position(), ball);
    EXPECT_EQ(match->bob->transform().position(), player);

    h.engine.set_paused(false);
    h.frames(1);
    EXPECT_TRUE(match->paused) << "back in the game, the pause window shows";
}

TEST_F(Game_scene_fixture, TheResultScreensChestBadgeIsTheMenusCounterWithTheNumberAlone) {
    const New_chests_marker* marker =
        match->result_screen->chest_window->chest_screen_button->game_object()
            .get<New_chests_marker>();
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(marker->new_chests, nullptr);
    const auto* badge = marker->new_chests->game_object().get<platform::Image>();
    ASSERT_NE(badge, nullptr);
    ASSERT_NE(badge->sprite, nullptr);
    // The "new" badge draws its own "!": a number on it would read "!3".
    EXPECT_EQ(badge->sprite->name, "ui_counter");
    const platform::Sprite* result_sprite = badge->sprite;  // the atlas outlives the scene

    // From here on match, marker and badge belong to the scene left behind and must not be read;
    // the sprite pointer was saved for that reason.
    platform::Scene* menu = h.engine.scenes().load_scene_now("menu");
    ASSERT_NE(menu, nullptr);
    const platform::Game_object* menu_chest = menu->find("chest");
    ASSERT_NE(menu_chest, nullptr);
    const New_chests_marker* menu_marker = menu_chest->get<New_chests_marker>();
    ASSERT_NE(menu_marker, nullptr);
    const auto* menu_badge = menu_marker->new_chests->game_object().get<platform::Image>();
    ASSERT_NE(menu_badge, nullptr);
    // Compares pointers, not names: both badges must draw the very same sprite.
    EXPECT_EQ(menu_badge->sprite, result_sprite) << "one badge for both screens";
}

TEST_F(Game_scene_fixture, EachChestPointsRowSaysWhatItCounts) {
    // The highscore row counts a bonus (three times the amount beaten), not the highscore.
    const std::pair<int, const char*> rows[] = {
        {Chest_progress_window::score_line, "Score"},
        {Chest_progress_window::normal_bonus_line, "Normal bonus"},
        {Chest_progress_window::hard_bonus_line, "Hard bonus"},
        {Chest_progress_window::highscore_line, "Highscore bonus"},
        {Chest_progress_window::video_line, "Video"},
    };
    for (const auto& [line, caption] : rows) {
        SCOPED_TRACE(caption);
        const platform::Text* name = nullptr;
        // Looks through the row's direct children for the one named "name". Without such a child,
        // or without a text on it, the pointer stays null and the assertion ends the test.
        for (const platform::Transform* child :
             match->result_screen->chest_window->score_board[static_cast<std::size_t>(line)]
                 ->transform()
                 .children())
            if (child->game_object().name == "name")
                name = child->game_object().get<platform::Text>();
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text, caption);
    }
}
