#include "progression/records.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "platform/engine.h"
#include "platform/events_writer.h"
#include "platform/leaderboard_service.h"
#include "platform/pref_store.h"

// Defined in table order: the order of definition is the order of creation within this file,
// and so the order of Record::all_records.
Record Records::unlock("unlock", 0);
Record Records::new_unlock("new_unlock", 0);
Record Records::preset_diff("preset_diff", 0);
Record Records::highscore_version("highscore_version", Records::current_highscore_version);
Record Records::play_music("play_music", 1);
Record Records::tutorial_played("tutorial_played", 0);
Record Records::selected_racket("selected_racket", 0);
Record Records::selected_racket_gold("selected_racket_gold", 0);
Record Records::new_chests("new_chests", 0);
Record Records::chest_progress("chest_progress", 0);
std::array<Record, 3> Records::high_scores = {
    Record("easy_highscore", 0), Record("normal_highscore", 0), Record("hard_highscore", 0)};
Record Records::sound_volume("sound_volume", 100);
Record Records::music_volume("music_volume", 100);
Record Records::screen_shake("screen_shake", 1);
Record Records::fullscreen("fullscreen", 0);
std::deque<Record> Records::racket_records;

void Records::fill_racket_records(std::span<const int> racket_ids) {
    if (!racket_records.empty()) return;
    assert(!racket_ids.empty() && "the racket catalogue must not be empty");
    if (racket_ids.empty()) return;
    for (const int id : racket_ids) {
        const std::string name = "racket_" + std::to_string(id);
        racket_records.emplace_back(name, 0);
        racket_records.emplace_back(name + "_gold", 0);
    }
    racket_records.front().store(seen_number);
}

void Records::load_all(std::span<const int> racket_ids, const std::function<void()>& set_racket) {
    if (loaded) return;
    loaded = true;
    const std::int32_t version = highscore_version.value;
    fill_racket_records(racket_ids);
    if (!racket_records.empty()) racket_records.front().store(seen_number);
    Record::read_or_store_all();
    if (highscore_version.value != version) {
        for (Record& record : high_scores)
            record.store(0);
        highscore_version.store(version);
    }
    if (set_racket) set_racket();
    store_all_data();
}

int Records::calculate_left_chests() {
    int opened = 0;
    for (std::size_t i = 0; i < racket_records.size(); ++i) {
        const std::int32_t record = racket_records[i].value;
        if (i % 2 == 0)
            opened += record > 0 ? 1 : 0;
        else
            opened += std::min(record, gold_number);
    }
    return new_chests.value - opened + 1;
}

void Records::store_all_data() {
    if (!platform::Engine::exists()) return;
    platform::Engine& engine = platform::Engine::get();
    const bool saved = engine.prefs().save();
    platform::event("saved").field("ok", saved ? 1 : 0);
    platform::Leaderboard_service& board = engine.leaderboard();
    if (!board.is_initialised()) return;
    for (Record& record : high_scores) {
        if (!record.dirty) continue;
        board.report_score(record.key, record.value);
        record.dirty = false;
        platform::event("score_reported").field("board", record.key).field("score", record.value);
    }
}

void Records::reset_for_tests() {
    auto& all = Record::all_records;
    for (const Record& record : racket_records)
        all.erase(std::remove(all.begin(), all.end(), &record), all.end());
    racket_records.clear();
    for (Record* record : all) {
        record->value = record->default_value();
        record->dirty = false;
    }
    Record::data_synced = false;
    loaded = false;
}
