#pragma once

#include <string>
#include <vector>

#include "platform/behaviour.h"

class Button_state;

namespace platform {
class Game_object;
class Text;
}  // namespace platform

/// The credits panel of the settings window: the credits text shown a page at a time with
/// buttons to the previous and the next page. Its open button swaps the window's controls
/// for the panel and retitles the window; its back button goes back a page, and from the
/// first page (as does the window closing) swaps the controls and the title back.
class Credits_pages final : public platform::Behaviour {
public:
    /// Lines a page holds at most; longer pages of the file are split.
    static constexpr int max_lines = 18;
    /// Files beyond this size are not credits: they are refused as damaged.
    static constexpr std::size_t max_file_bytes = 64 * 1024;

    Button_state* open_button = nullptr;
    Button_state* back = nullptr;
    Button_state* prev = nullptr;
    Button_state* next = nullptr;
    /// What the panel replaces while it shows (the window's controls), and the panel.
    platform::Game_object* controls = nullptr;
    platform::Game_object* panel = nullptr;
    /// The page's text, and "2 / 5".
    platform::Text* text = nullptr;
    platform::Text* page_label = nullptr;
    /// Optional: the window's title, which reads credits_title while the panel shows.
    platform::Text* title = nullptr;
    std::string credits_title = "Credits";
    /// The pages; never empty once read (a broken file gives one page that says so).
    std::vector<std::string> pages;
    int page = 0;

    /// Reads the credits from path into pages: '#' lines are notes and skipped, a line
    /// "---" starts a new page, pages longer than max_lines are split, "\r" is dropped.
    /// False, with one page telling the player the credits could not be read, when the
    /// file is missing, unreadable, too large, not UTF-8 or holds no text.
    static bool read_pages(const std::string& path, std::vector<std::string>& pages);

    /// Back to the controls when the window goes.
    void on_disable() override;
    /// Opens, turns the pages and closes by the buttons.
    void update() override;

    /// Shows the panel at its first page in place of the controls, under credits_title.
    void open();
    /// Shows the controls again, under the window's own title.
    void close();
    /// Shows page index (clamped to the pages there are).
    void show_page(int index);

private:
    /// The title's text before open() changed it; restored by close().
    std::string window_title_;
    bool retitled_ = false;
};
