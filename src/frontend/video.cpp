/*
 * Reveals text in two steps, activating its object before the fade so the second segment has
 * something visible to colour.
 */
#include "frontend/video.h"

#include "frontend/fader.h"
#include "platform/game_object.h"
#include "platform/text.h"

void Video::awake() {
    animation.next_keyframe({}, [this] {
        if (fader) fader->fade_out_background();
        if (text) text->game_object().set_active(true);
    });
    animation.next_keyframe([this](float t) {
        if (text) text->color = {1.0f, 1.0f, 1.0f, t};
    });
}
