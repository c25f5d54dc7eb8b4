/*
 * Builds the match scene and keeps the helpers its pieces share. The collision layers and scene
 * basics come first, then a match controller that stays inactive while the arena, HUD, player,
 * ball, ghost and result builders create their objects and store pointers to them in it. Most of
 * these builders pass their state along in one Game_build, so their order matters: later steps
 * read what earlier ones left there or in the match. Tuning, layers and screen density are copied
 * in last, and then the controller is activated.
 */
#include "content/game_scene.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "audio/sound_player.h"
#include "content/arena.h"
#include "content/effects_scene.h"
#include "content/game_parts.h"
#include "content/hud.h"
#include "content/tuning.h"
#include "core/global_settings.h"
#include "content/pool_filler.h"
#include "effects/floor_trail.h"
#include "effects/hit_effect.h"
#include "match/match.h"
#include "effects/minus_half.h"
#include "match/pause_window.h"
#include "effects/plus_one.h"
#include "platform/audio_source.h"
#include "platform/canvas.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/prefab.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/sprite_atlas.h"
#include "match/autoplay.h"

Game_layers setup_game_layers(platform::Physics& physics) {
    // Each field starts at -1 and gets its index here. A layer added to Game_layers needs its own
    // add_layer call before the matrix calls below use it.
    Game_layers l;
    l.wall = physics.add_layer(Arena::wall_layer_name);
    l.ball_body = physics.add_layer("ball_body");
    l.ball = physics.add_layer("ball");
    l.ball_swing = physics.add_layer("ball_swing");
    l.ghost = physics.add_layer("ghost");
    l.ghost_easy = physics.add_layer("ghost_easy");
    l.ghost_feet = physics.add_layer("ghost_feet");
    l.player = physics.add_layer("player");
    l.player_feet = physics.add_layer("player_feet");
    l.reach = physics.add_layer("reach");
    l.swing_animation = physics.add_layer("swing_anim");
    l.swing_chef = physics.add_layer("swing_chef");
    l.chef_reach = physics.add_layer("chef_reach");
    l.power_up = physics.add_layer("power_up");

    // Nothing meets anything unless listed: every contact reaches its receivers once.
    for (int a = 0; a < platform::Physics::max_layers; ++a)
        for (int b = a; b < platform::Physics::max_layers; ++b)
            physics.set_layer_collision(a, b, false);
    // The loop has just cleared this pair too, so the line must stay after it. Objects on layer 0
    // meet each other but none of the layers listed below.
    physics.set_layer_collision(0, 0, true);
    // The ball's three layers share no partner: ball_body meets walls, ball meets ghosts and the
    // coin, ball_swing meets the swing areas. A wall contact therefore comes from ball_body alone.
    const std::initializer_list<std::pair<int, int>> meet = {
        {l.ball_body, l.wall},
        {l.player_feet, l.wall},
        {l.ball, l.ghost},
        {l.ball, l.ghost_easy},
        {l.ball, l.power_up},
        {l.ball_swing, l.reach},
        {l.ball_swing, l.swing_animation},
        {l.ghost, l.player},
        {l.swing_chef, l.player},
        {l.chef_reach, l.player},
        {l.power_up, l.player},
    };
    for (const auto& [a, b] : meet)
        physics.set_layer_collision(a, b, true);
    return l;
}

void set_game_keyboard_mode(bool keyboard) {
    // Call this before the scene is built, because build_game_scene reads the device once to set
    // is_mobile.
    if (keyboard) platform::Input::set_device(platform::Device::keyboard);
}

Sound_player& game_sound(platform::Scene& scene, const char* name, const char* clip, float volume,
                         platform::Transform* parent) {
    platform::Game_object& object = scene.create(name, parent);
    auto& source = object.add<platform::Audio_source>();
    source.clip = platform::Engine::get().audio().find_clip(clip);
    // A missing clip is only reported. The source keeps the null clip and the caller still gets a
    // player, so pointers wired to it stay valid.
    if (!source.clip) std::fprintf(stderr, "game scene: no sound '%s'\n", clip);
    source.volume = volume;
    source.positional = parent != nullptr;
    auto& player = object.add<Sound_player>();
    player.audio = &source;
    return player;
}

