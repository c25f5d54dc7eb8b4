// The game's mix as built: the music balanced for small speakers, and the match's sounds
// piling up under full scale before any limiter (the browser's OpenAL has none).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "audio/mix_meter.h"
#include "audio/music.h"
#include "audio/sound_player.h"
#include "ball/ball.h"
#include "ball/ball_settings.h"
#include "content/game_scene.h"
#include "content/sounds.h"
#include "match/match.h"
#include "platform/audio_clip.h"
#include "platform/audio_source.h"
#include "platform/audio_system.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/synth.h"
#include "support/game_harness.h"

namespace {

TEST(Mix, MusicKeepsItsBassWithoutLeaningOnWhatPhonesCannotPlay) {
    std::vector<float> music;
    platform::Synth::render(music_recipe(), music);
    const int rate = platform::Audio_clip::frequency;
    // A phone's speaker plays little below 200 Hz: most of the music must lie above it,
    // while the bass line still carries weight on headphones.
    const double below_200 = Mix_meter::low_band_share(music, rate, 200.0);
    const double below_250 = Mix_meter::low_band_share(music, rate, 250.0);
    EXPECT_LE(below_200, 0.4);
    EXPECT_LE(below_250, 0.45);
    EXPECT_GE(below_250, 0.2);
    // Rendered under full scale, so the clip's own clamp never cuts it.
    EXPECT_LT(Mix_meter::peak(music).level, Mix_meter::near_full_scale);
}

/// A sound's kind: its clip's name without a trailing variant number ("wall_hit_2" is a
/// wall hit); only one of a kind sounds at a time (one strike level, one foot).
std::string kind_of(const std::string& name) {
    const std::size_t cut = name.find_last_not_of("0123456789");
    return cut + 1 < name.size() && name[cut] == '_' ? name.substr(0, cut) : name;
}

float peak_of(const platform::Audio_clip& clip) {
    return Mix_meter::peak(clip.samples()).level;
}

TEST(Mix, EveryArenaSoundFiringInOneFrameOverTheMusicStaysUnderFullScale) {
    test::Game_harness game;
    ASSERT_TRUE(game.ready) << game.error;
    ASSERT_NE(game.h.engine.scenes().load_scene_now(game_scene_name), nullptr);
    game.h.frames(2);  // the pools are filled when their filler wakes
    const Match* match = find_match(game.h.engine.scenes());
    ASSERT_TRUE(match && match->ball && match->ball->settings && match->ball->settings->ball_clip);
    ASSERT_TRUE(Music::instance && Music::instance->audio && Music::instance->audio->audio);
    const platform::Audio_source& music = *Music::instance->audio->audio;
    ASSERT_NE(music.clip, nullptr);

    // The loudest sound of each kind in the arena, at the loudest volume any source plays
    // it; the ball's bounce takes its volume from the ball's settings when it plays.
    struct Part {
        const platform::Audio_clip* clip;
        float volume;
    };
    std::map<std::string, Part> arena;
    const auto add = [&](const platform::Audio_clip* clip, float volume) {
        Part& part = arena.try_emplace(kind_of(clip->name), Part{clip, 0.0f}).first->second;
        if (peak_of(*clip) * volume > peak_of(*part.clip) * part.volume) part = {clip, volume};
    };
    add(match->ball->settings->ball_clip, match->ball->settings->ball_volume);
    std::vector<platform::Game_object*> roots;
    for (const auto& scene : game.h.engine.scenes().scenes())
        scene->roots(roots);
    for (platform::Game_object* root : roots) {
        std::vector<platform::Audio_source*> sources;
        root->get_all_in_children(sources, true);
        for (const platform::Audio_source* source : sources)
            if (source->positional && source->clip) add(source->clip, source->output_volume());
    }
    ASSERT_GE(arena.size(), 9u) << "ball, racket, wall, ghost and Bob sounds";

    // Started together (the worst alignment) over the loudest moment of the music.
    std::size_t length = 0;
    for (const auto& [kind, part] : arena)
        length = std::max(length, part.clip->samples().size());
    const std::vector<float>& track = music.clip->samples();
    std::size_t loudest = 0;
    for (std::size_t i = 0; i < track.size(); ++i)
        if (std::abs(track[i]) > std::abs(track[loudest])) loudest = i;
    const std::size_t from = loudest > length / 2 ? loudest - length / 2 : 0;
    std::vector<float> mix(length, 0.0f);
    for (std::size_t i = 0; i < length && from + i < track.size(); ++i)
        mix[i] = music.output_volume() * track[from + i];
    for (const auto& [kind, part] : arena) {
        const std::vector<float>& s = part.clip->samples();
        for (std::size_t i = 0; i < s.size(); ++i)
            mix[i] += part.volume * s[i];
    }
    // Summed on the bus (a mono sum: no pan puts more than all of a sound on one side).
    const float peak = Mix_meter::peak(mix).level * platform::Audio_system::headroom;
    EXPECT_LT(peak, 1.0f) << arena.size() << " sounds and the music peak at "
                          << Mix_meter::to_dbfs(peak) << " dBFS on the mix bus";
}

}  // namespace
