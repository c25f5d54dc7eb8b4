/*
 * Turns a credits file into pages of text and shows them one at a time in a panel. read_pages
 * loads the whole file, checks it, cuts it into lines and hands each run of lines to add_page,
 * which trims and splits it. On the panel's side, update turns clicks into open, close and
 * show_page, and show_page is the one place that changes page, so the text, the label and the turn
 * buttons agree. Pages should be read before the panel opens; without them it shows an empty page.
 */
#include "frontend/credits_pages.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string_view>

#include "frontend/button_state.h"
#include "platform/game_object.h"
#include "platform/text.h"

namespace {

/// True when every byte sequence of text is well-formed UTF-8 (no overlong forms, no
/// surrogates, nothing above U+10FFFF), which is what the text renderer can draw.
bool valid_utf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            // A continuation byte in lead position, or a lead byte of 0xF8 and above, ends up
            // here.
            return false;
        }
        if (i + static_cast<std::size_t>(extra) >= text.size()) return false;  // cut short
        for (int k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((d & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: C3 A9 gives 0x03, then 0x03 << 6 | 0x29 =
            // 0xE9.
            code = (code << 6) | (d & 0x3F);
        }
        // Smallest code that needs this many extra bytes; a lower one is an overlong form. C0 80
        // decodes to 0, below 0x80, and is refused. Entry 0 only fills the index, as single bytes
        // are handled above.
        static constexpr std::uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

/// Appends page to pages unless it has no text, without its trailing empty lines.
void add_page(std::vector<std::string>& lines, std::vector<std::string>& pages) {
    while (!lines.empty() && lines.back().find_first_not_of(" \t") == std::string::npos)
        lines.pop_back();
    std::size_t first = 0;
    while (first < lines.size() && lines[first].find_first_not_of(" \t") == std::string::npos)
        ++first;
    // Splits what is left into blocks of max_lines: 40 lines become pages of 18, 18 and 4. Blank
    // lines are trimmed at the ends of the whole run, not at each split.
    for (std::size_t start = first; start < lines.size();
         start += static_cast<std::size_t>(Credits_pages::max_lines)) {
        const std::size_t end =
            std::min(lines.size(), start + static_cast<std::size_t>(Credits_pages::max_lines));
        std::string page;
        for (std::size_t k = start; k < end; ++k) {
            if (k > start) page += '\n';
            page += lines[k];
        }
        pages.push_back(std::move(page));
    }
    // The caller goes on collecting the next page in the same vector.
    lines.clear();
}

}  // namespace

bool Credits_pages::read_pages(const std::string& path, std::vector<std::string>& pages) {
    pages.clear();
    // Replaces whatever pages holds with the one message page, so a failed read leaves no partial
    // credits behind.
    auto refuse = [&pages] {
        pages.assign(1, "The credits could not be read.\nThey come with the game\nin credits.txt.");
        return false;
    };
    std::ifstream file(path, std::ios::binary);
    if (!file) return refuse();
    std::string content;
    content.reserve(4096);
    char buffer[4096];
    // The last block is usually short: read then fails, but gcount still reports the bytes it got.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        content.append(buffer, static_cast<std::size_t>(file.gcount()));
        // Checked after each block, so an oversized file is dropped at most one buffer past the
        // limit.
        if (content.size() > max_file_bytes) return refuse();
    }
    // Reaching the end of the file sets eof and fail but not bad, so bad means a real read error.
    // A NUL byte is valid UTF-8 and needs its own test.
    if (file.bad() || !valid_utf8(content) || content.find('\0') != std::string::npos)
        return refuse();

    std::vector<std::string> lines;
    std::size_t at = 0;
    // With <= the text after a final newline counts as one more, empty line, which add_page trims.
    // An empty file likewise gives one empty line, hence no page, and is refused below.
    while (at <= content.size()) {
        std::size_t end = content.find('\n', at);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(at, end - at);
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        at = end + 1;
        if (!line.empty() && line[0] == '#') continue;
        if (line == "---")
            add_page(lines, pages);
        else
            lines.push_back(std::move(line));
    }
    // The last page has no "---" after it to close it.
    add_page(lines, pages);
    if (pages.empty()) return refuse();
    return true;
}

void Credits_pages::on_disable() {
    close();
}

void Credits_pages::update() {
    if (open_button && open_button->click) open();
    if (!panel || !panel->active_self()) return;
    if (back && back->click) {
        // A step back, as the phone's back key would go: the page before, then the settings.
        if (page > 0)
            show_page(page - 1);
        else
            close();
        // Without this return, a click on prev or next in the same frame would also turn the page,
        // even after closing.
        return;
    }
    if (prev && prev->click) show_page(page - 1);
    if (next && next->click) show_page(page + 1);
}

void Credits_pages::open() {
    if (controls) controls->set_active(false);
    if (panel) panel->set_active(true);
    // The guard keeps a second open from saving credits_title as the window's own title.
    if (title && !retitled_) {
        window_title_ = title->text;
        title->text = credits_title;
        retitled_ = true;
    }
    show_page(0);
}

void Credits_pages::close() {
    if (panel) panel->set_active(false);
    if (controls) controls->set_active(true);
    // close also runs when the panel was never opened, and then the title must be left alone.
    if (title && retitled_) title->text = window_title_;
    retitled_ = false;
}

void Credits_pages::show_page(int index) {
    const int count = static_cast<int>(pages.size());
    // Without pages the upper bound is 0 rather than -1, which keeps the clamp valid; the label
    // then reads "1 / 1".
    page = std::clamp(index, 0, std::max(count - 1, 0));
    if (text) text->text = count > 0 ? pages[static_cast<std::size_t>(page)] : std::string();
    if (page_label)
        page_label->text = std::to_string(page + 1) + " / " + std::to_string(std::max(count, 1));
    // The ends have nothing to turn to.
    if (prev) prev->game_object().set_active(page > 0);
    if (next) next->game_object().set_active(page + 1 < count);
}
