#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/file_test_support.h"
#include "platform/pref_store.h"

namespace {

using platform::Pref_store;
using Records = platform::Record_file::Records;

const Records older = {{"alpha", 1}, {"beta", 2}, {"delta", 4}, {"gamma", 3}};
const Records newer = {{"alpha", 10}, {"beta", 20}, {"delta", 40}, {"epsilon", 50}, {"gamma", 30}};

void save_records(const std::string& folder, const Records& records) {
    Pref_store store(folder);
    store.delete_all();
    for (const auto& [key, value] : records)
        store.set_int(key, static_cast<std::int32_t>(value));
    ASSERT_TRUE(store.save());
}

// Two saves: records.txt holds `newer`, records.txt.bak holds `older`.
class Prefs_recovery : public ::testing::Test {
protected:
    void SetUp() override {
        save_records(folder.path(), older);
        save_records(folder.path(), newer);
        file_bytes = test::read_file(folder.at("records.txt"));
        backup_bytes = test::read_file(folder.at("records.txt.bak"));
        ASSERT_FALSE(file_bytes.empty());
        ASSERT_FALSE(backup_bytes.empty());
    }

    // Loads a store and returns what it wrote to stderr.
    std::string load(Records& records) {
        testing::internal::CaptureStderr();
        Pref_store store(folder.path());
        records = store.records();
        return testing::internal::GetCapturedStderr();
    }

    test::Temp_folder folder;
    std::string file_bytes;
    std::string backup_bytes;
};

// The first `length` bytes of text, cut just after the first occurrence of `at`.
std::string cut_after(const std::string& text, const std::string& at) {
    return text.substr(0, text.find(at) + at.size());
}

struct Damage_case {
    const char* name;
    std::function<std::string(const std::string&)> damage;  // nullptr: the file is missing
    Records without_backup;  // what a load keeps when there is no backup to fall back on
};

std::string random_bytes(const std::string& original) {
    std::mt19937 generator(7);
    std::string bytes(original.size(), '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator());
    return bytes;
}

const std::vector<Damage_case> damage_cases = {
    {"cut_inside_a_key",
     [](const std::string& b) { return cut_after(b, "\ndel"); },
     {{"alpha", 10}, {"beta", 20}}},
    // A cut inside a number must not keep the shorter number.
    {"cut_inside_a_value",
     [](const std::string& b) { return cut_after(b, "\nbeta 2"); },
     {{"alpha", 10}}},
    {"end_line_missing", [](const std::string& b) { return cut_after(b, "gamma 30\n"); }, newer},
    {"empty", [](const std::string&) { return std::string(); }, {}},
    {"zeroed", [](const std::string& b) { return std::string(b.size(), '\0'); }, {}},
    {"random_bytes", random_bytes, {}},
    // A changed digit still parses; only the checksum tells. Without a backup the lines
    // are all there is.
    {"garbled_digit",
     [](const std::string& b) {
         std::string bytes = b;
         bytes[bytes.find("gamma 30") + 6] = '8';
         return bytes;
     },
     {{"alpha", 10}, {"beta", 20}, {"delta", 40}, {"epsilon", 50}, {"gamma", 80}}},
    {"missing", nullptr, {}},
};

TEST_F(Prefs_recovery, DamagedOrMissingFileFallsBackToBackupElseItsValidPart) {
    for (const Damage_case& c : damage_cases) {
        for (const bool with_backup : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (with_backup ? " with backup" : " without backup"));
            save_records(folder.path(), older);
            save_records(folder.path(), newer);
            std::filesystem::remove(folder.at("records.txt.damaged-1"));
            if (!with_backup) std::filesystem::remove(folder.at("records.txt.bak"));
            const std::string damaged = c.damage ? c.damage(file_bytes) : std::string();
            if (c.damage) {
                test::write_file(folder.at("records.txt"), damaged);
            } else {
                std::filesystem::remove(folder.at("records.txt"));
            }

            Records records;
            const std::string err = load(records);
            EXPECT_EQ(records, with_backup ? older : c.without_backup);

            // Reported in one line naming the file, unless there was nothing to lose.
            const bool nothing_there = !c.damage && !with_backup;
            EXPECT_EQ(test::lines_of(err).size(), nothing_there ? 0u : 1u) << err;
            if (!nothing_there) {
                EXPECT_NE(err.find("records.txt"), std::string::npos) << err;
            }

            // The damaged file is moved aside untouched.
            EXPECT_EQ(test::file_exists(folder.at("records.txt.damaged-1")), c.damage != nullptr);
            if (c.damage) {
                EXPECT_EQ(test::read_file(folder.at("records.txt.damaged-1")), damaged);
            }

            // What was recovered is written back at once: the next load is quiet and a
            // save with nothing changed writes nothing.
            testing::internal::CaptureStderr();
            Pref_store again(folder.path());
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
            EXPECT_EQ(again.records(), records);
            EXPECT_TRUE(again.save());
            EXPECT_EQ(again.files_written(), 0);
        }
    }
}

TEST_F(Prefs_recovery, ADamagedFileNeverReplacesAnEarlierOne) {
    test::write_file(folder.at("records.txt"), "first damage");
    Records records;
    load(records);
    save_records(folder.path(), newer);
    test::write_file(folder.at("records.txt"), "second damage");
    load(records);
    EXPECT_EQ(test::read_file(folder.at("records.txt.damaged-1")), "first damage");
    EXPECT_EQ(test::read_file(folder.at("records.txt.damaged-2")), "second damage");
}

TEST_F(Prefs_recovery, BothFilesDamagedKeepsTheLargerValidPart) {
    test::write_file(folder.at("records.txt"), cut_after(file_bytes, "\ndel"));
    test::write_file(folder.at("records.txt.bak"), std::string(backup_bytes.size(), '\0'));
    Records records;
    const std::string err = load(records);
    EXPECT_EQ(records, (Records{{"alpha", 10}, {"beta", 20}}));
    EXPECT_EQ(test::lines_of(err).size(), 1u) << err;
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"records.txt", "records.txt.bak.damaged-1",
                                                        "records.txt.damaged-1"}));
    Records reloaded;
    EXPECT_EQ(load(reloaded), "");
    EXPECT_EQ(reloaded, records);
}

