/*
 * Tests what surrounds the play of a match: pausing and resuming, the camera's shake, the stretch
 * of a moving sprite and the choice of the hunting ghost. The pause and camera tests wire a pause
 * window by hand, wait for the play state, then set button flags or call the match directly and
 * run frames to see the effect. The hunting tests place floating ghosts around a player figure and
 * call the choice themselves, with no frame between placing and checking. The blur test calls its
 * function on a match that is not running.
 */
#include "audio/sound_player.h"
#include "frontend/button_window.h"
#include "frontend/fader.h"
#include "frontend/slide_in.h"
#include "match/pause_window.h"
#include "match_fixture.h"
#include "player/bob.h"
#include "progression/records.h"

namespace match_test {
namespace {

// A match in its play state with a pause button and a complete pause window. The window's parts
// are wired before start_match, and the window object starts inactive, so a test can see it appear
// when the match pauses.
class Camera_and_pause : public Match_fixture {
protected:
    Camera_and_pause() {
        Game_object& button = h.scene->create("pause");
        match->pause = &button.add<Button_state>();
        Game_object& window = h.scene->create("pause_window");
        window.set_active(false);
        pause_window = &window.add<Pause_window>();
        // Five short segments, 13 frames in all, keep the countdown quick and give the resume test
        // an exact length to check.
        pause_window->animation.keyframe_times = {2, 3, 3, 3, 2};
        pause_window->fader = &h.scene->create("fader").add<Fader>();
        Game_object& panel = h.scene->create("panel", &window.transform());
        pause_window->window = &panel.add<Button_window>();
        pause_window->window->button =
            &h.scene->create("resume", &panel.transform()).add<Button_state>();
        pause_window->window->slide_in = &panel.add<Slide_in>();
        pause_window->countdown =
            &h.scene->create("countdown", &window.transform()).add<platform::Text>();
        pause_window->clock = &window.add<Sound_player>();
        match->pause_window = pause_window;
        start_match();
        EXPECT_TRUE(run_until(match->play_state));
    }

    /// Runs the resume countdown to its end; the number of frames it took.
    int resume() {
        // The click flag is set by hand in place of a pointer. The limit of 100 frames ends the
        // loop if the countdown never finishes, so a test then fails on its checks instead of
        // hanging.
        pause_window->window->button->click = true;
        int n = 0;
        while (match->paused && n < 100) {
            frames(1);
            ++n;
        }
        return n;
    }

