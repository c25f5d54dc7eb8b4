#include "match/glo_links.h"

#include "match/glo.h"

// The operations of the ball, the player, the ghosts, the power-up and the trail have not
// been merged in yet; each body is filled in with the merge of the class it reaches.
namespace glo_links {

void ball_update(Glo&) {}

void ball_take_body_velocity(Glo&) {}

void player_update(Glo&) {}

void player_make_invincible(Glo&) {}

void ghost_check_walls(Ghost&) {}

void ghost_update(Ghost&) {}

bool ghost_distance_to_player(Glo&, Ghost&, float&) {
    return false;
}

void ghost_kill(Ghost&, bool) {}

void ghost_remove_dead(Ghost&) {}

std::vector<Pool<Ghost>>* ghost_pools() {
    return nullptr;
}

void fill_ghost_pools(Glo&) {}

void power_up_check(Glo&) {}

void power_up_reset(Glo&) {}

void trail_update(Glo&) {}

void result_entry(Glo&) {}

void result_update(Glo&) {}

}  // namespace glo_links
