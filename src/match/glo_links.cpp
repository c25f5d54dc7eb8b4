#include "match/glo_links.h"

#include "match/glo.h"

// Until the ball, power-up, trail and input classes are merged in, these have nothing to
// act on; each body is filled in with the merge of the class it reaches.
namespace glo_links {

bool ball_doubles_strikes(const Glo&) {
    return false;
}

bool ball_is_iron(const Glo&) {
    return false;
}

bool player_middle(const Glo&, glm::vec3&) {
    return false;
}

void set_ball_color(Glo&, glm::vec4) {}

void hide_ball(Glo&) {}

void reset_power_up(Glo&) {}

void set_trail_active(Glo&, bool) {}

void set_input_disabled(Glo&, bool) {}

}  // namespace glo_links