const platform::Sprite* game_sprite(const char* name) {
    const platform::Sprite* sprite = platform::Engine::get().renderer().atlas().find(name);
    if (!sprite) std::fprintf(stderr, "game scene: no picture '%s'\n", name);
    return sprite;
}

void build_game_scene(platform::Scene& scene) {
    platform::Engine& engine = platform::Engine::get();
    const Game_layers layers = setup_game_layers(engine.physics());
    const Scene_basics basics = add_scene_basics(scene);
    // Any device other than the keyboard counts as mobile.
    basics.settings->is_mobile = platform::Input::device() != platform::Device::keyboard;

    // The controller wakes last, once every object it drives is made and wired.
    platform::Game_object& match_object = scene.create("match");
    match_object.set_active(false);
    Match& match = match_object.add<Match>();
    // The scene and match are held by reference, the basics and layers as copies. The hud member
    // is empty until build_hud returns.
    Game_build b{scene, basics, match, layers};

    build_arena(scene, match, &basics.ui->transform());
    b.hud = build_hud(scene, basics, match);

    // Effect pools, filled when the filler wakes (before anything can ask for a copy).
    auto& filler = scene.create("pool_filler").add<Pool_filler>();
    // The lambda leaves the second parameter of build_hit_effect to its default, which a plain
    // function pointer could not do. build_plus_one takes just the scene and is passed directly.
    filler.hit_effect = platform::Prefab<Hit_effect>(
        [](platform::Scene& s) -> Hit_effect& { return build_hit_effect(s); });
    filler.floor_trail = platform::Prefab<Floor_trail>(
        [](platform::Scene& s) -> Floor_trail& { return build_floor_trail(s); });
    filler.plus_one = platform::Prefab<Plus_one>(build_plus_one);
    filler.minus_half = platform::Prefab<Minus_half>(build_minus_half);

    // Must run before the autoplay step, which dereferences the match.input set here.
    build_game_player(b);
    build_game_ball(b, filler);
    build_game_ghosts(b);
    // Needs b.hud filled, since the chest window takes its button sound from there.
    build_game_result(b);
    // --autoplay: a built-in player holds the stick.
    if (Autoplay* autoplay = Autoplay::attach_if_on(scene, *match.input)) autoplay->match = &match;

    match.fader = basics.fader;
    match.tuning = game_tuning().match;
    // Filled by position in the order the match expects, which is not that of Game_layers:
    // swapping two entries would still compile.
    match.layers = {layers.ball,       layers.ghost,      layers.ghost_easy,     layers.wall,
                    layers.ball_swing, layers.swing_chef, layers.swing_animation};
    // Replaces the countdown times build_hud gave the pause window, so it has to follow that call.
    match.pause_window->animation.keyframe_times = game_tuning().match.pause_countdown_keyframes;
    const glm::ivec2 screen = engine.ui().screen_size();
    const int short_side = std::min(screen.x, screen.y);
    // The shorter side is taken as the phone's width, so 1080 by 1920 and 1920 by 1080 both give
    // 1080 / phone_width_inches. A screen without size leaves dpi as it was.
    if (short_side > 0) match.dpi = static_cast<float>(short_side) / Match::phone_width_inches;

    match_object.set_active(true);
}

void register_game_scene(platform::Scene_manager& scenes) {
    scenes.register_scene(game_scene_name, build_game_scene);
}

Match* find_match(const platform::Scene_manager& scenes) {
    const platform::Scene* scene = scenes.find_scene(game_scene_name);
    // The name must equal the one build_game_scene gives the controller's object.
    platform::Game_object* object = scene ? scene->find("match") : nullptr;
    // A controller already marked for destruction counts as none.
    return object && !object->destroy_pending() ? object->get<Match>() : nullptr;
}
