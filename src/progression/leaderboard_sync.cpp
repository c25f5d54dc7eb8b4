/*
 * Polls the leaderboard sync each frame; once Record::data_synced is set, the call returns at
 * once.
 */
#include "progression/leaderboard_sync.h"

#include "progression/record.h"

void Leaderboard_sync::update() {
    Record::sync_with_leaderboard();
}
