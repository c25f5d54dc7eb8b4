/*
 * Plays a pooled bounce sound with a puff of dust. play readies a copy and starts both parts, then
 * late_update polls them each frame and frees the copy when both are done.
 */
#include "ball/ball_sound.h"

#include "audio/sound_player.h"
#include "ball/ball.h"
#include "ball/ball_settings.h"
#include "core/transforms.h"
#include "effects/hit_effect.h"
#include "platform/audio_source.h"
#include "platform/particle_system.h"
#include "platform/transform.h"

Ball_sound* Ball_sound::play(glm::vec3 position, glm::vec2 direction,
                             const Ball_settings* settings) {
    Ball_sound* sound = pool.activate_with_position(position);
    if (!sound) return nullptr;
    // With null settings a reused copy keeps the clip and volume of its last use.
    if (sound->source && settings) {
        sound->source->clip = settings->ball_clip;
        sound->source->volume = settings->ball_volume;
    }
    if (sound->player) sound->player->play();
    // Turned before the puff, so the dust fans out around direction.
    Transforms::set_sprite_direction(sound->transform(), direction);
    Hit_effect::emit_hit_particles(135.0f, 25.0f, 50.0f, 4.0f, 5.0f, sound->dust, nullptr);
    return sound;
}

void Ball_sound::late_update() {
    const bool sounding = source && source->is_playing();
    const bool dusty = dust && dust->particle_count() > 0;
    // A missing source or dust counts as finished.
    if (!sounding && !dusty) pool.deactivate(this);
}
