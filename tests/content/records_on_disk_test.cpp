#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace
