#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "content/sounds.h"
#include "content/tuning.h"
#include "platform/assets.h"
#include "platform/audio_system.h"
#include "platform/file_test_support.h"
#include "platform/sprite_atlas.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;

/// A complete tuning file with one line replaceable, for the error cases.
std::string tuning_text(const std::string& racket_1_id = "id = 1",
                        const std::string& racket_1_hands = "hands_width = 0.12",
                        const std::string& colours =
                            "gold_dot = \"#ffc300\"\nempty_dot = \"#00000059\"\n"
                            "racket_locked_color = \"#1d1b2e\"\n") {
    return "[colors]\n" + colours +
           "[[rackets]]\nid = 0\nsprite = \"a\"\ngolden = \"a_gold\"\nhands_width = 0.1\n"
           "sound = \"hit\"\n"
           "[[rackets]]\n" +
           racket_1_id + "\nsprite = \"b\"\ngolden = \"b_gold\"\n" + racket_1_hands +
           "\nsound = \"hit\"\n";
}

class Tuning_file : public ::testing::Test {
protected:
    std::string write(const std::string& text) {
        const std::string path = folder.at("tuning.toml");
        std::ofstream(path) << text;
        return path;
    }
    test::Temp_folder folder;
};

TEST_F(Tuning_file, ReadsTheRacketsInOrderAndTheColours) {
    Tuning tuning;
    std::string error;
    ASSERT_TRUE(read_tuning(write(tuning_text()), tuning, error)) << error;
    ASSERT_EQ(tuning.rackets.size(), 2u);
    EXPECT_EQ(tuning.rackets[0].id, 0);
    EXPECT_EQ(tuning.rackets[1].id, 1);
    EXPECT_EQ(tuning.rackets[1].sprite, "b");
    EXPECT_EQ(tuning.rackets[1].golden, "b_gold");
    EXPECT_FLOAT_EQ(tuning.rackets[1].hands_width, 0.12f);
    EXPECT_EQ(tuning.rackets[1].sound, "hit");
    EXPECT_NEAR(tuning.gold_dot.x, 1.0f, 1e-6f);
    EXPECT_NEAR(tuning.gold_dot.y, 0xc3 / 255.0f, 1e-6f);
    EXPECT_NEAR(tuning.gold_dot.w, 1.0f, 1e-6f) << "alpha defaults to opaque";
    EXPECT_NEAR(tuning.empty_dot.w, 0x59 / 255.0f, 1e-6f);
}

TEST_F(Tuning_file, ABadValueIsReportedWithFileKeyAndExpectedType) {
    struct Case {
        const char* what;
        std::string text;
        std::string message;  // after "<file>: "
    };
    const std::string colours_without_gold =
        "empty_dot = \"#000000\"\nracket_locked_color = \"#1d1b2e\"\n";
    const Case cases[] = {
        {"an id given as text", tuning_text("id = \"1\""),
         "key 'rackets[1].id': expected an integer"},
        {"a fractional id", tuning_text("id = 1.5"), "key 'rackets[1].id': expected an integer"},
        {"a missing id", tuning_text("# no id"),
         "key 'rackets[1].id': is missing; expected an integer"},
        {"a hand offset as text", tuning_text("id = 1", "hands_width = \"wide\""),
         "key 'rackets[1].hands_width': expected a number"},
        {"a missing hand offset", tuning_text("id = 1", ""),
         "key 'rackets[1].hands_width': is missing; expected a number"},
        {"a missing colour", tuning_text("id = 1", "hands_width = 1", colours_without_gold),
         "key 'colors.gold_dot': is missing; expected a colour string \"#rrggbb\" or "
         "\"#rrggbbaa\""},
        {"a colour that is not hex",
         tuning_text("id = 1", "hands_width = 1",
                     "gold_dot = \"#ffc30g\"\n" + colours_without_gold),
         "key 'colors.gold_dot': expected a colour string \"#rrggbb\" or \"#rrggbbaa\""},
        {"a colour as numbers",
         tuning_text("id = 1", "hands_width = 1", "gold_dot = [1, 0, 0]\n" + colours_without_gold),
         "key 'colors.gold_dot': expected a colour string \"#rrggbb\" or \"#rrggbbaa\""},
        {"two rackets with one id", tuning_text("id = 0"),
         "key 'rackets[1].id': expected an id no other racket has (0 is used twice)"},
        {"a negative id", tuning_text("id = -3"),
         "key 'rackets[1].id': expected an integer of 0 or more"},
        {"an id beyond 32 bits", tuning_text("id = 4294967296"),
         "key 'rackets[1].id': expected a 32-bit integer"},
        {"no colours table",
         "[[rackets]]\nid = 0\nsprite = \"a\"\ngolden = \"a\"\n"
         "hands_width = 0.1\nsound = \"hit\"\n",
         "key 'colors': is missing; expected a table"},
        {"no rackets", "[colors]\n", "key 'rackets': is missing; expected an array of tables"},
        {"an empty catalogue", "rackets = []\n[colors]\n",
         "key 'rackets': expected at least one racket"},
        {"rackets as a plain table", "[rackets]\nid = 0\n[colors]\n",
         "key 'rackets': expected an array of tables"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = write(c.text);
        Tuning tuning;
        tuning.rackets.push_back({});
        std::string error;
        EXPECT_FALSE(read_tuning(path, tuning, error));
        EXPECT_EQ(error, path + ": " + c.message);
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
        EXPECT_EQ(tuning.rackets.size(), 1u) << "a failed read leaves the tuning alone";
    }
}

TEST_F(Tuning_file, SyntaxErrorsNameTheLine) {
    const std::string path = write("[colors]\ngold_dot = \"#ffc300\"\nempty_dot = = 3\n");
    Tuning tuning;
    std::string error;
    EXPECT_FALSE(read_tuning(path, tuning, error));
    EXPECT_EQ(error.rfind(path + ":3: ", 0), 0u) << error;
}

TEST_F(Tuning_file, AnUnreadableFileIsAnError) {
    Tuning tuning;
    std::string error;
    EXPECT_FALSE(read_tuning(folder.at("missing.toml"), tuning, error));
    EXPECT_NE(error.find("missing.toml"), std::string::npos) << error;
}

/// The shipped assets: the real sprite list and sounds.
class Shipped_tuning : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        harness = new test::Harness();
        make_sounds(harness->engine.audio());
        std::string error;
        ASSERT_TRUE(harness->engine.renderer().atlas().load(
            platform::assets_dir() + "/sprites.toml", error))
            << error;
    }
    static void TearDownTestSuite() {
        delete harness;
        harness = nullptr;
    }
    static test::Harness* harness;
};

