#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// One persisted value: a named 32-bit integer, kept in memory for the whole process and
/// written through to the engine's preference store (Engine::get().prefs()) under `key` on
/// every change. The in-memory value is the master copy; the store is flushed to disk only
/// by Records::store_all_data. Records live as long as the process (see Records).
///
/// Every write of a record to the store, and every load of one, adds an events line
/// `record` with the fields key and value.
///
/// Each record has the range its meaning allows (a count is never negative, a switch is 0
/// or 1); a value from the store outside it is clamped into it at load, and nothing stores
/// a value outside it, so the game's arithmetic on records cannot overflow.
class Record final {
public:
    /// Sets key, value and range and appends the record to all_records; does not touch the
    /// store. default_value lies within [min_value, max_value].
    Record(std::string key, std::int32_t default_value,
           std::int32_t min_value = std::numeric_limits<std::int32_t>::min(),
           std::int32_t max_value = std::numeric_limits<std::int32_t>::max());
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    /// The store key; for the three highscores also the leaderboard's name.
    std::string key;
    std::int32_t value;
    /// Set by every change through store(). Read only on the highscores, where it means
    /// "not yet reported to the leaderboard service".
    bool dirty = false;

    /// The list of every record, made on first use: records register through it as they
    /// are made, whatever order the program's statics are made in (not every standard
    /// library can make a vector at compile time, so a plain static list may come later).
    static std::vector<Record*>& registry();
    /// Every record ever made, in creation order (Records's table first): registry().
    static inline std::vector<Record*>& all_records = registry();
    /// True once the leaderboard scores were requested in this process.
    static inline bool data_synced = false;

    /// The value given at creation.
    std::int32_t default_value() const { return default_value_; }
    /// The range of the value, both ends included.
    std::int32_t min_value() const { return min_value_; }
    std::int32_t max_value() const { return max_value_; }
    /// new_value clamped into the range.
    std::int32_t clamped(std::int64_t new_value) const;

    /// The value, clamped into the range, is taken when it differs, marked dirty and written
    /// to the store at once; an equal value changes nothing. Without an engine only the
    /// memory copy changes.
    void store(std::int32_t new_value);
    /// Stores value + amount, stopping at the ends of the range.
    void add(std::int64_t amount);
    /// Writes the current value when the store has no entry for key, else takes the stored
    /// value clamped into the range (writing it back when it was outside). Leaves dirty
    /// alone. (There is no editor build, so the editor's "reset data" override never
    /// applies.)
    void read_or_store();
    /// read_or_store on every record of all_records, in order.
    static void read_or_store_all();
    /// Merges a leaderboard score into a highscore: a higher remote value is taken over
    /// (and written) and clears dirty; a lower one sets dirty so the local one is reported.
    void update_from_remote(std::int32_t remote_value);

    /// The one leaderboard read of the process: once the service is up, asks for the local
    /// user's score on the three highscore boards (easy, normal, hard). Call as often as
    /// wanted; only the first call with the service up does anything.
    static void sync_with_leaderboard();
    /// Completion of one leaderboard read: a score (none: nothing happens) is merged into
    /// the first highscore whose key equals leaderboard_name exactly; other names are
    /// ignored. Scores outside the 32-bit range are clamped into it.
    static void on_local_user_score_loaded(std::string_view leaderboard_name,
                                           std::optional<std::int64_t> score);

private:
    friend class Records;

    /// Writes value under key and reports it; false without an engine.
    void write();

    std::int32_t default_value_;
    std::int32_t min_value_;
    std::int32_t max_value_;
};