    Pause_window* pause_window = nullptr;
};

TEST_F(Camera_and_pause, PausingDuringAFreezeDropsItAndTheCountdownResumesUnfrozen) {
    match->start_freeze();
    // The freeze reaches the clock during this frame; without it the pause would have no freeze to
    // drop.
    frames(1);
    ASSERT_TRUE(clock->frozen);
    match->pause->down = true;
    frames(1);
    EXPECT_TRUE(match->paused);
    EXPECT_TRUE(pause_window->game_object().active_self());
    EXPECT_FALSE(match->pause->game_object().active_self()) << "the pause button hides";
    const int countdown = resume();
    EXPECT_EQ(countdown, 1 + 2 + 3 + 3 + 3 + 2) << "the click frame, then the five segments";
    EXPECT_FALSE(clock->frozen);
    EXPECT_FLOAT_EQ(platform::Time::time_scale, 1.0f);
    const int before = clock->time_data;
    frames(1);
    // A running clock gains two per frame, so a freeze that returned after the pause would show as
    // a smaller step.
    EXPECT_EQ(clock->time_data, before + 2) << "the dropped freeze does not come back";
    EXPECT_TRUE(match->pause->game_object().active_self());
}

TEST_F(Camera_and_pause, ComingBackFromTheBackgroundPausesOnlyWhileThePauseButtonShows) {
    match->on_application_pause(true);
    match->on_application_pause(false);
    EXPECT_TRUE(match->paused);
    // Resuming shows the pause button again, so the second half has to hide it explicitly before
    // the next return from the background.
    resume();
    ASSERT_FALSE(match->paused);
    // The round banner hides the pause button: no pause window then.
    match->pause->game_object().set_active(false);
    match->on_application_pause(false);
    EXPECT_FALSE(match->paused);
}

TEST_F(Camera_and_pause, GivingUpLosesTheReserveAndEndsThePause) {
    match->pause->down = true;
    frames(1);
    Game_object& give_up = h.scene->create("give_up");
    match->pause_home = &give_up.add<Button_state>();
    match->pause_home->click = true;
    // One frame takes the click, ending the pause and emptying the reserve; the state machine
    // shows the game-over state only after the next one.
    frames(1);
    EXPECT_FALSE(match->paused);
    EXPECT_LE(match->half_balls, 0);
    frames(1);
    EXPECT_EQ(match->state_machine.last_state, &match->game_over_state);
}

TEST_F(Camera_and_pause, TheCameraRestsEasesBackFromAShakeAndStandsStillWhilePaused) {
    match->tuning.camera_lerp = 6.0f;  // eases 6/s: a 1/30 s frame closes a fifth of the gap
    frames(2);
    const glm::vec3 start = match->camera_start_position;
    EXPECT_EQ(camera->transform().position(), start) << "no shake, no motion";
    match->screen_shake = {0.1f, 0.0f};
    // The second assignment replaces the first before any frame has used it, so the sideways push
    // must leave no trace in x.
    match->screen_shake = {0.0f, 0.25f};
    // The frame that takes the push applies it in full; easing begins with the frame after, which
    // is why the whole 0.25 is still there.
    frames(1);
    EXPECT_FLOAT_EQ(camera->transform().position().x, start.x) << "only the last shake counts";
    EXPECT_FLOAT_EQ(camera->transform().position().y, start.y + 0.25f);
    match->do_pause();
    frames(3);
    EXPECT_FLOAT_EQ(camera->transform().position().y, start.y + 0.25f) << "no easing while paused";
    match->undo_pause();
    frames(1);
    // This is the offset still left, not the part removed: 0.25 × (1 − 6/30) = 0.2.
    const float eased = camera->transform().position().y - start.y;
    EXPECT_NEAR(eased, 0.2f, 1e-4f) << "a fifth of the 0.25 shake eased away in one frame";
}

TEST_F(Camera_and_pause, AHitShakesTheCameraOnlyWhileThePlayersShakeSettingIsOn) {
    const struct {
        const char* name;
        int setting;
        float moved;
    } cases[] = {{"on", 1, 0.25f}, {"off", 0, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Records::screen_shake.store(c.setting);
        // The camera has to settle first, or what remains of the previous case's shake would be
        // counted in the movement measured below.
        frames(30);  // back at rest
        const glm::vec3 start = match->camera_start_position;
        ASSERT_NEAR(camera->transform().position().y, start.y, 1e-4f);
        match->screen_shake = {
            0.0f, match->tuning.screen_shake_value};  // what a hit leaves for the camera
        frames(1);
        EXPECT_NEAR(camera->transform().position().y - start.y, c.moved, 1e-4f);
        // With the setting off the push is cleared as well, so it cannot wait in the match and
        // jolt the camera once the setting is switched on.
        EXPECT_EQ(match->screen_shake, glm::vec2(0.0f)) << "the push is used up either way";
    }
}

TEST(Motion_blur, TheSpriteStretchesAlongItsMotionAndKeepsItsTurnWhenStill) {
    test::Harness h;
    platform::Scene_manager::Build_scope scope(h.engine.scenes());
    Game_object& o = h.scene->create("match");
    // Made inactive before the match is added, so the match does not start and motion_blur can be
    // tested alone.
    o.set_active(false);
    Match& match = o.add<Match>();
    test::give_match_parts(*h.scene, match);
    auto& sprite = h.scene->create("sprite").add<platform::Sprite_renderer>();
    const glm::vec2 base{0.8f, 0.6f};
    glm::vec2 last{0.0f, 0.0f};
    // The sprite moves from (0, 0) to (3, 0): its centre lies halfway at 1.5, and its length is
    // the distance plus the base height, 3 + 0.6 = 3.6. The call also stores the new position in
    // last, so the same call repeated below sees no motion and has no direction to turn to.
    match.motion_blur(sprite, {3.0f, 0.0f}, last, base);
    EXPECT_EQ(last, glm::vec2(3.0f, 0.0f));
    EXPECT_NEAR(sprite.transform().position().x, 1.5f, 1e-5f) << "at the middle of the motion";
    EXPECT_NEAR(sprite.size.y, 3.6f, 1e-5f);
    EXPECT_NEAR(sprite.transform().up().x, 1.0f, 1e-5f) << "turned along the motion";
    match.motion_blur(sprite, {3.0f, 0.0f}, last, base);
    EXPECT_EQ(sprite.size, base) << "a still ball is drawn at its base size";
    EXPECT_NEAR(sprite.transform().up().x, 1.0f, 1e-5f) << "and keeps its turn";
}

/// Ghosts floating around a player figure, for the hunting choice.
class Hunting : public Match_fixture {
protected:
    // Bob sits on an inactive object, so its own start does not run and the constructor supplies
    // what the choice needs: the figure, its shadow and the input. The match is given bob before
    // it starts.
    Hunting() {
        build_ghost_prefabs();
        Game_object& b = h.scene->create("bob");
        b.set_active(false);
        bob = &b.add<Bob>();
        {
            platform::Scene_manager::Build_scope scope(h.engine.scenes());
            Figure_config config;
            config.name = "player";
            bob->character = &build_figure(*h.scene, config);
            bob->shadow_sprite = bob->character->transform()
                                     .find("shadow")
                                     ->game_object()
                                     .get<platform::Sprite_renderer>();
        }
        match->bob = bob;
        start_match();
        bob->input = match->input;  // as its start would take it; the figure never wakes
        frames(1);
    }

    // Takes a ghost of the given kind from its pool and puts it straight into the floating state,
    // the one from which it may hunt. Ghosts join the list in the order of the calls, which
    // matters where two are equally good.
    Ghost& ghost(int kind, glm::vec2 at) {
        Ghost& g = *Ghost::ghost_pools[static_cast<std::size_t>(kind)].activate();
        g.transform().set_position({at.x, at.y, 0.0f});
        g.state_machine.state = &g.floating_state;
        g.state_machine.last_state = &g.floating_state;
        g.player_sensor = 3.0f;
        match->ghost_list.push_back(&g);
        return g;
    }

    Bob* bob = nullptr;
};

TEST_F(Hunting, AtMostOneGhostHuntsTheNearestOrTheHigherKind) {
    // The farther ghost comes first in the list, so the nearer one has to take the hunt over from
    // it.
    Ghost& far_normal = ghost(0, {2.0f, 0.0f});
    Ghost& near_normal = ghost(0, {1.0f, 0.0f});
    match->choose_hunting_ghost();
    EXPECT_FALSE(far_normal.hunt);
    EXPECT_TRUE(near_normal.hunt);

    // At distance 2 this ghost is farther away than the hunter at distance 1, so only its kind can
    // win it the hunt. The second call must also clear the flag the first one set.
    Ghost& nasty = ghost(1, {0.0f, 2.0f});
    match->choose_hunting_ghost();
    EXPECT_TRUE(nasty.hunt) << "a later ghost of a higher kind takes over";
    EXPECT_FALSE(near_normal.hunt);
}

TEST_F(Hunting, BetweenEqualKindsAtEqualDistanceTheFirstKeepsIt) {
    // Both are 1.5 from the player, on opposite sides, so only their order in the list can decide.
    Ghost& first = ghost(0, {1.5f, 0.0f});
    Ghost& second = ghost(0, {-1.5f, 0.0f});
    match->choose_hunting_ghost();
    EXPECT_TRUE(first.hunt);
    EXPECT_FALSE(second.hunt);
}

TEST_F(Hunting, NoHuntBeyondReachOutsideFloatingOrWithoutThePlayersBody) {
    Ghost& out_of_reach = ghost(0, {5.0f, 0.0f});  // sensor 3 + radius 0.5
    // Close enough and of the higher kind, this ghost is ruled out by its state alone.
    Ghost& rising = ghost(1, {1.0f, 0.0f});
    rising.state_machine.state = &rising.start_state;
    match->choose_hunting_ghost();
    EXPECT_FALSE(out_of_reach.hunt);
    EXPECT_FALSE(rising.hunt);
    // Floating and well within reach, it would hunt if the player's body were enabled.
    Ghost& near = ghost(0, {0.5f, 0.0f});
    bob->character->body->set_enabled(false);
    match->choose_hunting_ghost();
    EXPECT_FALSE(near.hunt) << "an untouchable player is not hunted";
}

}  // namespace
}  // namespace match_test
