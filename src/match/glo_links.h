#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "core/pool.h"

class Glo;
class Ghost;

/// The calls the match controller makes into the ball, the player, the ghosts, the
/// power-up and the trail. Kept together so each is one line to check; each does nothing
/// when the object it needs is not set.
namespace glo_links {

/// Advances the ball's flight.
void ball_update(Glo& glo);
/// Hands the ball the velocity its rigid body ended the physics step with.
void ball_take_body_velocity(Glo& glo);
/// Advances the player figure.
void player_update(Glo& glo);
/// Makes the player invincible (the game-over entry stops its blink right after).
void player_make_invincible(Glo& glo);
/// The free heading range of a live ghost, stored into it.
void ghost_check_walls(Ghost& ghost);
/// Advances a live or dying ghost.
void ghost_update(Ghost& ghost);
/// Length of the ghost's distance to the player; false without a player figure.
bool ghost_distance_to_player(Glo& glo, Ghost& ghost, float& distance);
/// Knocks a live ghost out.
void ghost_kill(Ghost& ghost, bool after_boss);
/// Takes a dying ghost out of the dying list and back to its pool.
void ghost_remove_dead(Ghost& ghost);
/// The ghost pools by kind, or null before the ghosts exist.
std::vector<Pool<Ghost>>* ghost_pools();
/// Clears the ghost pools, then builds one per kind from the four templates.
void fill_ghost_pools(Glo& glo);
/// Asks the power-up whether it shows up this round.
void power_up_check(Glo& glo);
/// Takes a collected or shown power-up back.
void power_up_reset(Glo& glo);
/// Adds the ball's last position to the trail and advances it.
void trail_update(Glo& glo);

/// The result screen's share of the game-over entry, and its per-frame update.
void result_entry(Glo& glo);
void result_update(Glo& glo);

}  // namespace glo_links
