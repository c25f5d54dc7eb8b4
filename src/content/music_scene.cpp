/*
 * Builds one object whose components are linked by plain pointers: Music points at the
 * Sound_player, which points at the Audio_source holding the clip.
 */
#include "content/music_scene.h"

#include <cstdio>

#include "audio/music.h"
#include "audio/sound_player.h"
#include "platform/audio_source.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "progression/leaderboard_sync.h"

void build_music_scene(platform::Scene& scene) {
    platform::Game_object& object = scene.create("music");
    auto& track = object.add<platform::Audio_source>();
    // Looked up while the scene is built, not when it is registered, so registration may come
    // before make_sounds.
    track.clip = platform::Engine::get().audio().find_clip("music");
    // A missing clip is only reported: the object still gets its other components, with the
    // track's clip left null.
    if (!track.clip)
        std::fprintf(stderr,
                     "spookball: the music scene found no \"music\" clip; "
                     "make_sounds must run before it loads\n");
    track.loop = true;
    track.music = true;  // follows the music volume, not the sound volume
    track.volume = 0.8f;
    auto& player = object.add<Sound_player>();
    player.audio = &track;
    // Each start picks a slightly different key, well under a semitone either way.
    player.pitch_variance = 0.04f;
    auto& music = object.add<Music>();
    music.audio = &player;
    object.add<Leaderboard_sync>();
}

void register_music_scene(platform::Scene_manager& scenes) {
    scenes.register_scene(music_scene_name, build_music_scene);
}
