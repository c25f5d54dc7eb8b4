#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>

#include "progression/record.h"

/// Every persisted value of the game, created at program start in this order (which is
/// also their order in Record::all_records), and the operations on all of them.
/// Values change only through Record::store (and the leaderboard merge), and stay in the
/// range each record's comment gives.
class Records final {
public:
    Records() = delete;

    /// A racket record's value once the racket is unlocked but not yet seen (and the count
    /// of gold dots that unlocks a gold variant).
    static constexpr std::int32_t gold_number = 7;
    /// A racket record's value once the racket (or its gold variant) was seen.
    static constexpr std::int32_t seen_number = 1000;
    /// The current version of the highscore records; any other stored version wipes them.
    static constexpr std::int32_t current_highscore_version = 3;

    /// Highest difficulty unlocked: 0 easy only, 1 easy and normal, 2 all three.
    static Record unlock;
    /// 1 while the most recently unlocked difficulty has not been started yet.
    static Record new_unlock;
    /// Difficulty chosen last in the main menu (0 easy, 1 normal, 2 hard).
    static Record preset_diff;
    /// Version of the highscore records (current_highscore_version), 0 or more.
    static Record highscore_version;
    /// 1 music on, 0 music off.
    static Record play_music;
    /// 1 once the player left the main menu for the first time.
    static Record tutorial_played;
    /// id of the racket used in play (0 or more), and 1 when its gold variant is used.
    static Record selected_racket;
    static Record selected_racket_gold;
    /// Chests earned since the first run, 0 or more; never decreases.
    static Record new_chests;
    /// Fill of the chest bar in thousandths, 0..999.
    static Record chest_progress;
    /// Highscores by difficulty (0 easy, 1 normal, 2 hard), 0 or more; keys "easy_highscore",
    /// "normal_highscore", "hard_highscore" are also the leaderboard names.
    static std::array<Record, 3> high_scores;
    /// The player's settings, kept after the game's progress. Volumes of the sound effects
    /// and of the music in percent, 0..100 (100: as the sounds were made).
    static Record sound_volume;
    static Record music_volume;
    /// 1 the camera shakes at hits, 0 it stays still.
    static Record screen_shake;
    /// 1 the desktop window fills the screen, 0 it is a window.
    static Record fullscreen;
    /// 1 a game controller rumbles at ball hits and hurts (where it has a motor), 0 never.
    static Record rumble;
    /// Two records per catalogue racket, in catalogue order: entry 2k "racket_<id>" (0
    /// locked, gold_number unlocked but unseen, seen_number seen) and entry 2k + 1
    /// "racket_<id>_gold" (0..6 gold dots, gold_number unlocked, seen_number seen). Empty
    /// until fill_racket_records. A deque, so records keep their addresses as it grows.
    static std::deque<Record> racket_records;
    /// Set by load_all; the records are read from the store once per process.
    static inline bool loaded = false;

    /// Creates the racket records for the catalogue's ids, in catalogue order, once per
    /// process (nothing when racket_records is already filled), then makes the first
    /// racket owned and seen (seen_number). The ids must not be empty.
    static void fill_racket_records(std::span<const int> racket_ids);

    /// The start-up load, once per process (later calls do nothing): creates the racket
    /// records from racket_ids (the catalogue's ids in order, as Global_settings holds
    /// them), reads every record from the store (writing defaults for missing keys), wipes
    /// the highscores when their stored version is not the current one (unless the store
    /// kept what was valid of a damaged file, where the version may be the damage), calls
    /// set_racket (apply the selected racket to the racket_in_use; may be empty) and saves.
    static void load_all(std::span<const int> racket_ids,
                         const std::function<void()>& set_racket = {});

    /// Chests earned but not yet opened: new_chests − opened + 1, where every unlocked
    /// plain racket counts 1 and every gold record its dots (at most gold_number). The
    /// first racket is owned without a chest; the + 1 balances it.
    static int calculate_left_chests();

    /// Flushes the store to disk (events line `saved`), then, when the leaderboard service
    /// is up, reports every dirty highscore (easy, normal, hard) and clears its flag.
    static void store_all_data();

    /// For tests, which make several engines in one process: every record back to its
    /// default and clean, the racket records removed, data_synced and loaded cleared.
    static void reset_for_tests();
};
