#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/file_test_support.h"
#include "platform/pref_store.h"
#include "support/game_process.h"

namespace {

// Records an earlier run left: two saves, so the backup holds the first.
void earlier_runs(const std::string& data,
                  const std::vector<std::pair<const char*, int>>& records) {
    for (int run = 0; run < 2; ++run) {
        platform::Pref_store store(data);
        for (const auto& [key, value] : records)
            store.set_int(key, value + run);
        ASSERT_TRUE(store.save());
    }
}

// The game as another user than the one whose records it finds: as root through setpriv
// as "nobody" (the files mode 600), else as ourselves with the files mode 000.
TEST(Records_on_disk, RecordsTheGameCannotReadAreKeptAsTheyAre) {
    test::Temp_folder folder;
    const std::string data = folder.at("data");
    ASSERT_EQ(::mkdir(data.c_str(), 0777), 0);
    ::chmod(data.c_str(), 0777);
    ::chmod(folder.path().c_str(), 0755);
    earlier_runs(data, {{"easy_highscore", 174}, {"tutorial_played", 0}});
    const bool root = ::geteuid() == 0;
    std::vector<std::string> as_other;
    if (root) {
        as_other = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
        const test::Game_end probe = test::run_game({"--version"}, 60, as_other);
        if (probe.exit_code != 0)
            GTEST_SKIP() << "cannot run the game as user nobody through setpriv (exit "
                         << probe.exit_code << "): " << probe.err;
    }
    const std::string file = data + "/records.txt";
    const std::string backup = file + ".bak";
    for (const std::string& path : {file, backup})
        ::chmod(path.c_str(), root ? 0600 : 0000);
    const std::string file_bytes = test::read_file(file);
    const std::string backup_bytes = test::read_file(backup);

    const test::Game_end end = test::run_game(
        {"--headless", "--frames", "90", "--seed", "3", "--data-dir", data}, 120, as_other);
    EXPECT_EQ(end.exit_code, 0) << end.err;
    const std::vector<std::string> lines = test::lines_of(end.err);
    ASSERT_EQ(lines.size(), 1u) << end.err;
    EXPECT_NE(lines[0].find("cannot read " + file + " (Permission denied)"), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find("not saving"), std::string::npos) << lines[0];

    // The next run that can read them finds the player's records whole.
    for (const std::string& path : {file, backup})
        ::chmod(path.c_str(), 0644);
    EXPECT_EQ(test::read_file(file), file_bytes);
    EXPECT_EQ(test::read_file(backup), backup_bytes);
    platform::Pref_store later(data);
    EXPECT_EQ(later.get_int("easy_highscore"), 175);
    EXPECT_EQ(later.get_int("tutorial_played"), 1);
}

// The records of a fresh install, as the game writes them.
platform::Record_file::Records fresh_records() {
    test::Temp_folder folder;
    test::run_game({"--headless", "--frames", "2", "--data-dir", folder.path()});
    return platform::Pref_store(folder.path()).records();
}

struct Extreme_case {
    const char* name;
    // The value to store for a key: its position among the keys, its fresh value.
    std::function<std::int64_t(const std::string& key, int index, std::int64_t fresh)> value;
};

constexpr std::int64_t int32_min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t int32_max = std::numeric_limits<std::int32_t>::max();

const std::vector<Extreme_case> extreme_cases = {
    // The version is kept current so that the extreme highscores are not wiped.
    {"int32_max", [](const std::string& key, int,
                     std::int64_t) { return key == "highscore_version" ? 3 : int32_max; }},
    {"int32_min", [](const std::string& key, int,
                     std::int64_t) { return key == "highscore_version" ? 3 : int32_min; }},
    // The highscores alone, for the result screen's count of a new best.
    {"lowest_highscores",
     [](const std::string& key, int, std::int64_t fresh) {
         return key.ends_with("_highscore") ? int32_min : fresh;
     }},
    {"int64_limits",
     [](const std::string&, int i, std::int64_t) {
         return i % 2 ? std::numeric_limits<std::int64_t>::max()
                      : std::numeric_limits<std::int64_t>::min();
     }},
    {"negative_counts",
     [](const std::string& key, int i, std::int64_t) -> std::int64_t {
         return key == "highscore_version" ? 3 : -1 - i;
     }},
};

// A whole records file, as the game writes them (header, lines, count and checksum).
std::string records_file(const std::vector<std::pair<std::string, std::int64_t>>& records) {
    std::string text = "#spookball-records 1\n";
    for (const auto& [key, value] : records)
        text += key + " " + std::to_string(value) + "\n";
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    char end[64];
    std::snprintf(end, sizeof end, "#end %zu %08x\n", records.size(), hash);
    return text + end;
}

// The menu, a match, its result screen, the chest screen and the closet, each started on
// records at the limits of their numbers (under the sanitizers in CI, an overflow stops
// the game there). Every record then holds a value its meaning allows.
TEST(Records_on_disk, ExtremeRecordsPlayThroughEveryScreen) {
    const platform::Record_file::Records fresh = fresh_records();
    ASSERT_GT(fresh.size(), 20u);
    const std::string walk =
        std::string(SPOOKBALL_SOURCE_ASSETS) + "/../tests/walks/short_walk.txt";
    test::Temp_folder folder;
    std::vector<std::unique_ptr<test::Game_process>> games;
    for (const Extreme_case& c : extreme_cases) {
        const std::string data = folder.at(c.name);
        ::mkdir(data.c_str(), 0755);
        std::vector<std::pair<std::string, std::int64_t>> records;
        for (const auto& [key, value] : fresh)
            records.emplace_back(key, c.value(key, static_cast<int>(records.size()), value));
        test::write_file(data + "/records.txt", records_file(records));
        games.push_back(std::make_unique<test::Game_process>(std::vector<std::string>{
            "--headless", "--autoplay", "--seed", "5", "--frames", "3900", "--input", walk,
            "--data-dir", data, "--events", data + "/events.jsonl"}));
    }
    for (std::size_t n = 0; n < games.size(); ++n) {
        const Extreme_case& c = extreme_cases[n];
        SCOPED_TRACE(c.name);
        const test::Game_end end = games[n]->wait(600);
        EXPECT_EQ(end.exit_code, 0) << end.err;
        EXPECT_EQ(end.err.find("runtime error"), std::string::npos) << end.err;

        const std::string data = folder.at(c.name);
        std::set<std::string> scenes;
        std::ifstream events(data + "/events.jsonl");
        for (std::string line; std::getline(events, line);)
            if (const auto at = line.find("\"event\":\"scene\",\"name\":\"");
                at != std::string::npos)
                scenes.insert(line.substr(at + 24, line.find('"', at + 24) - at - 24));
        for (const char* scene : {"menu", "game", "chest", "closet"})
            EXPECT_TRUE(scenes.count(scene)) << scene;

        const platform::Pref_store after(data);
        for (const auto& [key, value] : after.records()) {
            EXPECT_GE(value, 0) << key;
            std::int64_t most = int32_max;
            if (key.ends_with("_volume")) most = 100;
            if (key == "chest_progress") most = 999;
            if (key == "unlock" || key == "preset_diff") most = 2;
            if (key.starts_with("racket_")) most = 1000;
            for (const char* toggle : {"play_music", "screen_shake", "fullscreen", "new_unlock",
                                       "tutorial_played", "selected_racket_gold"})
                if (key == toggle) most = 1;
            EXPECT_LE(value, most) << key;
        }
    }
}

}  // namespace
