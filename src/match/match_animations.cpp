/*
 * Fills the match's three sequences with callbacks: the player figure's appearance, the round
 * banner and the end of a round. Nothing visible happens here; the callbacks act once a sequence
 * plays. The end of a round takes input away and fades the figure out, and the next appearance
 * moves it while invisible, fades it in and gives input back.
 */
#include "audio/sound_player.h"
#include "core/curves.h"
#include "core/tint.h"
#include "frontend/button_state.h"
#include "frontend/fader.h"
#include "frontend/slide_in.h"
#include "frontend/message_window.h"
#include "match/match.h"
#include "opponents/ghost.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"
#include "player/bob.h"
#include "player/character.h"
#include "player/player_input.h"

namespace {

// Where the player figure appears at each round start.
constexpr glm::vec3 appear_position{0.0f, -3.16f, 0.0f};

}  // namespace

void Match::set_player_alpha(float sprite_alpha, float shadow) {
    Tint::set_alpha(*bob->shadow_sprite, shadow);
    Tint::set_alpha(*bob->character->renderer, sprite_alpha);
}

void Match::generate_animations() {
    // Read before a fade overwrites the sprite's alpha; read after a fade-out it would be 0 and
    // the shadow would stay invisible.
    shadow_alpha = bob->shadow_sprite->color.w;

    // The player figure comes into view.
    appear_animation.start_callback = [this] {
        input->disabled = true;
        bob->transform().set_position(appear_position);
        bob->character->change_direction({-1.0f, 0.0f});
        bob->character->set_direction();
        set_player_alpha(0.0f, 0.0f);
    };
    appear_animation.next_keyframe({}, [this] {
        // Undoes the fade-out that ended the previous round, which round 1 does not have.
        if (round > 1) fader->fade_in();
        // Jumps straight to the target, where update_camera would ease towards it over several
        // frames.
        camera->transform().set_position(target_camera_position);
        // Walks backwards and tests the index again because remove_dead may shrink the list: from
        // three entries i runs 2, 1, 0, and an index now past the end is skipped.
        for (std::size_t i = dead_ghosts.size(); i-- > 0;)
            if (i < dead_ghosts.size()) dead_ghosts[i]->remove_dead();
    });
    appear_animation.next_keyframe({}, [this] { appear->play(); });
    appear_animation.next_keyframe(
        [this](float t) { set_player_alpha(t, Curves::remap_from_01(t, 0.0f, shadow_alpha)); });
    appear_animation.next_keyframe({}, [this] { input->disabled = false; });

    // The round banner.
    start_animation.start_callback = [this] {
        score_ui->game_object().set_active(true);
        grant_round_reserve();
        // With the button inactive start_pause_window returns at once, so the match cannot be
        // paused during the banner.
        pause->game_object().set_active(false);
        round_window->game_object().set_active(true);
        fader->fade_out_background();
        // Memory housekeeping would go here; this build has no collector to run.
    };
    start_animation.next_keyframe({}, [this] {
        round_window->animation->do_slide_out();
        fader->fade_in_background();
        pause->game_object().set_active(true);
    });

    // The end of a round; the round advances when its last segment ends.
    end_round_animation.next_keyframe({}, [this] {
        pause->game_object().set_active(false);
        input->disabled = true;
        disappear->play();
    });
    end_round_animation.next_keyframe([this](float t) {
        set_player_alpha(1.0f - t, Curves::remap_from_01(t, shadow_alpha, 0.0f));
    });
    end_round_animation.next_keyframe({}, [this] { fader->fade_out(false, false); });
    // Carries no callback: it only adds time after the fade-out begins, before the round advances.
    end_round_animation.next_keyframe();
}
