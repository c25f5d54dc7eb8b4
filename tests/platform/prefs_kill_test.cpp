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

// The child: load, then save generation after generation until killed. It tells the parent
// the generation it is about to write (g) and, once save returned, that it is written (-g).
[[noreturn]] void save_forever(const std::string& folder, int report_fd) {
    Pref_store store(folder);
    std::int32_t g = store.get_int("generation", 0);
    for (;;) {
        ++g;
        if (::write(report_fd, &g, sizeof g) != sizeof g) ::_exit(3);
        store_generation(store, g);
        if (!store.save()) ::_exit(4);
        const std::int32_t done = -g;
        if (::write(report_fd, &done, sizeof done) != sizeof done) ::_exit(3);
    }
}

/// What the child reported before it died: the last save it began and the last it finished
/// (0 for none: it died before).
struct Reports {
    std::int32_t begun = 0;
    std::int32_t finished = 0;
};

Reports read_reports(int fd) {
    Reports reports;
    std::int32_t g = 0;
    while (::read(fd, &g, sizeof g) == sizeof g)
        (g > 0 ? reports.begun : reports.finished) = g > 0 ? g : -g;
    return reports;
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
    std::int32_t held = 0;   // the generation on disk after the last kill
    int inside_save = 0;     // kills while a save had begun and not returned
    int left_temporary = 0;  // kills that left a half-written temporary file behind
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
        const Reports reports = read_reports(fds[0]);
        ::close(fds[0]);

        const std::vector<std::string> names = folder.names();
        for (const std::string& name : names)
            ASSERT_TRUE(allowed_during_save.count(name)) << "kill " << kill << ": " << name;
        if (std::any_of(names.begin(), names.end(),
                        [](const std::string& name) { return name.ends_with(".tmp"); }))
            ++left_temporary;

        testing::internal::CaptureStderr();
        Pref_store store(folder.path());
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_EQ(err, "") << "kill " << kill;

        // Every reload is a generation the child saved whole: the last one it finished, or,
        // killed inside a save, possibly the one under way. Never older, never a mix.
        const std::int32_t g = store.get_int("generation", 0);
        const std::int32_t finished = reports.finished > 0 ? reports.finished : held;
        const bool in_save = reports.begun > finished;
        if (in_save) ++inside_save;
        ASSERT_TRUE(g == finished || (in_save && g == reports.begun))
            << "kill " << kill << ": holds " << g << ", last save finished " << finished
            << ", last begun " << reports.begun;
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
        "%d kills in %.1f s (save %lld us, waits up to %lld us): %d inside a save, %d left a "
        "temporary file; reached generation %d\n",
        kills, seconds, static_cast<long long>(save_time.count()),
        static_cast<long long>(longest_wait.count()), inside_save, left_temporary, held);
    // The kills must have hit saves under way, files half written, or the test showed nothing.
    EXPECT_GT(inside_save, kills / 10);
    EXPECT_GT(left_temporary, 0);
    EXPECT_GT(held, 1);
}

}  // namespace
