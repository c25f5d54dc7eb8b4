/*
 * Feeds tuning files to read_tuning and checks the values that come out, or the exact error for a
 * bad file, then follows those values into a Match, the racket catalogue and the exit code of the
 * whole game. Most texts come from tuning_text, which puts hand-written colours and two rackets in
 * front of the [match] tables that match_tables cuts out of the shipped tuning.toml. The match
 * tests therefore depend on the shipped numbers and on [match] and its sub-tables closing that
 * file. Later tests use the shipped assets themselves, first through one shared harness and then
 * through a copied folder with one value spoiled.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "content/sounds.h"
#include "content/tuning.h"
#include "match/match.h"
#include "match/result_screen.h"
#include "platform/assets.h"
#include "platform/audio_system.h"
#include "platform/file_test_support.h"
#include "platform/sprite_atlas.h"
#include "support/game_run.h"
#include "support/harness.h"
#include "support/match_parts.h"

namespace {

namespace fs = std::filesystem;

/// The shipped [match] table and its sub-tables (the end of the shipped file), with the
/// first line starting with `key =` replaced by replacement when given.
std::string match_tables(const std::string& key = {}, const std::string& replacement = {}) {
    std::ifstream in(platform::assets_dir() + "/tuning.toml");
    // The extra parentheses around the first argument keep this from being parsed as the
    // declaration of a function named text.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The newlines on both sides demand a line that is exactly [match]. If there is none the
    // result is empty, as it is for an unknown key.
    const std::size_t start = text.find("\n[match]\n");
    if (start == std::string::npos) return {};
    // Skips the newline that was matched, so the text begins with the header itself.
    text = text.substr(start + 1);
    if (!key.empty()) {
        // The newline in front and the " =" behind pin down the whole key: "start" does not hit
        // "start_lazy". A key that several difficulties share is changed in the first of them
        // alone, which is why the expected errors name difficulties[0].
        const std::size_t at = text.find("\n" + key + " =");
        if (at == std::string::npos) return {};
        // The search starts one further on because at is itself a newline. With at = 10 and end =
        // 30, the 19 characters from 11 to 29 are replaced and both newlines stay. For a last line
        // without a newline, end is npos and replace runs to the end of the text.
        const std::size_t end = text.find('\n', at + 1);
        text.replace(at + 1, end - at - 1, replacement);
    }
    return text;
}

/// A complete tuning file with one line replaceable, for the error cases.
std::string tuning_text(const std::string& racket_1_id = "id = 1",
                        const std::string& racket_1_hands = "hands_width = 0.12",
                        const std::string& colours =
                            "gold_dot = \"#ffc300\"\nempty_dot = \"#00000059\"\n"
                            "racket_locked_color = \"#1d1b2e\"\n",
                        const std::string& match = match_tables()) {
    // Order matters, because a TOML key belongs to the nearest header above it. The racket lines
    // passed in land in the second [[rackets]] entry, so errors about them read rackets[1], and
    // match comes last because it brings its own headers.
    return "[colors]\n" + colours +
           "[[rackets]]\nid = 0\nsprite = \"a\"\ngolden = \"a_gold\"\nhands_width = 0.1\n"
           "sound = \"hit\"\n"
           "[[rackets]]\n" +
           racket_1_id + "\nsprite = \"b\"\ngolden = \"b_gold\"\n" + racket_1_hands +
           "\nsound = \"hit\"\n" + match;
}

class Tuning_file : public ::testing::Test {
protected:
    // Each call overwrites the same file, so a test can write case after case and always expect
    // the same path in the error.
    std::string write(const std::string& text) {
        const std::string path = folder.at("tuning.toml");
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is returned.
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
    // Each pair of hex digits is a byte divided by 255: c3 is 195, giving about 0.765, and the
    // alpha 59 further down is 89, giving about 0.349.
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
    // Leaves gold_dot out so that a case can put its own bad line in front; a second gold_dot in
    // the table would be a TOML syntax error instead.
    const std::string colours_without_gold =
        "empty_dot = \"#000000\"\nracket_locked_color = \"#1d1b2e\"\n";
    // The four texts not built by tuning_text lack more than their label says, so they also fix
    // the order of the checks: a problem with the racket list is reported ahead of missing colour
    // keys, and a missing colours table ahead of a missing match table. The id 4294967296 is 2 to
    // the power of 32, which cut down to 32 bits would become 0 and look like a duplicate of the
    // first racket; the range message has to come instead.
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
        // One blank racket serves as a marker: if the reader put rackets in before failing, the
        // size would no longer be 1.
        tuning.rackets.push_back({});
        std::string error;
        EXPECT_FALSE(read_tuning(path, tuning, error));
        // The whole text is compared, so the file name, the key path and the wording are all fixed
        // here.
        EXPECT_EQ(error, path + ": " + c.message);
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
        EXPECT_EQ(tuning.rackets.size(), 1u) << "a failed read leaves the tuning alone";
    }
}

TEST_F(Tuning_file, ReadsTheMatchTableAndTheThreeDifficulties) {
    Tuning tuning;
    std::string error;
    ASSERT_TRUE(read_tuning(write(tuning_text()), tuning, error)) << error;
    const Match_tuning& m = tuning.match;
    // These are the shipped numbers, so changing one of them in tuning.toml means changing it here
    // too.
    EXPECT_FLOAT_EQ(m.field_width, 10.6f);
    EXPECT_EQ(m.spawner_time, 45);
    EXPECT_FLOAT_EQ(m.knife_reach_angle, 110.0f);
    ASSERT_EQ(m.ball_colors.size(), 4u);
    EXPECT_NEAR(m.ball_colors[3].x, 0xef / 255.0f, 1e-6f);
    EXPECT_NEAR(m.ball_colors[3].y, 0x23 / 255.0f, 1e-6f);
    // The lengths 4 and 5 equal the minimums that the error texts of the next test ask for.
    EXPECT_EQ(m.appear_keyframes.size(), 4u);
    EXPECT_EQ(m.pause_countdown_keyframes.size(), 5u);
    // The difficulties are stored in the order easy, normal, hard, as indices 0 to 2.
    EXPECT_EQ(m.difficulties[0].balls_change_rounds, (std::vector<int>{4, 8}));
    EXPECT_EQ(m.difficulties[1].max_nasty, 2);
    EXPECT_EQ(m.difficulties[2].start_lazy, 3);
    EXPECT_FLOAT_EQ(m.difficulties[2].nasty_prob_end, 0.5f);
    EXPECT_FLOAT_EQ(m.difficulties[0].blue_lazy_start, 0.3f);
}

TEST_F(Tuning_file, AMatchValueThatIsMissingOrWrongIsReportedWithItsKey) {
    struct Case {
        const char* key;
        const char* replacement;
        std::string message;  // after "<file>: "
    };
    const std::string colours = "an array of 4 colour strings \"#rrggbb\" or \"#rrggbbaa\"";
    // Keys are given bare, and the expected message shows which table each was found in. A missing
    // key is made by turning its line into a comment. The keyframe cases fail for different
    // reasons: appear has three entries where four are needed, pause_countdown has its five but
    // one of them is 0, and start is a plain number, not an array.
    const Case cases[] = {
        {"spawner_time", "# gone", "key 'match.spawner_time': is missing; expected an integer"},
        {"spawner_time", "spawner_time = 4.5", "key 'match.spawner_time': expected an integer"},
        {"camera_lerp", "camera_lerp = \"fast\"", "key 'match.camera_lerp': expected a number"},
        {"ball_colors", "ball_colors = [\"#ffffff\", \"#ffd166\", \"#f8961e\"]",
         "key 'match.ball_colors': expected " + colours},
        {"ball_colors", "ball_colors = [\"#ffffff\", \"#ffd166\", \"#f8961e\", \"red\"]",
         "key 'match.ball_colors': expected " + colours},
        {"appear", "appear = [6, 6, 4]",
         "key 'match.keyframes.appear': expected an array of at least 4 positive integers"},
        {"pause_countdown", "pause_countdown = [8, 15, 0, 15, 6]",
         "key 'match.keyframes.pause_countdown': expected an array of at least 5 positive "
         "integers"},
        {"start", "start = 40",
         "key 'match.keyframes.start': expected an array of at least 1 positive integers"},
        {"balls_change_rounds", "balls_change_rounds = 4",
         "key 'match.difficulties[0].balls_change_rounds': expected an array of integers"},
        {"max_nasty", "max_nasty = \"1\"",
         "key 'match.difficulties[0].max_nasty': expected an integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replacement);
        const std::string match = match_tables(c.key, c.replacement);
        // Stops here when the key no longer exists in the shipped file. Going on would write a
        // file without any match table and produce the error for that, hiding the real cause.
        ASSERT_FALSE(match.empty()) << "the shipped file has the key " << c.key;
        const std::string path =
            write(tuning_text("id = 1", "hands_width = 0.12",
                              "gold_dot = \"#ffc300\"\nempty_dot = \"#00000059\"\n"
                              "racket_locked_color = \"#1d1b2e\"\n",
                              match));
        Tuning tuning;
        std::string error;
        EXPECT_FALSE(read_tuning(path, tuning, error));
        EXPECT_EQ(error, path + ": " + c.message);
    }
}

TEST_F(Tuning_file, TheMatchNeedsItsTableAndExactlyThreeDifficulties) {
    const std::string colours =
        "gold_dot = \"#ffc300\"\nempty_dot = \"#00000059\"\nracket_locked_color = \"#1d1b2e\"\n";
    std::string two = match_tables();
    // Cuts at the last difficulty header, which drops the third difficulty and whatever follows it
    // and leaves two complete ones.
    two = two.substr(0, two.rfind("[[match.difficulties]]"));
    struct Case {
        const char* what;
        std::string match;
        std::string message;
    };
    const Case cases[] = {
        {"no match table", "", "key 'match': is missing; expected a table"},
        {"two difficulties", two,
         "key 'match.difficulties': expected three difficulties (easy, normal, hard)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path =
            write(tuning_text("id = 1", "hands_width = 0.12", colours, c.match));
        Tuning tuning;
        std::string error;
        EXPECT_FALSE(read_tuning(path, tuning, error));
        EXPECT_EQ(error, path + ": " + c.message);
    }
}

TEST_F(Tuning_file, TheMatchWakesWithTheTableItWasHanded) {
    Tuning tuning;
    std::string error;
    ASSERT_TRUE(read_tuning(write(tuning_text()), tuning, error)) << error;
    // The values are changed after reading, so a match that took its numbers from the file again
    // would be caught: the shipped width is 10.6, not 8.
    tuning.match.field_width = 8.0f;
    tuning.match.field_height = 6.0f;
    tuning.match.freeze_frames = 5;
    tuning.match.difficulties[1].start_lazy = 11;
    test::Harness h;
    platform::Game_object& object = h.scene->create("match");
    // The object stays inactive while it is put together. Activating it wakes the components, and
    // by then the tuning, the links between match and result screen and the other parts must be in
    // place.
    object.set_active(false);
    Match& match = object.add<Match>();
    match.tuning = tuning.match;
    Result_screen& result = object.add<Result_screen>();
    result.match = &match;
    match.result_screen = &result;
    test::give_match_parts(*h.scene, match);
    object.set_active(true);
    // Half of each side, negated: a width of 8 gives -4 and a height of 6 gives -3.
    EXPECT_FLOAT_EQ(match.tuning.field().x, -4.0f) << "the field is centred on the origin";
    EXPECT_FLOAT_EQ(match.tuning.field().y, -3.0f);
    EXPECT_FLOAT_EQ(match.tuning.field().width, 8.0f);
    EXPECT_EQ(match.tuning.freeze_frames, 5);
    EXPECT_EQ(match.tuning.difficulties[1].start_lazy, 11);
    EXPECT_EQ(match.tuning.ball_colors, tuning.match.ball_colors);
    // The test sets no keyframe times itself; equal lists show that the table's keyframes reached
    // the animations of both components.
    EXPECT_EQ(match.appear_animation.keyframe_times, tuning.match.appear_keyframes);
    EXPECT_EQ(result.highscore_animation.keyframe_times, tuning.match.highscore_keyframes);
}

TEST_F(Tuning_file, SyntaxErrorsNameTheLine) {
    // The doubled equals sign stands on the third line, which is the number the error must carry.
    const std::string path = write("[colors]\ngold_dot = \"#ffc300\"\nempty_dot = = 3\n");
    Tuning tuning;
    std::string error;
    EXPECT_FALSE(read_tuning(path, tuning, error));
    // Searching backwards from position 0 can match nowhere but at the start, so this is a test
    // for a prefix. The rest of the message is left open.
    EXPECT_EQ(error.rfind(path + ":3: ", 0), 0u) << error;
}

TEST_F(Tuning_file, AnUnreadableFileIsAnError) {
    Tuning tuning;
    std::string error;
    // Nothing was written under this name, so opening it fails. The error has to mention the file,
    // but its wording is not fixed.
    EXPECT_FALSE(read_tuning(folder.at("missing.toml"), tuning, error));
    EXPECT_NE(error.find("missing.toml"), std::string::npos) << error;
}

/// The shipped assets: the real sprite list and sounds.
class Shipped_tuning : public ::testing::Test {
protected:
    // Runs once before the tests of this fixture, which share the harness, so a test must leave
    // the atlas and the sounds as it found them.
    static void SetUpTestSuite() {
        harness = new test::Harness();
        // The sounds have to exist before any racket is built, because rackets refer to them by
        // name.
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
    // Static because it is filled before any fixture object exists and outlives each of them.
    static test::Harness* harness;
};

test::Harness* Shipped_tuning::harness = nullptr;

TEST_F(Shipped_tuning, HoldsEightRacketsWithTheirOwnPicturesAndSounds) {
    std::string error;
    ASSERT_TRUE(
        load_game_tuning(harness->engine.renderer().atlas(), harness->engine.audio(), error))
        << error;
    // Read after load_game_tuning has succeeded, since that call is what fills the catalogue.
    const auto& rackets = racket_catalogue();
    ASSERT_EQ(rackets.size(), 8u);
    // Sets of addresses drop duplicates, so two rackets sharing a picture or a sound would leave
    // fewer than 16 or 8 entries at the end.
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
        // A plain function pointer is enough, because the lambdas below capture nothing. Each one
        // spoils a single name in the second racket.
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
        // These names must exist in the shipped sprite list and among the sounds; otherwise the
        // error would concern one of them and not the spoiled name.
        tuning.rackets = {{0, "racket_0", "racket_0_gold", 0.1f, "racket_twang"},
                          {1, "racket_1", "racket_1_gold", 0.1f, "racket_pock"}};
        c.spoil(tuning.rackets[1]);
        // Begins with one blank item. The first racket is valid and the fault is in the second, so
        // code that appended as it went would leave two.
        std::deque<Racket_item> rackets(1);
        std::string error;
        // The "f" is passed as the file name and comes back as the prefix of the error.
        EXPECT_FALSE(make_rackets(tuning, harness->engine.renderer().atlas(),
                                  harness->engine.audio(), "f", rackets, error));
        EXPECT_EQ(error, c.expected);
        EXPECT_EQ(rackets.size(), 1u) << "nothing half-made is handed out";
    }
}

/// Runs the game with its assets taken from folder; returns the exit code and output.
int run_game(const std::string& assets, std::string& output) {
    // The data folder lies inside the assets folder, so the caller's temporary folder holds
    // everything the run writes. The single quotes keep paths with spaces in one piece.
    const test::Game_run run =
        test::run_game("--headless --frames 1 --data-dir '" + assets + "/dd'",
                       "SPOOKBALL_ASSETS='" + assets + "'");
    output = run.output;
    return run.exit_code;
}

TEST(Tuning_start_up, ABrokenTuningFileStopsTheGameWithOneLineAndCode2) {
    test::Temp_folder folder;
    // Works on a full copy, so the shipped file stays untouched and the spoiled value is the one
    // difference from a working set of assets.
    fs::copy(platform::assets_dir(), folder.path(), fs::copy_options::recursive);
    const std::string tuning = folder.at("tuning.toml");
    std::string text;
    {
        // This stream is closed at the end of the block, before the same file is opened again for
        // writing.
        std::ifstream in(tuning);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The sound line is included to tie the match to one racket, since the same width could also
    // occur in another. Changing either value in the shipped file means changing it here.
    const std::string good = "hands_width = 0.14\nsound = \"racket_clack\"";
    const std::size_t at = text.find(good);
    // Without a match, replace would be given npos as its position and throw.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, good.size(), "hands_width = \"wide\"\nsound = \"racket_clack\"");
    std::ofstream(tuning) << text;

    std::string output;
    EXPECT_EQ(run_game(folder.path(), output), 2);
    // Comparing the complete output shows that this one line is everything the game printed. The
    // index 2 means the third racket in the file.
    EXPECT_EQ(output,
              "spookball: " + tuning + ": key 'rackets[2].hands_width': expected a number\n");
}

}  // namespace
