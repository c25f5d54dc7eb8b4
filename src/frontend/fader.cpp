/*
 * Blends material colours and a black overlay between two stored ranges, and acts on the result
 * once the screen is dark. The public fade methods only choose the ranges and flags and start the
 * one shared animation, whose callback is do_update. late_update advances it and, a frame after a
 * fade that leads somewhere, saves and loads the scene or shows a video. The ads callbacks then
 * finish the job through load_scene or rewarded_ad_finished. new_scene_name must be set by the
 * time load_scene runs.
 */
#include "frontend/fader.h"

#include <algorithm>
#include <cstdio>

#include "audio/music.h"
#include "audio/sound_player.h"
#include "core/easing.h"
#include "core/global_settings.h"
#include "platform/ads_service.h"
#include "platform/audio_source.h"
#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/material.h"
#include "platform/math.h"
#include "progression/records.h"

void Fader::awake() {
    for (Mat_to_fade& entry : mats) {
        // The id has to be resolved first, since the colour lookup below uses it.
        entry.id = platform::Material::property_to_id(entry.property);
        if (update && entry.mat) entry.color = entry.mat->get_color(entry.id);
    }
    update = false;

    fade.keyframe_times = {fade_frames};
    fade.unscaled = true;
    fade.start_callback = [this] {
        if (event_system) event_system->enabled = false;
    };
    fade.next_keyframe([this](float t) { do_update(t); },
                       [this] {
                           // After a fade-out that changes the scene, input stays off, so nothing
                           // can be pressed on the black screen while the load is pending.
                           if (event_system && !is_fade_out) event_system->enabled = true;
                       });

    is_fade_out = false;
    set_fade(0.0f, 1.0f, 0.0f, 1.0f);
    // Unscaled like the fade: a scene paused in its first frames (the app back from the
    // background) must still fade in, or it would stay black with its input off.
    load_delay.unscaled = true;
    load_delay.start();
    // Applies the start of the range set above, which is black, so the scene is not seen before
    // the delayed fade begins.
    do_update(0.0f);

    platform::Engine::get().ads().add_listener(*this);
    listening_ = true;
}

void Fader::on_destroy() {
    // During shutdown the engine may already be gone, so its ads service is reached only while it
    // exists.
    if (listening_ && platform::Engine::exists())
        platform::Engine::get().ads().remove_listener(*this);
    listening_ = false;
    // Materials may outlive the scene (the world's shared tint does): the next scene starts
    // from their full colour, not from this fade's last dimmed or black one.
    for (const Mat_to_fade& entry : mats)
        if (entry.mat && entry.id >= 0) entry.mat->set_color(entry.id, entry.color);
}

// The pending action is handled before the end of the fade is tested, so it runs in the
// late_update after the final step and the frame with the completed fade comes first.
void Fader::late_update() {
    if (load_delay.elapsed_this_frame()) fade.start();
    fade.update();
    if (change_scene) {
        change_scene = false;
        if (is_fade_out) {
            Records::store_all_data();
            if (check_for_video_ad()) {
                // Reset as the video goes up, so another 50 points must build up before the next
                // one; a rewarded video resets it as well.
                Global_settings::ad_score_counter = 0;
                // The video takes the screen; its own controls need the pointer.
                if (event_system) event_system->enabled = true;
                show_video(video_placement);
            } else {
                load_scene();
            }
        } else {
            show_reward = false;
            if (platform::Engine::get().ads().is_ready(reward_placement)) {
                Global_settings::ad_score_counter = 0;
                show_video(reward_placement);
            } else {
                rewarded_ad_finished = true;
            }
        }
    }
    if (fade.just_finished() && (is_fade_out || show_reward)) change_scene = true;
}

void Fader::set_fade(float from, float to, float from_overlay, float to_overlay) {
    start = from;
    end = to;
    start_overlay = from_overlay;
    end_overlay = to_overlay;
}

void Fader::fade_in() {
    set_fade(0.0f, 1.0f, 0.0f, 1.0f);
    fade.start();
}

