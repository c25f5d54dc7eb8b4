// Where the game finds its assets from its own folder: a build tree, an installed prefix,
// the override, and what it names when there are none.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/asset_paths.h"
#include "platform/file_test_support.h"

namespace {

namespace fs = std::filesystem;

struct Layout_case {
    const char* name;
    std::vector<const char*> asset_folders;  // folders given a sprites.toml, under the root
    std::vector<const char*> other_folders;  // folders made empty
    const char* exe_folder;
    const char* override_dir;
    const char* expected;  // under the root, or as is when it starts with '/'
};

void PrintTo(const Layout_case& c, std::ostream* out) {
    *out << c.name;
}

class Asset_paths : public ::testing::TestWithParam<Layout_case> {};

TEST_P(Asset_paths, FindsTheFolderThatHoldsTheAssets) {
    const Layout_case& c = GetParam();
    test::Temp_folder root;
    for (const char* folder : c.asset_folders) {
        fs::create_directories(root.at(folder));
        std::ofstream(root.at(folder) + "/sprites.toml") << "# sprites\n";
    }
    for (const char* folder : c.other_folders)
        fs::create_directories(root.at(folder));
    fs::create_directories(root.at(c.exe_folder));
    // SDL_GetBasePath's answers end in a slash.
    const std::string found =
        platform::find_assets_dir(c.override_dir, root.at(c.exe_folder) + "/");
    const std::string expected = c.expected[0] == '/' ? c.expected : root.at(c.expected);
    EXPECT_EQ(fs::path(found).lexically_normal(), fs::path(expected).lexically_normal());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, Asset_paths,
    ::testing::Values(
        Layout_case{"build_tree", {"build/assets"}, {}, "build", nullptr, "build/assets"},
        Layout_case{
            "installed", {"usr/share/spookball"}, {}, "usr/bin", nullptr, "usr/share/spookball"},
        // Beside the program wins: a build tree inside a prefix still uses its own.
        Layout_case{"both",
                    {"usr/bin/assets", "usr/share/spookball"},
                    {},
                    "usr/bin",
                    nullptr,
                    "usr/bin/assets"},
        // An unrelated "assets" folder beside an installed program is passed over.
        Layout_case{"empty_assets_folder",
                    {"usr/share/spookball"},
                    {"usr/bin/assets"},
                    "usr/bin",
                    nullptr,
                    "usr/share/spookball"},
        Layout_case{
            "override", {"build/assets"}, {}, "build", "/elsewhere/assets", "/elsewhere/assets"},
        Layout_case{"empty_override", {"build/assets"}, {}, "build", "", "build/assets"},
        // None: the build tree's place, which the loading error then names.
        Layout_case{"none", {}, {"usr/share/spookball"}, "usr/bin", nullptr, "usr/bin/assets"}),
    [](const ::testing::TestParamInfo<Layout_case>& param) { return param.param.name; });

}  // namespace
