#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/event_system.h"

struct SDL_Renderer;

namespace platform {

class Canvas;
class Font;
class Transform;
class Ui_draw_context;
struct Ui_node;

/// The UI layer: the live canvases, their layout, the font, the pointer event system and
/// the overlay draw pass. Owned by the Engine (Engine::ui()).
class Ui_system final {
public:
    Ui_system();
    ~Ui_system();
    Ui_system(const Ui_system&) = delete;
    Ui_system& operator=(const Ui_system&) = delete;

    Event_system& event_system() { return events_; }
    const Event_system& event_system() const { return events_; }

    /// Loads the font texts are drawn with; false with a reason. Call at start-up.
    bool load_font(const std::string& path, std::string& error);
    /// The font loaded, or null.
    Font* font() const;
    /// The font shipped with the game.
    static std::string default_font_path();

    /// The screen size layout and hit tests use until the next draw (which sets it).
    void set_screen_size(int width, int height);
    glm::ivec2 screen_size() const { return screen_size_; }

    /// Lays out every canvas for the current screen size.
    void layout();
    /// Lays out and delivers this frame's pointer events. Called by Engine::frame, right
    /// after input.
    void process_pointer_events();
    /// Draws every canvas over what is on renderer's target (width × height pixels),
    /// lowest sort order first. Call after the world is drawn, once per frame.
    void draw(SDL_Renderer* renderer, int width, int height);
    /// Forgets the textures made for the renderer drawn with (call before destroying that
    /// renderer if the UI outlives it; the renderer frees them).
    void release_textures();

    /// The finest pixel density (screen pixels per sprite world unit) any live canvas draws
    /// sprites at on a width × height target: its scale times its reference units per unit.
    float pixels_per_unit(int width, int height) const;

    /// Live canvases in draw order (bottom first) as of the last layout; nested ones
    /// (Canvas::nested) are drawn as part of their outer canvas.
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    /// The node of an element in the last layout, or null (inactive, not under a canvas).
    const Ui_node* find_node(const Transform& element) const;
    /// A screen point in an element's own space (origin at its pivot); false when the
    /// element was not laid out.
    bool screen_to_local(const Transform& element, glm::vec2 screen_point,
                         glm::vec2& local_point) const;
    /// Moves an element (its anchored position) so its pivot lies under a screen point;
    /// false when it or its parent was not laid out.
    bool move_to_screen_point(Transform& element, glm::vec2 screen_point) const;

    /// Canvases join and leave as they are enabled and disabled.
    void register_canvas(Canvas& canvas);
    void unregister_canvas(Canvas& canvas);

private:
    void sort_canvases();
    /// The focus of keys and pads: a frame around the focused element, over everything.
    void draw_focus(int width, int height);

    Event_system events_;
    std::unique_ptr<Font> font_;
    std::unique_ptr<Ui_draw_context> context_;
    std::vector<Canvas*> canvases_;
    glm::ivec2 screen_size_{0, 0};
};

}  // namespace platform
