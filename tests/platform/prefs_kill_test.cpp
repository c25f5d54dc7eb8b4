#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/file_test_support.h"
#include "platform/pref_store.h"

namespace {

using platform::Pref_store;
using Records = platform::Record_file::Records;

// Generation g is a complete set of records: its number and a g-dependent count of keys
// with g-dependent values, so a torn save, a mix of two saves or a lost key all show.
Records generation_records(std::int32_t g) {
    Records records{{"generation", g}};
    const int keys = 3 + g % 17;
    for (int i = 0; i < keys; ++i)
        records.emplace("key_" + std::to_string(i), g * 7919 + i * 104729);
    return records;
}

void store_generation(Pref_store& store, std::int32_t g) {
    store.delete_all();
    for (const auto& [key, value] : generation_records(g))
        store.set_int(key, static_cast<std::int32_t>(value));
}

// The child: load, then save generation after generation until killed. Before each save it
// tells the parent which generation it is about to write.
[[noreturn]] void save_forever(const std::string& folder, int report_fd) {
    Pref_store store(folder);
    std::int32_t g = store.get_int("generation", 0);
    for (;;) {
        ++g;
        if (::write(report_fd, &g, sizeof g) != sizeof g) ::_exit(3);
        store_generation(store, g);
        if (!store.save()) ::_exit(4);
    }
}

// The last generation the child announced, or -1 if none.
std::int32_t last_announced(int fd) {
    std::int32_t last = -1;
    std::int32_t g = 0;
    while (::read(fd, &g, sizeof g) == sizeof g)
        last = g;
    return last;
}

TEST(Prefs_kill, AKilledSaveLeavesExactlyOneCompleteGeneration) {
    test::Temp_folder folder;
    const std::set<std::string> allowed_during_save = {"records.txt", "records.txt.bak",
                                                       "records.txt.tmp", "records.txt.bak.tmp"};

    // Kill moments spread over a few saves' time, measured on this machine and build.
    std::chrono::microseconds save_time{};
    {
        test::Temp_folder scratch;
        Pref_store store(scratch.path());
        const auto begin = std::chrono::steady_clock::now();
        for (int g = 1; g <= 20; ++g) {
            store_generation(store, g);
            store.save();
        }
        save_time = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now() - begin) /
                    20;
    }
    const auto longest_wait =
        std::clamp(save_time * 3 + std::chrono::microseconds(300), std::chrono::microseconds(500),
                   std::chrono::microseconds(20000));
    std::mt19937 generator(20240611);
    std::uniform_int_distribution<long> wait_us(0, longest_wait.count());

    constexpr int kills = 400;
    std::int32_t held = 0;  // the generation on disk after the last kill
    int kept_new = 0;
    int kept_old = 0;
    const auto test_begin = std::chrono::steady_clock::now();
    for (int kill = 0; kill < kills; ++kill) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            save_forever(folder.path(), fds[1]);
        }
        ::close(fds[1]);
        ::usleep(static_cast<useconds_t>(wait_us(generator)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;
        ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
        const std::int32_t announced = last_announced(fds[0]);
        ::close(fds[0]);

        for (const std::string& name : folder.names())
            ASSERT_TRUE(allowed_during_save.count(name)) << "kill " << kill << ": " << name;

        testing::internal::CaptureStderr();
        Pref_store store(folder.path());
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_EQ(err, "") << "kill " << kill;

        const std::int32_t g = store.get_int("generation", 0);
        // The save under way when the child died, or the one before it; never older.
        if (announced < 0) {
            ASSERT_EQ(g, held) << "kill " << kill;
        } else {
            ASSERT_TRUE(g == announced || g == announced - 1)
                << "kill " << kill << ": holds " << g << ", last save begun " << announced;
            (g == announced ? kept_new : kept_old) += 1;
        }
        if (g == 0) {
            ASSERT_TRUE(store.records().empty()) << "kill " << kill;
        } else {
            ASSERT_EQ(store.records(), generation_records(g)) << "kill " << kill;
        }
        ASSERT_GE(g, held);
        held = g;
        // Loading removed the temporaries. The backup exists from the second save on (or
        // from a second save that was killed after writing it).
        std::vector<std::string> expected_names;
        if (held >= 1) expected_names.push_back("records.txt");
        if (held >= 2 || (held == 1 && test::file_exists(folder.at("records.txt.bak"))))
            expected_names.push_back("records.txt.bak");
        ASSERT_EQ(folder.names(), expected_names) << "kill " << kill;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - test_begin).count();
    std::printf(
        "%d kills in %.1f s (save %lld us, waits up to %lld us): %d ended after a "
        "save, %d inside one; reached generation %d\n",
        kills, seconds, static_cast<long long>(save_time.count()),
        static_cast<long long>(longest_wait.count()), kept_new, kept_old, held);
    EXPECT_GT(held, 0);
}

}  // namespace
