// The same input plays the same game at every pixel size of one aspect: input scripts speak in
// fractions of the screen and the built-in player in the stick's reference pixels, so nothing
// the match decides may depend on how many pixels the screen has.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/file_test_support.h"

namespace {

std::vector<std::string> lines_of(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

int count_of(const std::vector<std::string>& lines, const std::string& what) {
    int count = 0;
    for (const std::string& line : lines)
        count += line.find(what) != std::string::npos;
    return count;
}

TEST(Screen_size, OneAspectPlaysTheSameGameAtEveryPixelSize) {
    const std::string walk =
        std::string(SPOOKBALL_SOURCE_ASSETS) + "/../tests/walks/fresh_install.txt";
    struct Case {
        const char* what;
        std::string arguments;
        /// The first size is the one the others are compared with.
        std::vector<std::string> sizes;
    };
    const Case cases[] = {
        {"the fresh-install walk, portrait 9:16",
         "--autoplay --seed 11 --frames 23400 --input '" + walk + "'",
         {"540x960", "270x480", "720x1280", "1080x1920"}},
        {"a match on hard, landscape 16:9",
         "--scene game --difficulty 2 --autoplay --seed 5 --frames 6000",
         {"960x540", "1280x720", "1920x1080"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::Temp_folder folder;
        // The runs of one case go side by side; each leaves its exit code in a file.
        std::string command;
        for (const std::string& size : c.sizes)
            command += "(" + std::string(SPOOKBALL_BINARY) + " --headless " + c.arguments +
                       " --window " + size + " --data-dir '" + folder.at("data_" + size) +
                       "' --events '" + folder.at(size + ".jsonl") +
                       "' >/dev/null 2>&1; echo $? >'" + folder.at(size + ".rc") + "') & ";
        command += "wait";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;

        const std::string& reference_size = c.sizes.front();
        const std::vector<std::string> reference = lines_of(folder.at(reference_size + ".jsonl"));
        EXPECT_GE(count_of(reference, "\"event\":\"score\""), 20)
            << "the run at " << reference_size << " plays a match";
        for (const std::string& size : c.sizes) {
            EXPECT_EQ(test::read_file(folder.at(size + ".rc")), "0\n") << "the run at " << size;
            if (size == reference_size) continue;
            const std::vector<std::string> events = lines_of(folder.at(size + ".jsonl"));
            const std::size_t common = std::min(events.size(), reference.size());
            std::size_t first = 0;
            while (first < common && events[first] == reference[first])
                ++first;
            if (first == common && events.size() == reference.size()) continue;
            ADD_FAILURE() << "at " << size << " the events differ from " << reference_size
                          << " at line " << first + 1 << ":\n  " << reference_size << ": "
                          << (first < reference.size() ? reference[first] : "(ended)") << "\n  "
                          << size << ": " << (first < events.size() ? events[first] : "(ended)");
        }
    }
}

}  // namespace
