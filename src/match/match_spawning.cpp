/*
 * Brings ghosts into the round one at a time and tracks them until they are gone.
 * set_spawn_probabilities sets the round's chances and starts the timer; when it elapses,
 * spawn_step picks a kind, takes a ghost from that pool and lets check_for_ghost_spawn start the
 * next wait. A ghost knocked out moves from ghost_list to dead_ghosts, which frees its place under
 * the live limit.
 */
#include <algorithm>

#include "core/chance.h"
#include "core/curves.h"
#include "match/match.h"
#include "opponents/ghost.h"
#include "opponents/power_up.h"
#include "platform/events_writer.h"
#include "platform/random.h"

void Match::set_spawn_probabilities() {
    const Match_tuning::Difficulty& d = current_difficulty;
    const float r = static_cast<float>(round);
    // The round_ values stay as the base for the ramps; the current_ values are the ones rolled
    // against and stepped after spawns.
    round_blue_ramp_chance = current_blue_ramp_chance =
        Curves::remap_clamp(r, 1.0f, 3.0f, d.blue_lazy_start, d.blue_lazy_end);
    round_ramp_chance = current_ramp_chance =
        Curves::remap_clamp(r, 1.0f, 3.0f, d.nasty_prob_start, d.nasty_prob_end);
    // One frame, so the round's first ghost does not wait for the full spawner_time.
    spawn_timer.start(1);
}

// The order of the tests matters: start_lazy comes before the big ghost, and a nasty roll that
// fails or meets the max_nasty cap falls through to a second, separate roll between normal and
// easy.
int Match::choose_ghost_kind(int count) {
    const Match_tuning::Difficulty& d = current_difficulty;
    const auto normal_or_easy = [this] {
        const float r = platform::Random::value();
        const bool normal = r < current_blue_ramp_chance;
        Chance::step_ramp(normal, round_blue_ramp_chance, current_blue_ramp_chance,
                          tuning.ramp_value);
        return normal ? Ghost::normal_type : Ghost::easy_type;
    };
    if (count < d.start_lazy) return normal_or_easy();
    if (count == 20) return Ghost::big_type;
    const float r = platform::Random::value();
    int nasty_alive = 0;
    for (const Ghost* g : ghost_list)
        if (g->type == Ghost::nasty_type) ++nasty_alive;
    if (r < current_ramp_chance && nasty_alive < d.max_nasty) return Ghost::nasty_type;
    return normal_or_easy();
}

void Match::spawn_step(int counted_ghosts, int counted_score) {
    // Live ghosts plus points made in the round: 3 ghosts and 7 points give 10. Past 20 nothing
    // more spawns.
    const int count = counted_ghosts + counted_score % round_score;
    if (count > 20 || !spawn_timer.elapsed_this_frame()) return;
    const int kind = choose_ghost_kind(count);
    if (kind < static_cast<int>(Ghost::ghost_pools.size()))
        if (Ghost* g = Ghost::ghost_pools[static_cast<std::size_t>(kind)].activate()) {
            ghost_list.push_back(g);
            platform::event("ghost_spawn").field("kind", g->type);
        }
    // Stepped on each spawn, even below start_lazy, where no nasty ghost was possible.
    Chance::step_ramp(kind == Ghost::nasty_type, round_ramp_chance, current_ramp_chance,
                      tuning.ramp_value);
    spawn_timer.stop();
    check_for_ghost_spawn();
}

int Match::live_ghost_limit(int points_in_round) {
    if (points_in_round <= 9) return 6;
    if (points_in_round <= 11) return 7;
    return 5;
}

void Match::check_for_ghost_spawn() {
    const int p = score % round_score;
    // The flag holds this to one start per round, however often the check runs while the score
    // stays at 4.
    if (p == 4 && !power_up->started_this_round) {
        start_power_up.start(power_up_check_frames);
        power_up->started_this_round = true;
    }
    // A timer that elapsed in this very frame still has its spawn to deliver, so it does not count
    // as idle.
    const bool idle = spawn_timer.elapsed() && !spawn_timer.elapsed_this_frame();
    if (static_cast<int>(ghost_list.size()) < live_ghost_limit(p) && idle)
        spawn_timer.start(tuning.spawner_time);
}

void Match::ghost_knocked_out(Ghost& ghost) {
    const auto live = std::find(ghost_list.begin(), ghost_list.end(), &ghost);
    if (live != ghost_list.end()) {
        ghost_list.erase(live);
        platform::event("ghost_killed").field("kind", ghost.type);
    }
    // A ghost knocked out again is not listed twice, so ghost_gone needs to erase only one entry.
    if (std::find(dead_ghosts.begin(), dead_ghosts.end(), &ghost) == dead_ghosts.end())
        dead_ghosts.push_back(&ghost);
}

void Match::ghost_gone(Ghost& ghost) {
    const auto dead = std::find(dead_ghosts.begin(), dead_ghosts.end(), &ghost);
    if (dead != dead_ghosts.end()) dead_ghosts.erase(dead);
}
