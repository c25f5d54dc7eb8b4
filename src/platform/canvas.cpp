/*
 * Flattens the object tree below a canvas into a list of nodes, depth first, with parents ahead of
 * their children. layout() empties the list, fixes the scale and pushes the canvas as node 0;
 * add_children() then recurses from there, each node building its matrix, alpha and pointer flags
 * on its parent's entry. Nodes hold raw object pointers and parent indices, so the list describes
 * the tree only as it stood at the last layout.
 */
#include "platform/canvas.h"

#include "platform/canvas_group.h"
#include "platform/canvas_scaler.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/graphic.h"
#include "platform/rect_layout.h"

namespace platform {

namespace {

/// Folds the canvas group on the object (if live) into the node's inherited state.
void apply_group(const Game_object& object, Ui_node& node) {
    const Canvas_group* group = object.get<Canvas_group>();
    if (!group || !group->is_active_and_enabled()) return;
    // Alpha multiplies and the flags can only turn off: 0.5 inside 0.5 gives 0.25, and an inner
    // group cannot switch back on what an outer one switched off.
    node.alpha *= group->alpha;
    node.blocks_raycasts = node.blocks_raycasts && group->blocks_raycasts;
    node.interactable = node.interactable && group->interactable;
}

}  // namespace

void Canvas::on_enable() {
    if (Engine::exists()) Engine::get().ui().register_canvas(*this);
}

void Canvas::on_disable() {
    if (Engine::exists()) Engine::get().ui().unregister_canvas(*this);
    nodes_.clear();
}

float Canvas::reference_pixels_per_unit() const {
    const Canvas_scaler* scaler = game_object().get<Canvas_scaler>();
    return scaler ? scaler->reference_pixels_per_unit : 100.0f;
}

bool Canvas::nested() const {
    for (const Game_object* o = game_object().parent_object(); o; o = o->parent_object()) {
        const Canvas* outer = o->get<Canvas>();
        if (outer && outer->is_active_and_enabled()) return true;
    }
    return false;
}

void Canvas::layout(int width, int height) {
    nodes_.clear();
    const float w = static_cast<float>(width > 0 ? width : 0);
    const float h = static_cast<float>(height > 0 ? height : 0);
    const Canvas_scaler* scaler = game_object().get<Canvas_scaler>();
    scale_ = scaler && scaler->is_active_and_enabled() ? scaler->scale_factor(w, h) : 1.0f;
    // A screen 1600 pixels wide at scale 2 gives a canvas 800 units wide.
    size_ = glm::vec2(w, h) / scale_;

    Ui_node root;
    root.object = &game_object();
    root.canvas = this;
    root.graphic = root.object->get<Graphic>();
    // A pure scale without translation, so unit (0, 0) maps to screen pixel (0, 0).
    root.to_screen = glm::mat3(scale_, 0.0f, 0.0f, 0.0f, scale_, 0.0f, 0.0f, 0.0f, 1.0f);
    root.rect = Rect{0.0f, 0.0f, size_.x, size_.y};
    apply_group(*root.object, root);
    transform().screen_rect = Rect{0.0f, 0.0f, w, h};
    nodes_.push_back(root);
    add_children(0);
}

void Canvas::add_children(int index) {
    const Transform& parent_transform = nodes_[static_cast<std::size_t>(index)].object->transform();
    for (Transform* child : parent_transform.children()) {
        Game_object& object = child->game_object();
        // Skipping an inactive child leaves out its whole subtree, as the recursion never goes
        // below it.
        if (!object.active_in_hierarchy()) continue;
        // Fetched anew each time: the recursion below may grow nodes_.
        const Ui_node& parent = nodes_[static_cast<std::size_t>(index)];
        const Rect_placement placement = Rect_layout::place(parent.rect, child->rect);
        Ui_node node;
        node.object = &object;
        node.canvas = this;
        node.graphic = object.get<Graphic>();
        node.parent = index;
        // The parent's matrix stands on the left, so a point passes through the child's own matrix
        // first and then through everything above it.
        node.to_screen = parent.to_screen * Rect_layout::local_matrix(placement.pivot_position,
                                                                      child->local_rotation(),
                                                                      child->local_scale());
        node.rect = placement.local_rect;
        node.alpha = parent.alpha;
        node.blocks_raycasts = parent.blocks_raycasts;
        node.interactable = parent.interactable;
        apply_group(object, node);
        child->screen_rect = Rect_layout::bounds(node.to_screen, node.rect);
        // Pushed before its own children, so that they can find it by index and are drawn over it.
        nodes_.push_back(node);
        add_children(static_cast<int>(nodes_.size()) - 1);
    }
}

}  // namespace platform