test::Harness* Shipped_tuning::harness = nullptr;

TEST_F(Shipped_tuning, HoldsEightRacketsWithTheirOwnPicturesAndSounds) {
    std::string error;
    ASSERT_TRUE(
        load_game_tuning(harness->engine.renderer().atlas(), harness->engine.audio(), error))
        << error;
    const auto& rackets = racket_catalogue();
    ASSERT_EQ(rackets.size(), 8u);
    std::set<const void*> pictures;
    std::set<const void*> sounds;
    for (std::size_t i = 0; i < rackets.size(); ++i) {
        SCOPED_TRACE(i);
        const Racket_item& r = rackets[i];
        EXPECT_EQ(r.id, static_cast<int>(i));
        ASSERT_NE(r.sprite, nullptr);
        ASSERT_NE(r.golden, nullptr);
        ASSERT_NE(r.audio, nullptr);
        EXPECT_GT(r.hands_width, 0.0f);
        pictures.insert(r.sprite);
        pictures.insert(r.golden);
        sounds.insert(r.audio);
        EXPECT_TRUE(r.audio->loaded());
        EXPECT_GT(r.audio->length(), 0.02);
        EXPECT_LT(r.audio->length(), 0.6) << "a hit is short";
    }
    EXPECT_EQ(pictures.size(), 16u) << "every racket has two pictures of its own";
    EXPECT_EQ(sounds.size(), 8u) << "and its own hit sound";
    EXPECT_GT(game_tuning().gold_dot.w, 0.0f);
}

TEST_F(Shipped_tuning, UnknownPictureOrSoundNamesAreReportedWithTheirKey) {
    struct Case {
        const char* field;
        void (*spoil)(Tuning::Racket&);
        const char* expected;
    };
    const Case cases[] = {
        {"sprite", [](Tuning::Racket& r) { r.sprite = "nope"; },
         "f: key 'rackets[1].sprite': expected the name of a sprite; there is no 'nope' in the "
         "sprite list"},
        {"golden", [](Tuning::Racket& r) { r.golden = "nope"; },
         "f: key 'rackets[1].golden': expected the name of a sprite; there is no 'nope' in the "
         "sprite list"},
        {"sound", [](Tuning::Racket& r) { r.sound = "nope"; },
         "f: key 'rackets[1].sound': expected the name of a sound; there is no 'nope'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Tuning tuning;
        tuning.rackets = {{0, "racket_0", "racket_0_gold", 0.1f, "racket_twang"},
                          {1, "racket_1", "racket_1_gold", 0.1f, "racket_pock"}};
        c.spoil(tuning.rackets[1]);
        std::deque<Racket_item> rackets(1);
        std::string error;
        EXPECT_FALSE(make_rackets(tuning, harness->engine.renderer().atlas(),
                                  harness->engine.audio(), "f", rackets, error));
        EXPECT_EQ(error, c.expected);
        EXPECT_EQ(rackets.size(), 1u) << "nothing half-made is handed out";
    }
}

/// Runs the game with its assets taken from folder; returns the exit code and output.
int run_game(const std::string& assets, std::string& output) {
    const std::string command = "SPOOKBALL_ASSETS='" + assets + "' " + SPOOKBALL_BINARY +
                                " --headless --frames 1 --data-dir '" + assets + "/dd' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Tuning_start_up, ABrokenTuningFileStopsTheGameWithOneLineAndCode2) {
    test::Temp_folder folder;
    fs::copy(platform::assets_dir(), folder.path(), fs::copy_options::recursive);
    const std::string tuning = folder.at("tuning.toml");
    std::string text;
    {
        std::ifstream in(tuning);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string good = "hands_width = 0.14\nsound = \"racket_clack\"";
    const std::size_t at = text.find(good);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, good.size(), "hands_width = \"wide\"\nsound = \"racket_clack\"");
    std::ofstream(tuning) << text;

    std::string output;
    EXPECT_EQ(run_game(folder.path(), output), 2);
    EXPECT_EQ(output,
              "spookball: " + tuning + ": key 'rackets[2].hands_width': expected a number\n");
}

}  // namespace
