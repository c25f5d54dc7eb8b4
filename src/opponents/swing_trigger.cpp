/*
 * Entering and staying contacts share one path that faces the big ghost toward the other collider
 * and then requests a swing. The request repeats for as long as contact reports arrive.
 */
#include "opponents/swing_trigger.h"

#include "opponents/chef.h"
#include "opponents/ghost.h"
#include "platform/circle_collider.h"
#include "platform/collider.h"
#include "platform/math.h"
#include "platform/transform.h"
#include "player/character.h"

void Swing_trigger::on_trigger_enter(platform::Collider& other) {
    reach(other);
}

void Swing_trigger::on_trigger_stay(platform::Collider& other) {
    reach(other);
}

void Swing_trigger::reach(platform::Collider& other) {
    if (!cheff || !cheff->ghost || !cheff->ghost->character) return;
    Character& figure = *cheff->ghost->character;
    if (figure.body) {
        // Unit vector from body to target: from (1, 1) to (4, 5) gives (0.6, 0.8). Without a body
        // the turn is skipped but the swing still starts.
        const glm::vec2 d =
            platform::math::normalized(glm::vec2(other.transform().position()) -
                                       glm::vec2(figure.body->transform().position()));
        figure.change_direction(d);
        figure.set_direction();
    }
    cheff->start_swing();
}
