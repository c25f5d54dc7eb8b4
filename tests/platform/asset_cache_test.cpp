// The cache of made data: entries come back as written, and anything that is not a whole
// entry of the asked-for key reads as missing, so the caller makes the data afresh.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/asset_cache.h"
#include "platform/file_test_support.h"

namespace {

using platform::Asset_cache;

// The length comes from the string, so the payload has no terminating null.
std::vector<std::byte> bytes_of(const std::string& text) {
    std::vector<std::byte> bytes(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        bytes[i] = static_cast<std::byte>(text[i]);
    return bytes;
}

// Kind and key together name an entry: after writing ("sounds", 42), both ("sounds", 43) and
// ("atlas", 42) still read as missing. Writing the same pair again replaces the payload, even with
// one of another length.
TEST(Asset_cache, AnEntryReadsBackAsWrittenAndAReplacedOneAsItsNewPayload) {
    test::Temp_folder folder;
    const Asset_cache cache(folder.at("nested/cache"));  // made on the first write
    std::vector<std::byte> read;
    EXPECT_FALSE(cache.read("sounds", 42, read)) << "nothing written yet";
    const std::vector<std::byte> first = bytes_of("first payload");
    ASSERT_TRUE(cache.write("sounds", 42, first.data(), first.size()));
    ASSERT_TRUE(cache.read("sounds", 42, read));
    EXPECT_EQ(read, first);
    EXPECT_FALSE(cache.read("sounds", 43, read)) << "another key";
    EXPECT_FALSE(cache.read("atlas", 42, read)) << "another kind";
    const std::vector<std::byte> second = bytes_of("second, longer payload");
    ASSERT_TRUE(cache.write("sounds", 42, second.data(), second.size()));
    ASSERT_TRUE(cache.read("sounds", 42, read));
    EXPECT_EQ(read, second);
    // A null pointer is accepted with size 0. Only the return value tells an empty entry from a
    // missing one, and `read` still holds the second payload here, so the call must also empty it.
    ASSERT_TRUE(cache.write("sounds", 44, nullptr, 0));
    ASSERT_TRUE(cache.read("sounds", 44, read)) << "an empty payload is an entry too";
    EXPECT_TRUE(read.empty());
}

TEST(Asset_cache, ADamagedEntryReadsAsMissing) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    // The edits show the layout they rely on: the version is at byte 8, the key at 16 and the
    // stored size at 24, so a cut to 20 bytes ends inside the header. XOR with a nonzero constant
    // changes a byte whatever it held. The flipped payload byte leaves the header and length
    // intact, so only a check of the content can notice it.
    const Case cases[] = {
        {"cut short", [](std::string& f) { f.resize(f.size() - 3); }},
        {"cut inside the header", [](std::string& f) { f.resize(20); }},
        {"emptied", [](std::string& f) { f.clear(); }},
        {"grown", [](std::string& f) { f += "more"; }},
        {"a payload byte flipped", [](std::string& f) { f[f.size() - 2] ^= 0x10; }},
        {"the key in the header changed", [](std::string& f) { f[16] ^= 0x01; }},
        {"another format version", [](std::string& f) { f[8] ^= 0x02; }},
        {"not an entry at all", [](std::string& f) { f = std::string(f.size(), 'x'); }},
        {"the stored size changed", [](std::string& f) { f[24] ^= 0x01; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case keeps one damaged entry from affecting the next.
        test::Temp_folder folder;
        const Asset_cache cache(folder.path());
        const std::vector<std::byte> payload = bytes_of("a payload of some length, 40 bytes long");
        ASSERT_TRUE(cache.write("atlas", 7, payload.data(), payload.size()));
        std::string file = test::read_file(cache.path("atlas", 7));
        c.damage(file);
        test::write_file(cache.path("atlas", 7), file);
        // Filled beforehand to show that a failed read empties the output and leaves no old data
        // to be mistaken for a payload.
        std::vector<std::byte> read = bytes_of("stale");
        EXPECT_FALSE(cache.read("atlas", 7, read));
        EXPECT_TRUE(read.empty());
        // Written again, it reads again.
        ASSERT_TRUE(cache.write("atlas", 7, payload.data(), payload.size()));
        EXPECT_TRUE(cache.read("atlas", 7, read));
    }
}

// Old entries are dropped during a write, and only within the kind being written. With a limit of
// 3, writing key 13 drops 10, 14 drops 11 and 15 drops 12, which leaves 13, 14 and 15.
TEST(Asset_cache, WritingKeepsTheNewestEntriesOfAKindAndNoTemporaries) {
    test::Temp_folder folder;
    const Asset_cache cache(folder.path());
    const std::vector<std::byte> payload = bytes_of("p");
    ASSERT_TRUE(cache.write("sounds", 1, payload.data(), payload.size()));
    for (std::uint64_t key = 10; key < 16; ++key) {
        // The entry just written has the current time, so it is the newest when the limit is
        // applied; its time is moved back only afterwards. Key 10 becomes 50 minutes old and key
        // 15 becomes 45.
        ASSERT_TRUE(cache.write("atlas", key, payload.data(), payload.size(), 3));
        // File times can be coarse: make each entry plainly older than the next.
        std::filesystem::last_write_time(
            cache.path("atlas", key),
            std::filesystem::file_time_type::clock::now() - std::chrono::minutes(60 - key));
    }
    std::vector<std::byte> read;
    EXPECT_TRUE(cache.read("atlas", 15, read));
    EXPECT_TRUE(cache.read("atlas", 14, read));
    EXPECT_TRUE(cache.read("atlas", 13, read));
    EXPECT_FALSE(cache.read("atlas", 12, read)) << "beyond the newest three";
    EXPECT_FALSE(cache.read("atlas", 10, read));
    EXPECT_TRUE(cache.read("sounds", 1, read)) << "other kinds are left alone";
    // Three atlas entries and one sounds entry; a temporary left behind by a write would raise the
    // count.
    EXPECT_EQ(folder.names().size(), 4u);
}

// A plain file stands where a parent folder is needed, so the folder cannot be created. Both calls
// report this by returning false, and the caller simply goes without a cache.
TEST(Asset_cache, AFolderThatCannotBeMadeKeepsNothingAndFailsNothing) {
    test::Temp_folder folder;
    test::write_file(folder.at("taken"), "a file where the folder would be");
    const Asset_cache cache(folder.at("taken/cache"));
    const std::vector<std::byte> payload = bytes_of("p");
    EXPECT_FALSE(cache.write("sounds", 1, payload.data(), payload.size()));
    std::vector<std::byte> read;
    EXPECT_FALSE(cache.read("sounds", 1, read));
    // A cache made without a folder is disabled and refuses writes in the same way.
    const Asset_cache none;
    EXPECT_FALSE(none.enabled());
    EXPECT_FALSE(none.write("sounds", 1, payload.data(), payload.size()));
}

TEST(Asset_cache, TheFolderFollowsTheEnvironment) {
    struct Case {
        const char* chosen;  // SPOOKBALL_CACHE_DIR, nullptr: unset
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // The first usable variable wins. An empty SPOOKBALL_CACHE_DIR differs from an unset one: it
    // turns the cache off instead of falling through to the next. A relative XDG_CACHE_HOME is
    // passed over in favour of HOME, and with nothing set the result is empty.
    const Case cases[] = {
        {"/tmp/chosen", "/xdg", "/home/p", "/tmp/chosen"},
        {"", "/xdg", "/home/p", ""},  // set but empty: no cache
        {nullptr, "/xdg", "/home/p", "/xdg/spookball"},
        {nullptr, "relative", "/home/p", "/home/p/.cache/spookball"},
        {nullptr, nullptr, "/home/p", "/home/p/.cache/spookball"},
        {nullptr, nullptr, nullptr, ""},
    };
    // Copies the value, because the pointer from `getenv` may not survive a later `setenv`. The
    // optional keeps unset apart from set but empty.
    const auto saved = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const std::optional<std::string> before[] = {saved("SPOOKBALL_CACHE_DIR"),
                                                 saved("XDG_CACHE_HOME"), saved("HOME")};
    const char* names[] = {"SPOOKBALL_CACHE_DIR", "XDG_CACHE_HOME", "HOME"};
    auto set = [](const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    };
    for (const Case& c : cases) {
        set(names[0], c.chosen);
        set(names[1], c.xdg);
        set(names[2], c.home);
        EXPECT_EQ(Asset_cache::default_folder(), c.expected)
            << (c.chosen ? c.chosen : "-") << " " << (c.xdg ? c.xdg : "-");
    }
    // The environment belongs to the whole process, so later tests would otherwise see the last
    // case's values. The checks above do not abort the test on failure, so a mismatch still
    // reaches this loop.
    for (int i = 0; i < 3; ++i)
        set(names[i], before[i] ? before[i]->c_str() : nullptr);
}

}  // namespace
