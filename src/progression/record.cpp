/*
 * Keeps named integers within a range, mirrors them to the preferences and reconciles highscores
 * with the leaderboard. Records register themselves on construction, which lets read_or_store_all
 * reach them. Local changes pass through store, which clamps, marks the record dirty and writes;
 * remote scores arrive by callback and merge by keeping the larger value. The dirty flag marks a
 * value the leaderboard may not have yet.
 */
#include "progression/record.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/engine.h"
#include "platform/events_writer.h"
#include "platform/leaderboard_service.h"
#include "platform/pref_store.h"
#include "progression/records.h"

namespace {

void report(const Record& record) {
    platform::event("record").field("key", record.key).field("value", record.value);
}

}  // namespace

// A function-local static is built on first use, so records constructed during static
// initialisation find a live list whatever the order of the source files.
std::vector<Record*>& Record::registry() {
    static std::vector<Record*> records;
    return records;
}

Record::Record(std::string record_key, std::int32_t initial, std::int32_t min_value,
               std::int32_t max_value)
    : key(std::move(record_key)),
      value(initial),
      default_value_(initial),
      min_value_(min_value),
      max_value_(max_value) {
    // The list keeps this address, so a registered record must not move, and must be taken out
    // before it is destroyed.
    registry().push_back(this);
}

// Takes 64 bits so that a sum too large for the record is limited before it is narrowed.
std::int32_t Record::clamped(std::int64_t new_value) const {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(new_value, min_value_, max_value_));
}

void Record::write() {
    if (!platform::Engine::exists()) return;
    platform::Engine::get().prefs().set_int(key, value);
    report(*this);
}

void Record::store(std::int32_t new_value) {
    new_value = clamped(new_value);
    // An unchanged value causes no write and leaves the dirty flag as it was.
    if (new_value == value) return;
    value = new_value;
    dirty = true;
    write();
}

void Record::add(std::int64_t amount) {
    // Any step beyond the 32-bit range ends at the same end of the range.
    constexpr std::int64_t longest = std::int64_t{1} << 32;
    // Limiting the amount first keeps the 64-bit sum from overflowing: with value 10 and the
    // largest amount, the sum is 4294967306, which clamped then cuts to max_value_.
    store(clamped(value + std::clamp(amount, -longest, longest)));
}

void Record::read_or_store() {
    if (!platform::Engine::exists()) return;
    platform::Pref_store& prefs = platform::Engine::get().prefs();
    // With nothing saved under the key, the current value is written, so the key exists from then
    // on.
    if (!prefs.has_key(key)) {
        write();
        return;
    }
    const std::int32_t stored = prefs.get_int(key, value);
    value = clamped(stored);
    // A saved value outside the range is corrected in the preferences too, not just in memory.
    if (value != stored) {
        write();
        return;
    }
    report(*this);
}

void Record::read_or_store_all() {
    // Index loop: nothing here adds records, but the list is the static one others fill.
    for (std::size_t i = 0; i < all_records.size(); ++i)
        all_records[i]->read_or_store();
}

// The larger score wins. Local 120 against remote 200 becomes 200 and is not dirty, since the
// board has it; local 200 against remote 120 stays and turns dirty so that it gets reported. Going
// through store would mark the remote score dirty.
void Record::update_from_remote(std::int32_t remote_value) {
    remote_value = clamped(remote_value);
    if (value < remote_value) {
        value = remote_value;
        dirty = false;
        write();
    } else if (value > remote_value) {
        dirty = true;
    }
}

void Record::sync_with_leaderboard() {
    if (data_synced || !platform::Engine::exists()) return;
    platform::Leaderboard_service& board = platform::Engine::get().leaderboard();
    if (!board.is_initialised()) return;
    // Set before the requests go out, so later calls send no second set, whatever the outcome.
    data_synced = true;
    for (const Record& record : Records::high_scores) {
        // The key of a static record outlives every callback.
        const std::string_view name = record.key;
        board.load_local_user_score(name, [name](bool ok, std::int64_t score) {
            on_local_user_score_loaded(name,
                                       ok ? std::optional<std::int64_t>(score) : std::nullopt);
        });
    }
}

void Record::on_local_user_score_loaded(std::string_view leaderboard_name,
                                        std::optional<std::int64_t> score) {
    // A failed load leaves the local score and its dirty flag alone.
    if (!score) return;
    // A score beyond 32 bits cannot be a real highscore; clamping keeps it from wrapping
    // into a negative number.
    const auto clamped = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(*score, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
    for (Record& record : Records::high_scores) {
        if (record.key == leaderboard_name) {
            record.update_from_remote(clamped);
            return;
        }
    }
}
