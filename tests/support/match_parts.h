#pragma once

// Stand-ins for the parts a match scene must give its controller, for tests that build a
// match by hand: plain objects with the component the controller drives, hidden as the HUD
// builds them, the sound players without a source (so playing draws nothing from the random
// stream; the delayed reward sound has a source without a clip). The ball, the player, the
// power-up and the trail are hidden as well, and nothing of theirs meets anything in the
// physics world: the ball waits in an inactive container, the coin has no trigger, and the
// player's body is switched off as while untouchable, so no ghost hunts it. Parts a test
// built itself are kept.

#include <string>

#include "audio/sound_player.h"
#include "ball/ball.h"
#include "ball/ball_settings.h"
#include "ball/ball_trail.h"
#include "effects/hit_effect.h"
#include "effects/pop_in_out.h"
#include "frontend/button_state.h"
#include "frontend/button_window.h"
#include "frontend/fader.h"
#include "frontend/message_window.h"
#include "frontend/slide_in.h"
#include "frontend/vanish.h"
#include "match/ball_reserve_display.h"
#include "match/match.h"
#include "match/pause_window.h"
#include "match/tutorial.h"
#include "opponents/ghost.h"
#include "opponents/power_up.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/circle_collider.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/rigid_body.h"
#include "platform/scene.h"
#include "platform/sprite_mask.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"
#include "effects/figure_sprite_sets.h"
#include "player/bob.h"
#include "player/character.h"
#include "player/player_input.h"
#include "player/racket.h"

