/*
 * Checks that highscores survive damage to the version line of the saved records. Each case saves
 * an earlier run, removes the backup, passes the file's bytes through its damage function and
 * loads what is left. An intact file with version 2 would have its highscores wiped, so loading
 * has to tell a damaged version from a truly old one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "platform/file_test_support.h"
#include "progression/records.h"
#include "progression/records_fixture.h"

namespace {

struct Damage_case {
    const char* name;
    std::function<std::string(std::string)> damage;
};

void PrintTo(const Damage_case& c, std::ostream* out) {
    *out << c.name;
}

// One changed bit in the version's line: the file fails its checksum and, with no backup,
// its lines are all the game has.
std::string flip_version(std::string bytes) {
    // "highscore_version " is 18 characters long, so the index lands on the digit. The line must
    // be present in the bytes. Flipping the lowest bit turns 0x33 into 0x32.
    const std::size_t at = bytes.find("highscore_version 3") + 18;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x01);  // '3' becomes '2'
    return bytes;
}

class Damaged_version : public test::Records_fixture,
                        public ::testing::WithParamInterface<Damage_case> {};

TEST_P(Damaged_version, KeepsTheHighscores) {
    previous_run({{"easy_highscore", 500},
                  {"normal_highscore", 400},
                  {"hard_highscore", 300},
                  {"highscore_version", 3},
                  {"unlock", 2}});
    const std::string path = folder.at("records.txt");
    std::filesystem::remove(folder.at("records.txt.bak"));
    test::write_file(path, GetParam().damage(test::read_file(path)));

    // Capturing begins before the engine starts, so the warning is caught whether starting or
    // loading prints it.
    testing::internal::CaptureStderr();
    start();
    Records::load_all(racket_ids);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("damaged"), std::string::npos) << err;
    EXPECT_EQ(Records::high_scores[0].value, 500);
    EXPECT_EQ(Records::high_scores[1].value, 400);
    EXPECT_EQ(Records::high_scores[2].value, 300);
    EXPECT_EQ(Records::highscore_version.value, Records::current_highscore_version);
    // A new store reads the folder again, which proves that the kept score is on disk and not just
    // in memory.
    EXPECT_EQ(platform::Pref_store(folder.path()).get_int("easy_highscore"), 500);
}

INSTANTIATE_TEST_SUITE_P(
    Records, Damaged_version,
    ::testing::Values(Damage_case{"flipped_bit", flip_version},
                      // The same, and the file cut off after the highscores' lines.
                      Damage_case{"flipped_and_cut",
                                  [](std::string bytes) {
                                      bytes = flip_version(bytes);
                                      // The + 1 keeps the newline before "unlock", so the last
                                      // remaining line is complete and only whole lines are lost.
                                      return bytes.substr(0, bytes.find("\nunlock") + 1);
                                  }}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
