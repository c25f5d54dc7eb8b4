// A fresh install walked through every screen by the scripted presses a player would make.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file_test_support.h"

namespace {

/// The value field of an event line, or -1.
int value_of(const std::string& line) {
    const std::size_t at = line.find("\"value\":");
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + 8);
}

TEST(Walk, AFreshInstallGoesThroughEveryScreenAndKeepsWhatItWon) {
    test::Temp_folder folder;
    const std::string script =
        std::string(SPOOKBALL_SOURCE_ASSETS) + "/../tests/walks/fresh_install.txt";
    const std::string events_path = folder.at("events.jsonl");
    const std::string command = std::string(SPOOKBALL_BINARY) +
                                " --headless --autoplay --seed 11 --frames 23400 --input '" +
                                script + "' --data-dir '" + folder.at("dd") + "' --events '" +
                                events_path + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::ifstream in(events_path);
    std::vector<std::string> scenes;
    std::map<std::string, std::vector<int>> stores;  // record key -> values stored, in order
    bool guided = false;  // the first match opened with the tutorial's start
    bool chest_opened_in_chest_screen = false;
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"event\":\"scene\"") != std::string::npos) {
            const std::size_t at = line.find("\"name\":\"") + 8;
            const std::string name = line.substr(at, line.find('"', at) - at);
            if (name != "music") scenes.push_back(name);
        }
        if (line.find("\"event\":\"state\",\"name\":\"start\"") != std::string::npos &&
            scenes.size() == 2)
            guided = true;
        if (line.find("\"event\":\"record\"") != std::string::npos) {
            const std::size_t at = line.find("\"key\":\"") + 7;
            const std::string key = line.substr(at, line.find('"', at) - at);
            stores[key].push_back(value_of(line));
            if (key.rfind("racket_", 0) == 0 && value_of(line) == 7 && !scenes.empty() &&
                scenes.back() == "chest")
                chest_opened_in_chest_screen = true;
        }
    }
    const std::vector<std::string> expected = {"menu", "game", "chest", "closet", "game"};
    EXPECT_EQ(scenes, expected);
    EXPECT_TRUE(guided) << "the first match of a fresh install is the tutorial";
    EXPECT_EQ(stores["tutorial_played"].back(), 1);
    EXPECT_GE(stores["new_chests"].back(), 1) << "the match earned a chest";
    EXPECT_GT(stores["easy_highscore"].back(), 0);
    EXPECT_TRUE(chest_opened_in_chest_screen) << "a press on the chest unlocked a racket";
    ASSERT_FALSE(stores["selected_racket"].empty()) << "a racket was chosen in the closet";
    const int chosen = stores["selected_racket"].back();
    EXPECT_NE(chosen, 0);
    // The closet showed the new racket as new once: stored as seen on the visit.
    EXPECT_EQ(stores["racket_" + std::to_string(chosen)].back(), 1000);

    // What is on disk at the end: everything the walk won.
    std::map<std::string, int> saved;
    std::ifstream records(folder.at("dd") + "/records.txt");
    for (std::string line; std::getline(records, line);) {
        std::istringstream fields(line);
        std::string key;
        int value = 0;
        if (fields >> key >> value) saved[key] = value;
    }
    EXPECT_EQ(saved["selected_racket"], chosen);
    EXPECT_EQ(saved["racket_" + std::to_string(chosen)], 1000);
    EXPECT_EQ(saved["tutorial_played"], 1);
    EXPECT_EQ(saved["unlock"], 1) << "the walk's first match opened normal";
}

}  // namespace
