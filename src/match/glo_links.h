#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

class Glo;

/// The few places where the match controller reaches into the ball, the power-up, the
/// trail and the input. Kept together so each is one line to check; every function skips
/// its work when the object it needs is not set.
namespace glo_links {

/// The ball's settings double the strikes allowed.
bool ball_doubles_strikes(const Glo& glo);
/// The ball's settings are iron (drawn unstretched, at its position).
bool ball_is_iron(const Glo& glo);
/// The world position of the player's middle point; false without a player.
bool player_middle(const Glo& glo, glm::vec3& middle);
/// The ball sprite's colour.
void set_ball_color(Glo& glo, glm::vec4 color);
/// Hides the ball (its container) until it is served again.
void hide_ball(Glo& glo);
/// Takes a collected power-up back.
void reset_power_up(Glo& glo);
/// Switches the ball trail on or off.
void set_trail_active(Glo& glo, bool active);
/// Blocks or releases the player's input.
void set_input_disabled(Glo& glo, bool disabled);

}  // namespace glo_links
