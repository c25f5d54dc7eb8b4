#pragma once

// Stand-ins for the parts a match scene must give its controller, for tests that build a
// match by hand: plain objects with the component the controller drives, hidden as the HUD
// builds them, the sound players without a source (so playing draws nothing from the random
// stream; the delayed reward sound has a source without a clip). Parts a test built itself
// are kept.

#include <string>

#include "audio/sound_player.h"
#include "effects/pop_in_out.h"
#include "frontend/button_state.h"
#include "frontend/button_window.h"
#include "frontend/fader.h"
#include "frontend/message_window.h"
#include "frontend/slide_in.h"
#include "match/ball_reserve_display.h"
#include "match/match.h"
#include "match/pause_window.h"
#include "match/tutorial.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"
#include "player/player_input.h"

namespace test {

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
}

}  // namespace test
