/*
 * Keeps the list of registered canvases, lays them out in draw order, and draws their graphics and
 * the focus frame in one pass. Both pointer processing and drawing run a layout first, which
 * leaves each canvas with a list of nodes. Drawing, the focus frame and the conversions between
 * screen and element space all read those nodes, so their answers are as fresh as the last layout.
 * Canvases are held by plain pointer and not owned, so each must be unregistered before it is
 * destroyed.
 */
#include "platform/ui_system.h"

#include "platform/assets.h"

#include <SDL.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "platform/canvas.h"
#include "platform/canvas_scaler.h"
#include "platform/font.h"
#include "platform/game_object.h"
#include "platform/graphic.h"
#include "platform/rect_layout.h"
#include "platform/ui_draw_context.h"

namespace platform {

Ui_system::Ui_system() : context_(std::make_unique<Ui_draw_context>()) {
    canvases_.reserve(16);
}

// Defined here because the header only forward-declares Font and Ui_draw_context, and unique_ptr
// needs the complete types to delete them.
Ui_system::~Ui_system() = default;

bool Ui_system::load_font(const std::string& path, std::string& error) {
    // Loading goes into a new font, so a failure leaves the current one in use. On success the old
    // font is destroyed, and pointers obtained from font() earlier dangle.
    auto loaded = std::make_unique<Font>();
    if (!loaded->load(path, error)) return false;
    font_ = std::move(loaded);
    return true;
}

Font* Ui_system::font() const {
    return font_.get();
}

std::string Ui_system::default_font_path() {
    return assets_dir() + "/fonts/Comfortaa-Bold.ttf";
}

void Ui_system::set_screen_size(int width, int height) {
    screen_size_ = {std::max(width, 0), std::max(height, 0)};
}

void Ui_system::register_canvas(Canvas& canvas) {
    // Registering twice has no effect; a duplicate entry would be laid out and drawn twice.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void Ui_system::unregister_canvas(Canvas& canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &canvas), canvases_.end());
}

void Ui_system::sort_canvases() {
    // Insertion sort: stable, allocation-free, and the list is short and nearly sorted.
    auto before = [](const Canvas* a, const Canvas* b) {
        // Lower sort orders come first and so end up underneath; equal ones fall back to the
        // creation index, which keeps their order steady from frame to frame.
        if (a->sort_order != b->sort_order) return a->sort_order < b->sort_order;
        return a->creation_index() < b->creation_index();
    };
    for (std::size_t i = 1; i < canvases_.size(); ++i)
        for (std::size_t j = i; j > 0 && before(canvases_[j], canvases_[j - 1]); --j)
            std::swap(canvases_[j], canvases_[j - 1]);
}

void Ui_system::layout() {
    sort_canvases();
    // Nested canvases stay in the list but are skipped here and in draw, since their outer canvas
    // covers them.
    for (Canvas* canvas : canvases_)
        if (!canvas->nested()) canvas->layout(screen_size_.x, screen_size_.y);
}

void Ui_system::process_pointer_events() {
    // Events are matched against fresh nodes, so elements moved since the last draw are hit where
    // they are now.
    layout();
    events_.process(*this);
}

void Ui_system::draw(SDL_Renderer* renderer, int width, int height) {
    if (!renderer) return;
    // The size must be set before the layout that reads it, and begin must run before any graphic
    // adds quads.
    set_screen_size(width, height);
    layout();
    // SDL blends untextured geometry by the renderer's draw blend mode, so translucent plain
    // colours depend on this.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    context_->begin(renderer, height, font_.get());
    for (Canvas* canvas : canvases_) {
        if (canvas->nested()) continue;
        for (const Ui_node& node : canvas->nodes())
            if (node.graphic && node.graphic->is_active_and_enabled())
                node.graphic->draw(*context_, node);
    }
    draw_focus(width, height);
}

void Ui_system::draw_focus(int width, int height) {
    // This test comes first because the next line dereferences the focused element.
    if (!events_.focus_shown()) return;
    const Ui_node* node = find_node(events_.focused()->transform());
    if (!node) return;
    // A gold frame with the night outline around the element, its bands in screen pixels
    // whatever the element's scale.
    const float units_per_pixel =
        1.0f / std::max(glm::length(glm::vec2(node->to_screen[0])), 1e-6f);
    // One percent of the shorter side, at least 3 pixels: 10.8 on a 1920 x 1080 target.
    const float band = std::max(3.0f, 0.01f * static_cast<float>(std::min(width, height)));
    const float gap = band;
    const glm::vec2 lo = node->rect.min();
    const glm::vec2 hi = node->rect.max();
    // Draws a hollow frame between two pixel distances from the element's edge. The top and bottom
    // bars include the corners and the side bars fit between them, so no two bars overlap.
    const auto frame = [&](float inner, float outer, SDL_Color color) {
        const float a = inner * units_per_pixel;
        const float b = outer * units_per_pixel;
        const glm::vec2 zero{0.0f};
        const glm::ivec2 plain{0, 0};
        context_->add_quad(node->to_screen, {lo.x - b, hi.y + a}, {hi.x + b, hi.y + b}, zero, zero,
                           plain, color);
        context_->add_quad(node->to_screen, {lo.x - b, lo.y - b}, {hi.x + b, lo.y - a}, zero, zero,
                           plain, color);
        context_->add_quad(node->to_screen, {lo.x - b, lo.y - a}, {lo.x - a, hi.y + a}, zero, zero,
                           plain, color);
        context_->add_quad(node->to_screen, {hi.x + a, lo.y - a}, {hi.x + b, hi.y + a}, zero, zero,
                           plain, color);
    };
    // With a band of 10 the outline covers 5 to 25 pixels from the edge and the gold 10 to 20,
    // leaving 5 of outline on either side. The outline is added first so the gold lands on top
    // within the same batch.
    frame(gap - band * 0.5f, gap + band * 1.5f, SDL_Color{0x1d, 0x1b, 0x2e, 255});
    frame(gap, gap + band, SDL_Color{0xff, 0xc3, 0x00, 255});
    context_->flush(nullptr);
}

void Ui_system::release_textures() {
    if (font_) font_->release_textures();
}

const Ui_node* Ui_system::find_node(const Transform& element) const {
    // Elements are matched by the address of their transform, in a linear search over every
    // canvas. The result points into a canvas's node list, so use it at once and do not keep it
    // across a layout.
    for (const Canvas* canvas : canvases_)
        for (const Ui_node& node : canvas->nodes())
            if (&node.object->transform() == &element) return &node;
    return nullptr;
}

bool Ui_system::screen_to_local(const Transform& element, glm::vec2 screen_point,
                                glm::vec2& local_point) const {
    const Ui_node* node = find_node(element);
    glm::mat3 inverse;
    // A matrix that cannot be inverted fails like a missing node, and local_point is then left
    // untouched.
    if (!node || !Rect_layout::invert(node->to_screen, inverse)) return false;
    local_point = Rect_layout::apply(inverse, screen_point);
    return true;
}

bool Ui_system::move_to_screen_point(Transform& element, glm::vec2 screen_point) const {
    const Ui_node* node = find_node(element);
    // The canvas's own node has parent -1, so it has no parent space to be placed in and is
    // refused.
    if (!node || node->parent < 0) return false;
    const Ui_node& parent = node->canvas->nodes()[static_cast<std::size_t>(node->parent)];
    glm::mat3 inverse;
    if (!Rect_layout::invert(parent.to_screen, inverse)) return false;
    const glm::vec2 in_parent = Rect_layout::apply(inverse, screen_point);
    // The anchored position is an offset from the anchor reference in the parent's space: a point
    // at (120, 50) with the reference at (100, 0) gives (20, 50). The node keeps its old matrix
    // until the next layout.
    element.rect.anchored_position =
        in_parent - Rect_layout::anchor_reference(parent.rect, element.rect);
    return true;
}

}  // namespace platform

namespace platform {

// Takes the largest density over the active canvases, computed from the size passed in and not
// from the stored screen size, so it needs no layout. A canvas without an enabled scaler counts at
// scale 1; a scale of 1.5 at 100 reference pixels per unit gives 150. The result is 0 when no
// canvas is active.
float Ui_system::pixels_per_unit(int width, int height) const {
    const float w = static_cast<float>(width > 0 ? width : 0);
    const float h = static_cast<float>(height > 0 ? height : 0);
    float finest = 0.0f;
    for (const Canvas* canvas : canvases_) {
        if (!canvas->is_active_and_enabled()) continue;
        const Canvas_scaler* scaler = canvas->game_object().get<Canvas_scaler>();
        const float scale =
            scaler && scaler->is_active_and_enabled() ? scaler->scale_factor(w, h) : 1.0f;
        finest = std::max(finest, scale * canvas->reference_pixels_per_unit());
    }
    return finest;
}

}  // namespace platform
