/*
 * Drives one sound player through its pitch choice, fades, repeats and delayed second sound, and
 * reads the results off the audio sources. The fixture builds a main source, a player on the same
 * object and a child source for the second sound. Fades and repeats are counted in authored
 * frames, so those tests step with authored_frames(), while the second sound's delay is in seconds
 * and its tests pass explicit frame times.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/player_fixture.h"
#include "audio/sound_player.h"
#include "core/timers.h"
#include "platform/audio_source.h"
#include "platform/scene_manager.h"

namespace {

class Sound_player_test : public test::Player_fixture {
protected:
    // The build scope stays open until the constructor returns. The child is created after the
    // player is added, yet the player is expected to have found it, so its lookup has to run later
    // than add().
    Sound_player_test() {
        platform::Scene_manager::Build_scope scope(h.engine.scenes());
        platform::Game_object& object = h.scene->create("player");
        // A volume other than the default 1 shows that max_volume is read from the source and that
        // fades scale by it.
        main = &source_on(object, 0.8f);
        player = &object.add<Sound_player>();
        platform::Game_object& child = h.scene->create(" second_sound ", &object.transform());
        second = &source_on(child);
    }

    platform::Audio_source* main = nullptr;
    platform::Audio_source* second = nullptr;
    Sound_player* player = nullptr;
};

TEST_F(Sound_player_test, TakesItsSettingsFromTheSceneWhenCreated) {
    EXPECT_EQ(player->audio, main);
    EXPECT_EQ(player->second_sound, second);  // found by name, blanks ignored
    EXPECT_FLOAT_EQ(player->max_volume, 0.8f);
    EXPECT_FLOAT_EQ(player->start_pitch, 1.0f);
}

// With a start pitch of 1 the bounds are 1 ± 0.06. Two thousand draws make it practically certain
// that both ends of the range are approached.
TEST_F(Sound_player_test, EveryPlayPicksAPitchWithinTheVariance) {
    float low = 10.0f;
    float high = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        player->play();
        low = std::min(low, main->pitch);
        high = std::max(high, main->pitch);
    }
    EXPECT_GE(low, 0.94f);
    EXPECT_LE(high, 1.06f);
    // The draw covers the range, not one side of it.
    EXPECT_LT(low, 0.945f);
    EXPECT_GT(high, 1.055f);
    EXPECT_TRUE(main->is_playing());
}

TEST_F(Sound_player_test, TheRangeIsCentredOnTheSourcesOwnPitch) {
    platform::Game_object& object = h.scene->create("low");
    platform::Audio_source& low_source = source_on(object);
    // Set before the player is added, because the player takes its start pitch from the source.
    low_source.pitch = 0.5f;
    auto& low_player = object.add<Sound_player>();
    // The variance is a share of the source's pitch: 0.5 × (1 ± 0.2) gives 0.4 to 0.6, where
    // adding it would give 0.3 to 0.7.
    low_player.pitch_variance = 0.2f;
    for (int i = 0; i < 200; ++i) {
        low_player.play();
        EXPECT_GE(low_source.pitch, 0.4f);
        EXPECT_LE(low_source.pitch, 0.6f);
    }
}

TEST_F(Sound_player_test, AFadeOutAskedForDuringAFadeInFollowsIt) {
    player->start_fade_in(6);
    authored_frames(3);
    EXPECT_FLOAT_EQ(main->volume, 0.5f * 0.8f);

    player->start_fade(6);
    EXPECT_TRUE(player->fade_out_after_in);
    std::vector<float> volumes;
    // Three frames finish the fade-in and six make up the fade-out. The ninth value is recorded
    // but not compared, since the source has stopped by then.
    for (int i = 0; i < 9; ++i) {
        authored_frames(1);
        volumes.push_back(main->volume);
    }
    // Still rising to full volume, then down over six frames.
    const float m = 0.8f;
    const std::vector<float> expected = {4 / 6.0f * m, 5 / 6.0f * m, m,
                                         5 / 6.0f * m, 4 / 6.0f * m, 3 / 6.0f * m,
                                         2 / 6.0f * m, 1 / 6.0f * m};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(volumes[i], expected[i], 1e-5f) << "frame " << i + 4;
    EXPECT_FALSE(player->fade_out_after_in);
    EXPECT_FALSE(main->is_playing());  // the ninth frame ended the fade-out
}

TEST_F(Sound_player_test, AFadeOutAskedForDuringAFadeOutWaitsForTheNextFadeIn) {
    player->play();
    player->start_fade(4);
    authored_frames(2);
    // The second request neither restarts nor lengthens the running fade: that one still ends
    // after its four frames, and the request is only remembered in fade_out_after_in.
    player->start_fade(4);
    authored_frames(2);
    EXPECT_FALSE(main->is_playing());
    EXPECT_TRUE(player->fade_out_after_in);

    player->start_fade_in(2);
    authored_frames(2);
    EXPECT_FLOAT_EQ(main->volume, 0.8f);
    EXPECT_FALSE(player->fade_out_after_in);
    // The remembered fade-out is over after two frames, the length of the fade-in it followed,
    // although four were asked for.
    authored_frames(2);
    EXPECT_FALSE(main->is_playing());
}

TEST_F(Sound_player_test, FadesStandStillWhileTheClockIsFrozen) {
    player->play();
    player->start_fade(4);
    authored_frames(2);
    clock.frozen = true;
    authored_frames(10);
    // Two of four frames had passed before the freeze, so the volume stays at 0.8 × 2/4 = 0.4
    // through the ten frozen frames.
    EXPECT_NEAR(main->volume, 0.4f, 1e-5f);
    EXPECT_TRUE(main->is_playing());
    clock.frozen = false;
    authored_frames(2);
    EXPECT_FALSE(main->is_playing());
}

TEST_F(Sound_player_test, RepeatsUntilAFadeOutEnds) {
    player->pitch_variance = 0.0f;  // positions then run at the clock's pace
    player->repeat = true;
    player->repeat_time = 10;
    player->play();
    authored_frames(9);
    EXPECT_NEAR(main->time(), 9 * frame, 1e-4);
    authored_frames(1);
    EXPECT_EQ(main->time(), 0.0);  // restarted after all per-frame calls of frame 10
    authored_frames(1);
    EXPECT_NEAR(main->time(), frame, 1e-4);
    authored_frames(9);
    EXPECT_EQ(main->time(), 0.0);  // and again ten frames later

    player->start_fade(3);
    authored_frames(3);
    EXPECT_FALSE(main->is_playing());
    // Thirty frames span three repeat periods, enough to show that the ended fade-out cancelled
    // the repeat as well.
    authored_frames(30);
    EXPECT_FALSE(main->is_playing());
}

TEST_F(Sound_player_test, TheSecondSoundKeepsItsDelayFromTheMainSoundsStart) {
    player->pitch_variance = 0.0f;
    player->second_delay = 0.2f;
    player->play();
    frames(1, 0.05);
    ASSERT_NEAR(main->time(), 0.05, 1e-6);
    player->queue_second();
    // A source counts as playing while it waits, with its time still at 0. The wait here is 0.2 −
    // 0.05 = 0.15 s, so the 0.1 s frame below does not use it up.
    EXPECT_TRUE(second->is_playing());  // waiting out its delay
    frames(1, 0.1);
    EXPECT_EQ(second->time(), 0.0);
    frames(1, 0.1);
    // Started 0.15 s after the call: 0.05 s into it now.
    EXPECT_NEAR(second->time(), 0.05, 1e-4);
}

TEST_F(Sound_player_test, TheSecondSoundStartsAtOnceWhenItsMomentHasPassed) {
    player->pitch_variance = 0.0f;
    player->second_delay = 0.2f;
    // The main sound silent, or already past the delay.
    for (const bool main_playing : {false, true}) {
        SCOPED_TRACE(main_playing);
        // The first round leaves the second sound playing, and its position would spoil the second
        // round's reading.
        second->stop();
        if (main_playing) {
            player->play();
            frames(1, 0.3);
        } else {
            main->stop();
        }
        player->queue_second();
        frames(1, 0.05);
        EXPECT_NEAR(second->time(), 0.05, 1e-4);
    }
}

}  // namespace