TEST_F(Prefs_recovery, ADamagedBackupBesideAGoodFileIsIgnored) {
    test::write_file(folder.at("records.txt.bak"), "junk");
    Records records;
    EXPECT_EQ(load(records), "");
    EXPECT_EQ(records, newer);
}

TEST_F(Prefs_recovery, TemporaryFilesLeftByACrashAreRemoved) {
    test::write_file(folder.at("records.txt.tmp"), "half a sa");
    test::write_file(folder.at("records.txt.bak.tmp"), "half a ba");
    Records records;
    EXPECT_EQ(load(records), "");
    EXPECT_EQ(records, newer);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"records.txt", "records.txt.bak"}));

    // Also at a save, for a crash of another run after this one loaded.
    Pref_store store(folder.path());
    test::write_file(folder.at("records.txt.tmp"), "half a sa");
    store.set_int("alpha", 11);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"records.txt", "records.txt.bak"}));
}

// A disk that refuses writes: the last good save must survive and one line must say why.
struct Refusal_case {
    const char* name;
    bool unprivileged;                               // run as a user the folder's mode applies to
    std::function<void(const std::string&)> before;  // in the test, before the child runs
    std::function<void()> in_child;                  // in the child, before it saves
    std::function<void()> lift_in_child;             // in the child: the disk accepts writes again
    const char* reason;
};

constexpr rlim_t tiny_file_limit = 16;

void limit_file_size(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

TEST_F(Prefs_recovery, ARefusedSaveKeepsTheLastGoodSaveAndIsReportedOnce) {
    const std::vector<Refusal_case> cases = {
        {"read_only_folder", true, [](const std::string& dir) { ::chmod(dir.c_str(), 0555); },
         nullptr, nullptr, "Permission denied"},
        // A file-size limit fails writes part-way, as a full disk does.
        {"full_disk", false, nullptr, [] { limit_file_size(tiny_file_limit); },
         [] { limit_file_size(RLIM_INFINITY); }, "File too large"},
    };
    for (const Refusal_case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before) c.before(folder.path());
        const std::string good = file_bytes;
        const std::string dir = folder.path();
        const test::Child_outcome outcome = test::run_in_child(
            [&]() -> int {
                Pref_store store(dir);
                if (store.get_int("alpha") != 10) return 1;
                if (c.in_child) c.in_child();
                store.set_int("alpha", 99);
                if (store.save()) return 2;
                store.set_int("beta", 98);
                if (store.save()) return 3;
                if (store.get_int("alpha") != 99) return 4;  // still held for a retry
                if (test::read_file(dir + "/records.txt") != good) return 5;
                if (!c.lift_in_child) return 0;
                c.lift_in_child();
                if (!store.save()) return 6;
                return 0;
            },
            c.unprivileged);
        ::chmod(folder.path().c_str(), 0700);
        ASSERT_EQ(outcome.exit_code, 0) << outcome.err;

        const std::vector<std::string> lines = test::lines_of(outcome.err);
        ASSERT_EQ(lines.size(), 1u) << outcome.err;
        EXPECT_NE(lines[0].find(folder.at("records.txt")), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
        EXPECT_EQ(folder.names(), (std::vector<std::string>{"records.txt", "records.txt.bak"}));

        Records records;
        load(records);
        if (c.lift_in_child) {
            EXPECT_EQ(records.at("alpha"), 99);
            EXPECT_EQ(records.at("beta"), 98);
            EXPECT_EQ(test::read_file(folder.at("records.txt.bak")), good);
        } else {
            EXPECT_EQ(records, newer);
            EXPECT_EQ(test::read_file(folder.at("records.txt.bak")), backup_bytes);
        }
        save_records(folder.path(), newer);
    }
}

}  // namespace
