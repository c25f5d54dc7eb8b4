/*
 * Checks the everyday contract of the preference store: values survive a save and reload, a save
 * touches the disk only when the records differ from what is saved, and keys that would break the
 * line format are refused. The tests change records in one store, then open another on the same
 * folder to see what really reached the disk. File identity and the count of written files reveal
 * writes that the contents alone would not show.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/file_test_support.h"
#include "platform/pref_store.h"

namespace {

using platform::Pref_store;

// Tells whether a file was touched even if its bytes are equal: replacing it by a rename normally
// changes the inode, and rewriting it in place changes the modification time.
struct File_identity {
    ino_t inode = 0;
    std::int64_t modified_ns = 0;
    bool operator==(const File_identity&) const = default;
};

File_identity identity(const std::string& path) {
    struct stat info {};
    // A failed stat gives inode 0, so callers must rule that out before comparing, or two missing
    // files would count as the same one.
    if (::stat(path.c_str(), &info) != 0) return {};
    return {info.st_ino,
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

TEST(Prefs_store, RecordsSurviveASaveAndAFreshLoad) {
    test::Temp_folder folder;
    {
        Pref_store store(folder.path());
        EXPECT_FALSE(store.has_key("unlock"));
        EXPECT_EQ(store.get_int("unlock", 7), 7);
        store.set_int("unlock", 2);
        // The extremes of the type show that sign and full range survive the trip through decimal
        // text.
        store.set_int("lowest", std::numeric_limits<std::int32_t>::min());
        store.set_int("highest", std::numeric_limits<std::int32_t>::max());
        store.set_int("racket_3.gold-1", -5);
        store.set_int("gone", 9);
        store.set_int("unlock", 1);  // overwrites
        EXPECT_TRUE(store.delete_key("gone"));
        EXPECT_FALSE(store.delete_key("gone"));
        ASSERT_TRUE(store.save());
    }
    Pref_store loaded(folder.path());
    EXPECT_FALSE(loaded.has_key("gone"));
    EXPECT_EQ(loaded.get_int("unlock"), 1);
    EXPECT_EQ(loaded.get_int("lowest"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(loaded.get_int("highest"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(loaded.get_int("racket_3.gold-1", 0), -5);
    EXPECT_EQ(loaded.records().size(), 4u);

    // The file is plain text a person can read: a header, sorted records, an end line.
    const std::vector<std::string> lines = test::lines_of(test::read_file(loaded.path()));
    // Four records between header and end line. They sort as highest, lowest, racket_3.gold-1,
    // unlock, which puts unlock at index 4.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "#spookball-records 1");
    EXPECT_EQ(lines[1], "highest 2147483647");
    EXPECT_EQ(lines[4], "unlock 1");
    EXPECT_EQ(lines[5].rfind("#end 4 ", 0), 0u) << lines[5];

    loaded.delete_all();
    ASSERT_TRUE(loaded.save());
    EXPECT_TRUE(Pref_store(folder.path()).records().empty());
}

TEST(Prefs_store, LoadDropsUnsavedChanges) {
    test::Temp_folder folder;
    Pref_store store(folder.path());
    store.set_int("kept", 1);
    ASSERT_TRUE(store.save());
    store.set_int("kept", 2);
    store.set_int("unsaved", 3);
    store.load();
    EXPECT_EQ(store.get_int("kept"), 1);
    EXPECT_FALSE(store.has_key("unsaved"));
}

TEST(Prefs_store, WithoutAFolderRecordsStayInMemory) {
    Pref_store store("");
    store.set_int("a", 1);
    // Having nowhere to write counts as success, so callers need no special case for a store
    // without a folder.
    EXPECT_TRUE(store.save());
    EXPECT_EQ(store.get_int("a"), 1);
    EXPECT_EQ(store.files_written(), 0);
    EXPECT_TRUE(store.path().empty());
}

TEST(Prefs_store, ASaveWithNothingChangedWritesNothing) {
    test::Temp_folder folder;
    Pref_store store(folder.path());
    store.set_int("a", 1);
    store.set_int("b", 2);
    ASSERT_TRUE(store.save());
    const int written = store.files_written();
    EXPECT_GT(written, 0);
    const File_identity before = identity(store.path());
    ASSERT_NE(before.inode, 0u);

    EXPECT_TRUE(store.save());
    store.set_int("a", 1);  // the same value
    EXPECT_TRUE(store.save());
    // The records end as a=1, b=2 again, just as saved. A flag set by every change would cause a
    // write here, so the save has to depend on the resulting contents.
    store.set_int("a", 5);  // changed and changed back
    store.set_int("a", 1);
    store.set_int("c", 3);
    store.delete_key("c");
    EXPECT_TRUE(store.save());
    EXPECT_EQ(store.files_written(), written);
    EXPECT_EQ(identity(store.path()), before);

    // A fresh process that loads and saves without changes leaves the file alone too.
    Pref_store again(folder.path());
    EXPECT_TRUE(again.save());
    EXPECT_EQ(again.files_written(), 0);
    EXPECT_EQ(identity(store.path()), before);

    // A real change writes the records and keeps the replaced file as the backup.
    again.set_int("b", 20);
    ASSERT_TRUE(again.save());
    EXPECT_GT(again.files_written(), 0);
    EXPECT_NE(identity(store.path()), before);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"records.txt", "records.txt.bak"}));
}

TEST(Prefs_store, KeysThatCouldForgeALineAreRejected) {
    test::Temp_folder folder;
    Pref_store store(folder.path());
    store.set_int("good", 1);
    EXPECT_TRUE(store.set_int(std::string(64, 'k'), 2));

    // Written as "key value", the third key would add a line "unlock 666" and the fourth a false
    // end line. The NUL key needs its explicit length of 8, as the string would otherwise stop at
    // "nul", a valid key. The last is one character over the accepted 64.
    const std::vector<std::string> bad_keys = {
        "",
        "two words",
        "evil 1\nunlock",
        "x 5\n#end 1 00000000",
        "tab\tkey",
        "carriage\rreturn",
        std::string("nul\0byte", 8),
        "#end",
        "good 9",
        "caf\xc3\xa9",
        std::string(65, 'k'),
    };
    testing::internal::CaptureStderr();
    for (const std::string& key : bad_keys) {
        SCOPED_TRACE(testing::PrintToString(key));
        EXPECT_FALSE(store.set_int(key, 666));
        EXPECT_FALSE(store.has_key(key));
    }
    const std::string err = testing::internal::GetCapturedStderr();
    // Eleven refusals share a single line of stderr.
    EXPECT_EQ(test::lines_of(err).size(), 1u) << err;

    ASSERT_TRUE(store.save());
    Pref_store loaded(folder.path());
    EXPECT_EQ(loaded.records().size(), 2u);
    EXPECT_EQ(loaded.get_int("good"), 1);
    EXPECT_FALSE(loaded.has_key("unlock"));
    const std::string text = test::read_file(loaded.path());
    EXPECT_EQ(text.find("666"), std::string::npos) << text;
    // Header, the two accepted keys and the end line.
    EXPECT_EQ(test::lines_of(text).size(), 4u) << text;
}

}  // namespace