namespace test {

/// Gives ball every part it does not have yet: a body, its colliders switched off (they meet
/// nothing), hidden looks and preview, a container of its own and its settings (the ones in
/// use, else plain defaults) as the normal ones.
inline void give_ball_parts(platform::Scene& scene, Ball& ball) {
    platform::Transform& root = ball.transform();
    const auto part = [&scene, &root](const char* name) -> platform::Game_object& {
        return scene.create(name, &root);
    };
    const auto switched_off = [&part](const char* name) {
        auto& collider = part(name).add<platform::Circle_collider>();
        collider.set_enabled(false);
        return &collider;
    };
    const auto look = [&part](const char* name) {
        platform::Game_object& object = part(name);
        object.set_active(false);
        return &object.add<platform::Sprite_renderer>();
    };
    if (!ball.body) ball.body = &ball.game_object().add<platform::Rigid_body>();
    if (!ball.own_collider && !ball.game_object().get<platform::Circle_collider>())
        ball.own_collider = switched_off("own_collider");
    if (!ball.ghost_collider) ball.ghost_collider = switched_off("ghost_collider");
    if (!ball.swing_trigger) ball.swing_trigger = switched_off("swing_trigger");
    if (!ball.real) ball.real = &part("real").transform();
    if (!ball.renderer) ball.renderer = look("sprite");
    if (!ball.shadow) ball.shadow = look("shadow");
    if (!ball.ball_squash) ball.ball_squash = look("squash");
    if (!ball.ball_start) {
        ball.ball_start_sprite = look("ball_start");
        ball.ball_start = &ball.ball_start_sprite->transform();
    }
    if (!ball.ball_start_sprite) ball.ball_start_sprite = look("ball_start_sprite");
    if (!ball.start_shadow) ball.start_shadow = &look("start_shadow")->transform();
    if (!ball.pointer) ball.pointer = &part("pointer").transform();
    if (!ball.arrow) {
        platform::Game_object& arrows = scene.create("arrows");
        arrows.set_active(false);
        const auto arrow = [&](const char* name) {
            return &scene.create(name, &arrows.transform()).add<platform::Sprite_renderer>();
        };
        ball.arrow = arrow("arrow");
        if (!ball.arrow2) ball.arrow2 = arrow("arrow2");
        if (!ball.arrow_head) ball.arrow_head = arrow("arrow_head");
    }
    if (!ball.ball_container) ball.ball_container = &scene.create("ball_container").transform();
    if (!ball.normal_settings) {
        static const Ball_settings plain;
        ball.normal_settings = ball.settings ? ball.settings : &plain;
    }
}

/// Gives bob every part it does not have yet, and its figure the parts Bob drives: hidden
/// looks, a racket, the reach circle (a trigger switched off), the hands, the swing effect,
/// and sound players without a source, as the match's.
inline void give_bob_parts(platform::Scene& scene, Bob& bob) {
    platform::Transform& root = bob.transform();
    const auto part = [&scene, &root](const char* name) -> platform::Game_object& {
        return scene.create(name, &root);
    };
    const auto look = [&part](const char* name) {
        platform::Game_object& object = part(name);
        object.set_active(false);
        return &object.add<platform::Sprite_renderer>();
    };
    const auto sound = [&part](const char* name) { return &part(name).add<Sound_player>(); };
    Character& figure = *bob.character;
    if (!figure.rigid_body) figure.rigid_body = &figure.game_object().add<platform::Rigid_body>();
    if (!figure.body) {
        figure.body = &part("body").add<platform::Circle_collider>();
        figure.body->set_trigger(true);
    }
    if (!figure.middle) figure.middle = &part("middle").transform();
    if (!figure.plus_one_point) figure.plus_one_point = &part("plus_one_point").transform();
    if (!figure.rotate) figure.rotate = &part("rotate").transform();
    if (!figure.display) figure.display = &part("display").transform();
    if (!figure.renderer)
        figure.renderer = &scene.create("sprite", figure.display).add<platform::Sprite_renderer>();
    if (!figure.sprites) figure.sprites = &figure.renderer->game_object().add<Figure_sprite_sets>();
    if (!bob.shadow_sprite) bob.shadow_sprite = look("shadow");
    if (!bob.swing_collider) {
        bob.swing_collider = &part("reach").add<platform::Circle_collider>();
        bob.swing_collider->set_trigger(true);
        bob.swing_collider->set_enabled(false);
    }
    if (!bob.racket) {
        platform::Game_object& racket = part("racket");
        racket.set_active(false);
        bob.racket = &racket.add<Racket>();
    }
    if (!bob.racket->racket) bob.racket->racket = look("racket_sprite");
    if (!bob.fingers) bob.fingers = &part("fingers").transform();
    if (!bob.rthumb) bob.rthumb = &part("rthumb").transform();
    if (!bob.swing_effect) {
        platform::Game_object& effect = part("swing_effect");
        effect.set_active(false);
        bob.swing_effect = &effect.transform();
    }
    if (!bob.cursor) bob.cursor = look("cursor");
    if (!bob.punch) bob.punch = sound("punch");
    if (!bob.scream) bob.scream = sound("scream");
    if (!bob.gold_sparkle) bob.gold_sparkle = sound("gold_sparkle");
}

/// Gives a ghost built on a figure every part it does not have yet: the figure's squash
/// container as its display, its "shadow" child (or a hidden one), a hidden floor hole, and
/// sound players without a source.
inline void give_ghost_parts(platform::Scene& scene, Ghost& ghost) {
    platform::Transform& root = ghost.transform();
    const auto sound = [&scene, &root](const char* name) {
        return &scene.create(name, &root).add<Sound_player>();
    };
    if (!ghost.display) ghost.display = ghost.character->display;
    if (!ghost.shadow_sprite) ghost.shadow_sprite = root.find("shadow");
    if (!ghost.shadow_sprite) {
        platform::Game_object& shadow = scene.create("shadow", &root);
        shadow.set_active(false);
        ghost.shadow_sprite = &shadow.transform();
    }
    if (!ghost.hole) {
        platform::Game_object& hole = scene.create("hole", &root);
        hole.add<platform::Sprite_renderer>();
        ghost.hole = &hole.add<platform::Sprite_mask>();
        hole.set_active(false);
    }
    if (!ghost.punch) ghost.punch = sound("punch");
    if (!ghost.pop) ghost.pop = sound("pop");
    if (!ghost.scream) ghost.scream = sound("scream");
}

/// Gives match every required part it does not have yet (six strike marks when it has none).
inline void give_match_parts(platform::Scene& scene, Match& match) {
    const auto hidden = [&scene](const std::string& name) -> platform::Game_object& {
        platform::Game_object& object = scene.create(name);
        object.set_active(false);
        return object;
    };
    const auto mark = [&](const std::string& name) -> Pop_in_out& {
        platform::Game_object& object = hidden(name);
        object.add<platform::Text>();
        return object.add<Pop_in_out>();
    };
    const auto sound = [&scene](const char* name) {
        return &scene.create(name).add<Sound_player>();
    };

    if (!platform::Camera::main()) scene.create("camera").add<platform::Camera>();
    if (!match.input) {
        match.input = &scene.create("input").add<Player_input>();
        match.input->match = &match;
    }
    if (!match.fader) match.fader = &scene.create("fader").add<Fader>();
    if (!match.pause_window) {
        platform::Game_object& object = hidden("pause_window");
        Pause_window& window = object.add<Pause_window>();
        window.animation.keyframe_times = match.tuning.pause_countdown_keyframes;
        window.fader = match.fader;
        window.clock = &object.add<Sound_player>();
        window.countdown = &scene.create("countdown", &object.transform()).add<platform::Text>();
        window.countdown->game_object().set_active(false);
        platform::Game_object& panel = scene.create("pause_panel", &object.transform());
        window.window = &panel.add<Button_window>();
        window.window->slide_in = &panel.add<Slide_in>();
        window.window->button = &scene.create("resume", &panel.transform()).add<Button_state>();
        match.pause_window = &window;
    }
    if (!match.tutorial) {
        match.tutorial = &match.game_object().add<Tutorial>();
        match.tutorial->match = &match;
    }
    if (!match.score_ui) match.score_ui = &scene.create("score").add<platform::Text>();
    if (!match.round_number_wall)
        match.round_number_wall = &scene.create("round_number_wall").add<platform::Text>();
    if (!match.round_window) {
        platform::Game_object& object = hidden("round_window");
        match.round_window = &object.add<Message_window>();
        match.round_window->text = &scene.create("text", &object.transform()).add<platform::Text>();
        match.round_window->animation = &object.add<Slide_in>();
    }
    if (!match.pause) match.pause = &scene.create("pause").add<Button_state>();
    if (!match.pause_home) match.pause_home = &scene.create("give_up").add<Button_state>();
    if (!match.home) match.home = &scene.create("home").add<Button_state>();
    if (!match.ingame) match.ingame = &scene.create("ingame");
    if (match.x_display.empty())
        for (int i = 0; i < 6; ++i)
            match.x_display.push_back(&mark("strike_" + std::to_string(i)));
    if (!match.minus_full) match.minus_full = &mark("minus_full");
    if (!match.ball_display) {
        match.ball_display = &hidden("ball_display").add<Ball_reserve_display>();
        match.ball_display->match = &match;
    }
    if (!match.appear) match.appear = sound("appear");
    if (!match.disappear) match.disappear = sound("disappear");
    if (!match.reward_sound) {
        match.reward_sound = sound("reward_sound");
        match.reward_sound->audio =
            &match.reward_sound->game_object().add<platform::Audio_source>();
    }
    if (!match.thumb) match.thumb = &hidden("thumb").transform();
    if (!match.circle) match.circle = &hidden("circle").transform();
    if (!match.thumb_hint) match.thumb_hint = &hidden("thumb_hint");
    if (!match.fps_display) {
        match.fps_display = &hidden("fps_display").add<platform::Sprite_renderer>();
        match.fps_display->set_enabled(false);  // as in a release build
    }
    if (!match.ball) {
        platform::Game_object& container = hidden("ball_container");
        match.ball = &scene.create("ball", &container.transform()).add<Ball>();
        match.ball->match = &match;
        match.ball->ball_container = &container.transform();
    }
    give_ball_parts(scene, *match.ball);
    if (!match.ball_trail) match.ball_trail = &hidden("ball_trail").add<Ball_trail>();
    if (!match.power_up) {
        platform::Game_object& coin = hidden("power_up");
        Power_up& power_up = coin.add<Power_up>();
        power_up.match = &match;
        power_up.power_up_icon = &hidden("power_up_icon").add<platform::Image>();
        power_up.second_effect =
            &scene.create("second_effect", &coin.transform()).add<Hit_effect>();
        power_up.coin_icon =
            &scene.create("symbol", &coin.transform()).add<platform::Sprite_renderer>();
        platform::Game_object& sprite = scene.create("coin_sprite", &coin.transform());
        power_up.power_up_sprite = &sprite.add<Vanish>();
        power_up.power_up_sprite->sprite = &sprite.add<platform::Sprite_renderer>();
        match.power_up = &power_up;
    }
    if (!match.bob) {
        platform::Game_object& root = hidden("player");
        Bob& bob = root.add<Bob>();
        bob.match = &match;
        bob.input = match.input;
        bob.character = &root.add<Character>();
        give_bob_parts(scene, bob);
        bob.character->body->set_enabled(false);  // untouchable: no ghost hunts it
        match.bob = &bob;
    }
}

}  // namespace test
