#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/file_test_support.h"
#include "platform/pref_store.h"

namespace {

using platform::Pref_store;
using Records = platform::Record_file::Records;

const Records older = {{"alpha", 1}, {"beta", 2}};
const Records newer = {{"alpha", 10}, {"beta", 20}, {"gamma", 30}};

void save_records(const std::string& folder, const Records& records) {
    Pref_store store(folder);
    store.delete_all();
    for (const auto& [key, value] : records)
        store.set_int(key, static_cast<std::int32_t>(value));
    ASSERT_TRUE(store.save());
}

enum class Which { file, backup, both };

// A file the game may meet but cannot read. Each case sets it up in the folder (before) and,
// where the condition lives in the process, in the child before it loads (in_child); lift
// ends the condition in the child before it saves, as a transient error would end.
struct Unreadable_case {
    const char* name;
    Which which;
    bool unprivileged;  // the child runs as another user than the files' owner
    std::function<void(const std::string& path)> before;
    std::function<void()> in_child;
    std::function<void()> lift;
    Records loaded;      // what the child plays with
    const char* reason;  // in the one line on stderr
};

// Another user's file, mode 600. As root the child becomes "nobody", for whom the folder is
// writable and the file is not readable; without root a mode-000 file of our own does it.
void make_private(const std::string& path) {
    ::chmod(path.c_str(), ::geteuid() == 0 ? 0600 : 0000);
}

void replace_with_fifo(const std::string& path) {
    ::unlink(path.c_str());
    ::mkfifo(path.c_str(), 0644);
}

void replace_with_folder(const std::string& path) {
    ::unlink(path.c_str());
    ::mkdir(path.c_str(), 0755);
}

rlim_t saved_file_limit = 0;

// No file can be opened any more: the lowest free descriptor is the limit.
void exhaust_descriptors() {
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    saved_file_limit = limit.rlim_cur;
    const int lowest_free = ::dup(0);
    ::close(lowest_free);
    limit.rlim_cur = static_cast<rlim_t>(lowest_free);
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

void restore_descriptors() {
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = saved_file_limit;
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

const std::vector<Unreadable_case> unreadable_cases = {
    // The newer file would be written over with the older backup's records.
    {"another_users_file", Which::file, true, make_private, nullptr, nullptr, older,
     "Permission denied"},
    {"another_users_backup", Which::backup, true, make_private, nullptr, nullptr, newer,
     "Permission denied"},
    // The player's records would become a fresh install's at the first save.
    {"another_users_files",
     Which::both,
     true,
     make_private,
     nullptr,
     nullptr,
     {},
     "Permission denied"},
    {"too_many_open_files",
     Which::both,
     false,
     nullptr,
     exhaust_descriptors,
     restore_descriptors,
     {},
     "Too many open files"},
    // Opening a FIFO for reading would wait for a writer forever.
    {"fifo", Which::file, false, replace_with_fifo, nullptr, nullptr, older, "not a regular file"},
    {"folder_as_backup", Which::backup, false, replace_with_folder, nullptr, nullptr, newer,
     "a folder"},
};

TEST(Prefs_unreadable, AFileThatCannotBeReadIsNeverReplacedAndSavesRefuseOnce) {
    for (const Unreadable_case& c : unreadable_cases) {
        SCOPED_TRACE(c.name);
        test::Temp_folder folder;
        save_records(folder.path(), older);
        save_records(folder.path(), newer);
        const std::string file = folder.at("records.txt");
        const std::string backup = folder.at("records.txt.bak");
        const std::string file_bytes = test::read_file(file);
        const std::string backup_bytes = test::read_file(backup);
        std::vector<std::string> targets;
        if (c.which != Which::backup) targets.push_back(file);
        if (c.which != Which::file) targets.push_back(backup);
        if (c.unprivileged) ::chmod(folder.path().c_str(), 0777);
        for (const std::string& target : targets)
            if (c.before) c.before(target);
        const std::vector<std::string> names = folder.names();

        const std::string dir = folder.path();
        const test::Child_outcome outcome = test::run_in_child(
            [&]() -> int {
                ::alarm(20);  // a load that blocks fails the case instead of hanging the test
                if (c.in_child) c.in_child();
                Pref_store store(dir);
                if (c.lift) c.lift();
                if (store.records() != c.loaded) return 1;
                store.set_int("alpha", 99);
                if (store.save()) return 2;
                store.set_int("delta", 4);
                if (store.save()) return 3;
                if (store.get_int("alpha") != 99) return 4;  // play goes on in memory
                return 0;
            },
            c.unprivileged);
        EXPECT_EQ(outcome.exit_code, 0) << outcome.err;

        // Said once: which file, why, and that nothing is saved.
        const std::vector<std::string> lines = test::lines_of(outcome.err);
        EXPECT_EQ(lines.size(), 1u) << outcome.err;
        if (!lines.empty()) {
            EXPECT_NE(lines[0].find(targets.front()), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find("not saving"), std::string::npos) << lines[0];
        }

        // Nothing written, moved or removed.
        EXPECT_EQ(folder.names(), names);
        const auto is_file = [](const std::string& path) {
            struct stat info {};
            return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
        };
        if (is_file(file)) {
            EXPECT_EQ(test::read_file(file), file_bytes);
        }
        if (is_file(backup)) {
            EXPECT_EQ(test::read_file(backup), backup_bytes);
        }
    }
}

}  // namespace
