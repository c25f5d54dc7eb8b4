// A fresh install walked through every screen by the scripted presses a player would make.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/file_test_support.h"
#include "support/game_run.h"
#include "support/picture.h"

namespace {

/// The value field of an event line, or -1.
int value_of(const std::string& line) {
    const std::size_t at = line.find("\"value\":");
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + 8);
}

// Colours of the game's look, as a player sees them on screen.
bool pink_button(test::Rgb c) {
    return c.r > 200 && c.g < 110 && c.b > 70 && c.b < 150;
}
bool purple_button(test::Rgb c) {
    return c.b > 160 && c.r > 110 && c.b > c.r && c.r > c.g;
}
bool night(test::Rgb c) {
    return c.r < 70 && c.g < 70 && c.b < 80;
}
bool cream(test::Rgb c) {
    return c.r > 200 && c.g > 190 && c.b > 170;
}

/// The screenshots the walk took show the screens it pressed on: the menu's Play button
/// where the script presses, the arena's floor framed by the night, the result window with
/// its two buttons. Boxes are fractions of the 540x960 screen from its top-left.
void expect_screens_show_what_the_walk_pressed(const test::Temp_folder& folder) {
    struct Check {
        const char* shot;
        const char* what;
        test::Box box;
        bool (*colour)(test::Rgb);
        float share;  // of the box's pixels at least
    };
    const Check checks[] = {
        {"menu.png",
         "the Play button, left of its word",
         {0.22f, 0.72f, 0.30f, 0.80f},
         pink_button,
         0.95f},
        {"menu.png",
         "the Play button, right of its word",
         {0.70f, 0.72f, 0.76f, 0.80f},
         pink_button,
         0.95f},
        {"menu.png", "the night sky above the button", {0.40f, 0.52f, 0.60f, 0.58f}, night, 0.95f},
        {"match.png", "the floor's top-left corner", {0.07f, 0.14f, 0.20f, 0.20f}, cream, 0.8f},
        {"match.png", "the floor's bottom rows", {0.07f, 0.60f, 0.90f, 0.68f}, cream, 0.8f},
        {"match.png", "the night below the arena", {0.10f, 0.74f, 0.90f, 0.76f}, night, 0.95f},
        {"result.png", "the result window's panel", {0.11f, 0.45f, 0.20f, 0.55f}, cream, 0.95f},
        {"result.png",
         "its continue button, right of its word",
         {0.775f, 0.58f, 0.815f, 0.63f},
         pink_button,
         0.95f},
        {"result.png", "its home button", {0.18f, 0.58f, 0.24f, 0.63f}, purple_button, 0.95f},
        {"result.png", "the night below the arena", {0.10f, 0.75f, 0.90f, 0.90f}, night, 0.95f},
    };
    for (const Check& c : checks) {
        SCOPED_TRACE(std::string(c.shot) + ": " + c.what);
        const test::Picture picture(folder.at(c.shot));
        ASSERT_TRUE(picture.ok()) << "no picture";
        ASSERT_EQ(picture.width(), 540);
        ASSERT_EQ(picture.height(), 960);
        EXPECT_GE(picture.share(c.box, c.colour), c.share) << "mean " << picture.mean(c.box);
    }
}

TEST(Walk, AFreshInstallGoesThroughEveryScreenAndKeepsWhatItWon) {
    test::Temp_folder folder;
    const std::string script =
        std::string(SPOOKBALL_SOURCE_ASSETS) + "/../tests/walks/fresh_install.txt";
    const std::string events_path = folder.at("events.jsonl");
    // Photographs of the menu before the first press, the guided match in play and the
    // result screen before it is left.
    const std::string shots = " --screenshot 180:'" + folder.at("menu.png") +
                              "' --screenshot 5000:'" + folder.at("match.png") +
                              "' --screenshot 20540:'" + folder.at("result.png") + "'";
    const test::Game_run run = test::run_game(
        "--headless --autoplay --seed 11 --frames 23400 --input '" + script + "' --data-dir '" +
        folder.at("dd") + "' --events '" + events_path + "'" + shots);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    expect_screens_show_what_the_walk_pressed(folder);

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
    // The last value stored for a key; a key never stored fails the test by name.
    const auto last_stored = [&](const std::string& key) {
        const std::vector<int>& values = stores[key];
        EXPECT_FALSE(values.empty()) << "the walk never stored " << key;
        return values.empty() ? -1 : values.back();
    };
    EXPECT_EQ(last_stored("tutorial_played"), 1);
    EXPECT_GE(last_stored("new_chests"), 1) << "the match earned a chest";
    EXPECT_GT(last_stored("easy_highscore"), 0);
    EXPECT_TRUE(chest_opened_in_chest_screen) << "a press on the chest unlocked a racket";
    ASSERT_FALSE(stores["selected_racket"].empty()) << "a racket was chosen in the closet";
    const int chosen = last_stored("selected_racket");
    EXPECT_NE(chosen, 0);
    // The closet showed the new racket as new once: stored as seen on the visit.
    EXPECT_EQ(last_stored("racket_" + std::to_string(chosen)), 1000);

    // What is on disk at the end: everything the walk won.
    const std::map<std::string, int> saved = test::saved_records(folder.at("dd"));
    const auto on_disk = [&](const std::string& key) {
        const auto found = saved.find(key);
        EXPECT_NE(found, saved.end()) << key << " is not in the saved records";
        return found == saved.end() ? -1 : found->second;
    };
    EXPECT_EQ(on_disk("selected_racket"), chosen);
    EXPECT_EQ(on_disk("racket_" + std::to_string(chosen)), 1000);
    EXPECT_EQ(on_disk("tutorial_played"), 1);
    EXPECT_EQ(on_disk("unlock"), 1) << "the walk's first match opened normal";
}

}  // namespace