void Fader::fade_out_background() {
    set_fade(1.0f, background_value, 1.0f, 1.0f);
    fade.start();
}

void Fader::fade_in_background() {
    set_fade(background_value, 1.0f, 1.0f, 1.0f);
    fade.start();
}

void Fader::tutorial_switch() {
    set_fade(background_value, background_value, 0.0f, 1.0f);
    do_update(0.0f);
}

void Fader::fade_in_overlay() {
    set_fade(background_value, background_value, 0.0f, 1.0f);
    do_update(0.0f);
    fade.start();
}

void Fader::fade_out(bool change, bool show_reward_add) {
    set_fade(background_value, background_value, 1.0f, 0.0f);
    is_fade_out = change;
    show_reward = show_reward_add;
    // The check reads new_scene_name, so the music fades only if "game" was set before this call.
    if (check_for_video_ad() && Music::instance && Music::instance->audio)
        Music::instance->audio->start_fade(music_fade_frames);
    fade.start();
}

bool Fader::check_for_video_ad() const {
    return new_scene_name == "game" &&
           Global_settings::ad_score_counter >= ad_score_counter_threshold &&
           platform::Engine::get().ads().is_ready(video_placement);
}

void Fader::load_scene() {
    // Memory is reclaimed by the scene change itself; there is no collector to run.
    if (!platform::Engine::get().scenes().load_scene(new_scene_name))
        std::fprintf(stderr, "spookball: the fader was asked for an unknown scene '%s'\n",
                     new_scene_name.c_str());
    if (Music::instance && Music::instance->audio) {
        Sound_player& music = *Music::instance->audio;
        // Drops a music fade that fade_out may have begun for a video, so it cannot go on into the
        // new scene.
        music.fade_timer.stop();
        if (!music.audio || !music.audio->is_playing()) Music::instance->update_music();
    }
}

// Both values share the eased s. Fading the background from 1 to 0.5, s = 0.5 gives a brightness
// of 0.75. The clamps keep an overshooting t from leaving 0..1.
void Fader::do_update(float t) {
    const float s = Easing::Sin::InOut(t);
    const float overlay = std::clamp(start_overlay + (end_overlay - start_overlay) * s, 0.0f, 1.0f);
    const float brightness = std::clamp(start + (end - start) * s, 0.0f, 1.0f);
    const glm::vec4 black(0.0f, 0.0f, 0.0f, 1.0f);
    for (std::size_t i = 0; i < mats.size(); ++i) {
        Mat_to_fade& entry = mats[i];
        if (!entry.mat) continue;
        if (i == 0 && first) {
            // Dimmed backgrounds sit inside scroll views and masks: let them clip.
            entry.mat->enable_keyword(platform::Material::ui_clip_rect_keyword);
            first = false;
        }
        // Blends from opaque black, so alpha moves too: a colour with alpha 0.8 gets 0.9 at
        // brightness 0.5 and its own 0.8 back at brightness 1.
        entry.mat->set_color(entry.id, black + (entry.color - black) * brightness);
    }
    if (fade_overlay) {
        fade_overlay->color = {0.0f, 0.0f, 0.0f, 1.0f - overlay};
        fade_overlay->game_object().set_active(!platform::math::approximately(overlay, 1.0f));
    }
}

void Fader::show_video(std::string_view placement) {
    // Stored before show, so a report that arrives during that call already finds its placement.
    pending_video_ = placement;
    platform::Engine::get().ads().show(placement);
}

void Fader::on_finish(std::string_view placement, platform::Ad_result /*result*/) {
    if (placement == pending_video_) pending_video_.clear();
    if (placement == video_placement)
        load_scene();
    else
        rewarded_ad_finished = true;
}

void Fader::on_error(std::string_view /*message*/) {
    // An error with no video pending belongs to nothing started here and must not load a scene or
    // grant a reward.
    if (pending_video_.empty()) return;
    // Decided before the clear below, which erases the name being compared.
    const bool interstitial = pending_video_ == video_placement;
    pending_video_.clear();
    if (interstitial)
        load_scene();
    else
        rewarded_ad_finished = true;
}
