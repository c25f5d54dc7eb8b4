/*
 * Checks that the music object loaded from its scene lives for the whole run and obeys the
 * player's music setting. Each test loads the scene, reaches the track through the static
 * Music::instance and steps frames, so that queued scene loads take effect. The shared state is
 * static, in Music and in the records, and the tests switch music by storing to
 * Records::play_music and then calling update_music(), which does the starting and stopping. The
 * last test uses a bare harness without the clip to cover the silent path.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/music.h"
#include "audio/player_fixture.h"
#include "audio/sound_player.h"
#include "content/music_scene.h"
#include "platform/audio_source.h"
#include "platform/scene_manager.h"
#include "progression/records.h"
#include "progression/record.h"
#include "progression/records_fixture.h"

namespace {

class Music_test : public test::Player_fixture {
protected:
    // The two seconds of silence must be in the library under "music" before the scene is built,
    // since the scene looks its clip up by that name.
    Music_test() {
        Records::reset_for_tests();
        h.engine.audio().add_clip(platform::Audio_clip(
            "music", std::vector<float>(2 * platform::Audio_clip::frequency, 0.0f)));
        scenes().register_scene("music", build_music_scene);
        scenes().register_scene("other", [](platform::Scene& scene) { scene.create("thing"); });
    }
    // Records are static, so a stored play_music of 0 would otherwise leak into the next test.
    ~Music_test() override { Records::reset_for_tests(); }

    platform::Scene_manager& scenes() { return h.engine.scenes(); }
    // Dereferences the instance and its player unchecked, so a test must have loaded the music
    // scene first.
    platform::Audio_source& track() { return *Music::instance->audio->audio; }
};

TEST_F(Music_test, TheSceneHoldsALoopingTrackThatWaitsForTheSwitch) {
    ASSERT_NE(scenes().load_scene_now("music", true), nullptr);
    ASSERT_NE(Music::instance, nullptr);
    ASSERT_NE(Music::instance->audio, nullptr);
    EXPECT_EQ(track().clip, h.engine.audio().find_clip("music"));
    EXPECT_TRUE(track().loop);
    EXPECT_FALSE(track().is_playing());
    EXPECT_FLOAT_EQ(Music::instance->audio->max_volume, track().volume);
}

TEST_F(Music_test, UpdateMusicFollowsThePlayMusicRecord) {
    scenes().load_scene_now("music", true);
    Music::instance->update_music();
    EXPECT_TRUE(track().is_playing());
    frames(30);
    const float full = Music::instance->audio->max_volume;
    track().volume = 0.1f;  // as a fade would leave it

    Records::play_music.store(0);
    Music::instance->update_music();
    EXPECT_FALSE(track().is_playing());

    Records::play_music.store(1);
    Music::instance->update_music();
    EXPECT_TRUE(track().is_playing());
    EXPECT_EQ(track().time(), 0.0);  // from the beginning
    EXPECT_FLOAT_EQ(track().volume, full);
}

TEST_F(Music_test, SurvivesSceneLoadsAndStaysSingle) {
    scenes().load_scene_now("music", true);
    Music* first = Music::instance;
    first->update_music();
    frames(2);

    scenes().load_scene("other");
    frames(2);
    EXPECT_EQ(Music::instance, first);
    EXPECT_EQ(&Music::instance->game_object().scene(), &scenes().persistent_scene());
    EXPECT_TRUE(track().is_playing());  // never interrupted

    // The menu coming back loads the music scene again: the newcomer gives way.
    scenes().load_scene_additive("music");
    frames(2);
    EXPECT_EQ(Music::instance, first);
    std::vector<Music*> all;
    for (const auto& scene : scenes().scenes()) {
        std::vector<platform::Game_object*> roots;
        scene->roots(roots);
        for (platform::Game_object* root : roots)
            root->get_all_in_children(all, true);
    }
    EXPECT_EQ(all.size(), 1u);
    EXPECT_TRUE(track().is_playing());
}

TEST_F(Music_test, ItsSceneRunsTheLeaderboardSyncForTheWholeRun) {
    auto service = std::make_unique<test::Fake_leaderboard>();
    // The reference is taken before the move, because service is null afterwards while the engine
    // keeps the object alive.
    test::Fake_leaderboard& board = *service;
    h.engine.set_leaderboard(std::move(service));
    scenes().load_scene_now("music", true);
    frames(2);
    EXPECT_TRUE(board.requests.empty());
    board.initialise();
    // Switching scenes straight after initialise() means the requests have to come from something
    // that outlives the music scene's unloading.
    scenes().load_scene("other");
    frames(3);
    EXPECT_EQ(board.requests.size(), 3u);
    EXPECT_TRUE(Record::data_synced);
}

TEST(Music_scene, WithoutTheClipItSaysSoAndStaysSilent) {
    test::Harness h;
    register_music_scene(h.engine.scenes());
    ::testing::internal::CaptureStderr();
    // The load runs between starting and ending the capture because the message about the clip is
    // written while the scene is built.
    h.engine.scenes().load_scene_now(music_scene_name, true);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("\"music\" clip"), std::string::npos) << err;
    ASSERT_NE(Music::instance, nullptr);
    Music::instance->update_music();
    h.frames(1);
    EXPECT_FALSE(Music::instance->audio->audio->is_playing());
}

}  // namespace
