// The game's sounds from the cache are the sounds it renders, sample for sample, and a
// damaged cache file only costs a render.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/sounds.h"
#include "platform/file_test_support.h"
#include "support/harness.h"

namespace {

// Every comparison below runs over this list, so a new sound goes unchecked until its name is
// added here.
const char* const clip_names[] = {
    "ball_thump",    "racket_twang",   "racket_pock",  "racket_clack", "racket_boing",
    "racket_thwack", "racket_zing",    "racket_plonk", "racket_whip",  "reward_arpeggio",
    "button_press",  "button_release", "pling1",       "pling2",       "clock_tick",
    "bar_fill_loop", "chest_open",     "good",         "gold_bling",   "appear",
    "disappear",     "game_over",      "music",        "wall_hit_0",   "wall_hit_1",
    "wall_hit_2",    "wall_hit_3",     "footstep_0",   "footstep_1",   "player_punch",
    "player_scream", "ghost_punch",    "ghost_scream", "ghost_pop"};

/// The sounds made through the cache in folder; whether they came from it; each clip's
/// samples, and the samples of the same clip rendered again one by one on this thread.
struct Made {
    bool from_cache = false;
    // Keyed by clip name. A clip that fails to load gets no entry, and the tests' at() then throws
    // instead of comparing nothing.
    std::map<std::string, std::vector<float>> samples, fresh;
};

// Starts a new engine on each call, so the folder is all that one call can pass on to the next.
// Calling it twice on one folder therefore acts out a first and a second start of the game.
Made make(const std::string& folder) {
    Made made;
    test::Harness h;
    auto batch = begin_sounds(h.engine.audio(), platform::Asset_cache(folder));
    made.from_cache = batch->from_cache();
    // The clips are looked up only after finish(), which completes the batch into the library.
    batch->finish(h.engine.audio());
    for (const char* name : clip_names) {
        platform::Audio_clip* clip = h.engine.audio().find_clip(name);
        if (!clip || !clip->loaded()) {
            ADD_FAILURE() << name << " is not loaded";
            continue;
        }
        // The samples are copied out before unload_data(), since the reload below replaces the
        // clip's data.
        made.samples[name] = clip->samples();
        clip->unload_data();
        clip->load_data();  // the clip's own generator: a plain render
        made.fresh[name] = clip->samples();
    }
    return made;
}

// Returns the first file whose name starts with "sounds-", as rfind with position 0 can match only
// at the start, or an empty string if there is none.
std::string sounds_file(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("sounds-", 0) == 0) return entry.path().string();
    return {};
}

TEST(Sound_cache, TheGamesSoundsFromTheCacheAreTheOnesRenderedAfresh) {
    test::Temp_folder folder;
    const Made cold = make(folder.path());
    EXPECT_FALSE(cold.from_cache);
    ASSERT_FALSE(sounds_file(folder.path()).empty()) << "the first start stores its sounds";
    const Made warm = make(folder.path());
    EXPECT_TRUE(warm.from_cache);
    for (const char* name : clip_names) {
        EXPECT_EQ(cold.samples.at(name), cold.fresh.at(name)) << name << ", rendered at start";
        EXPECT_EQ(warm.samples.at(name), warm.fresh.at(name)) << name << ", from the cache";
    }
}

TEST(Sound_cache, ADamagedFileIsRenderedAgainAndReplaced) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    // The three cases cover a wrong length, a right length with wrong content, and no content at
    // all. Flipping one bit leaves the size unchanged, so only a check of the content can notice
    // it.
    const Case cases[] = {
        {"cut short", [](std::string& f) { f.resize(f.size() / 2); }},
        {"a sample changed", [](std::string& f) { f[f.size() - 1000] ^= 0x40; }},
        {"emptied", [](std::string& f) { f.clear(); }},
    };
    test::Temp_folder folder;
    make(folder.path());
    const std::string file = sounds_file(folder.path());
    ASSERT_FALSE(file.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round starts from a whole file: the damaged run of the round before stored its
        // render under the same name, which the closing check of that round confirmed.
        std::string bytes = test::read_file(file);
        c.damage(bytes);
        test::write_file(file, bytes);
        // This call must both notice the damage and write a good file, as the make() at the end of
        // the round expects to load from it.
        const Made damaged = make(folder.path());
        EXPECT_FALSE(damaged.from_cache);
        for (const char* name : clip_names)
            EXPECT_EQ(damaged.samples.at(name), damaged.fresh.at(name)) << name;
        EXPECT_TRUE(make(folder.path()).from_cache) << "written whole again";
    }
}

}  // namespace
