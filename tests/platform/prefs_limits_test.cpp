/*
 * Pushes a preference store past its size limits using real files in a temporary folder: a records
 * file too long to load, repeated damage, and more records than one file may hold. Stores are
 * rebuilt from the same folder, so each load shows what the previous save left, while captured
 * stderr and the folder listing show what was reported and kept.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_test_support.h"
#include "platform/pref_store.h"

namespace {

using platform::Pref_store;

constexpr std::size_t limit_bytes = 4u << 20;  // the most a records file may hold

// A records file of valid lines past the size limit, cut off before its end line: what
// a runaway writer or a damaged disk could leave.
std::string oversized_records() {
    // Stops at 5 MiB, a quarter over the limit, after some 280000 lines. No end line is added.
    std::string text = "#spookball-records 1\n";
    char line[64];
    for (int i = 0; text.size() < limit_bytes + limit_bytes / 4; ++i) {
        std::snprintf(line, sizeof line, "key_%07d %d\n", i, i);
        text += line;
    }
    return text;
}

// Loads as the game starts, adds what a run adds and saves; returns what stderr got.
std::string start_and_save(const std::string& folder, int run,
                           platform::Record_file::Records* loaded = nullptr) {
    testing::internal::CaptureStderr();
    Pref_store store(folder);
    if (loaded) *loaded = store.records();
    store.set_int("runs", run);
    // EXPECT rather than ASSERT, since a fatal assertion cannot return from a function that yields
    // a string.
    EXPECT_TRUE(store.save()) << "run " << run;
    return testing::internal::GetCapturedStderr();
}

TEST(Prefs_limits, AnOversizedDamagedFileIsRecoveredOnceIntoAFileThatLoads) {
    test::Temp_folder folder;
    test::write_file(folder.at("records.txt"), oversized_records());

    platform::Record_file::Records first;
    EXPECT_EQ(test::lines_of(start_and_save(folder.path(), 1, &first)).size(), 1u);
    EXPECT_TRUE(first.count("key_0000000"));  // the head of the file is kept
    for (int run = 2; run <= 4; ++run) {
        SCOPED_TRACE(run);
        platform::Record_file::Records loaded;
        EXPECT_EQ(start_and_save(folder.path(), run, &loaded), "");
        // A load sees the value saved by the run before it, so run 2 expects 1.
        first["runs"] = run - 1;
        EXPECT_TRUE(loaded == first) << loaded.size() << " records, " << first.size() << " kept";
    }
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"records.txt", "records.txt.bak",
                                                        "records.txt.damaged-1"}));
    EXPECT_LE(std::filesystem::file_size(folder.at("records.txt")), limit_bytes);
}

TEST(Prefs_limits, OnlyTheNewestDamagedCopiesAreKept) {
    test::Temp_folder folder;
    for (int damage = 1; damage <= 6; ++damage) {
        test::write_file(folder.at("records.txt"), "damage " + std::to_string(damage));
        start_and_save(folder.path(), damage);
    }
    // Numbering continues past removed copies: six damages leave 4, 5 and 6, not 1 to 3.
    EXPECT_EQ(folder.names(),
              (std::vector<std::string>{"records.txt", "records.txt.bak", "records.txt.damaged-4",
                                        "records.txt.damaged-5", "records.txt.damaged-6"}));
    for (int damage = 4; damage <= 6; ++damage)
        EXPECT_EQ(test::read_file(folder.at("records.txt.damaged-" + std::to_string(damage))),
                  "damage " + std::to_string(damage));
}

TEST(Prefs_limits, RecordsTooLargeForAFileAreNotSaved) {
    test::Temp_folder folder;
    Pref_store store(folder.path());
    store.set_int("kept", 1);
    ASSERT_TRUE(store.save());
    const std::string good = test::read_file(store.path());

    const std::string padding(56, 'k');
    // The suffix makes each key distinct and at most 61 characters long. A five-digit entry takes
    // 68 bytes as a line (61 + space + 5 + newline), so the 70000 entries need about 4.7 million
    // bytes against a limit of 4194304.
    for (int i = 0; i < 70000; ++i)
        store.set_int(padding + std::to_string(i), i);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.save());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(test::lines_of(err).size(), 1u) << err;
    EXPECT_NE(err.find("cannot save " + store.path()), std::string::npos) << err;
    EXPECT_TRUE(test::read_file(store.path()) == good) << "the last good save was replaced";
}

}  // namespace
