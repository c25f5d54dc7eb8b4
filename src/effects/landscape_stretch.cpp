#include "effects/landscape_stretch.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/ui_node.h"
#include "platform/ui_system.h"

namespace {

/// The rect's laid-out size in reference units: what the anchors span of the parent plus
/// the size delta.
glm::vec2 span_of_parent(const platform::Transform& element, glm::vec2 parent_size) {
    return (element.rect.anchor_max - element.rect.anchor_min) * parent_size;
}

/// The size of the element's parent as last laid out, or false when not laid out.
bool parent_size(const platform::Transform& element, glm::vec2& size) {
    if (!element.parent() || !platform::Engine::exists()) return false;
    const platform::Ui_node* node = platform::Engine::get().ui().find_node(*element.parent());
    if (!node) return false;
    size = {node->rect.width, node->rect.height};
    return true;
}

}  // namespace

void Landscape_stretch::start() {
    if (!rect) rect = &transform();
    glm::vec2 size{0.0f};
    if (parent_size(*rect, size)) rect->rect.size_delta = size - span_of_parent(*rect, size);
    do_it();
}

void Landscape_stretch::do_it() {
    if (!rect || !platform::Engine::exists()) return;
    const glm::ivec2 screen = platform::Engine::get().ui().screen_size();
    if (!(screen.y < screen.x)) return;
    glm::vec2 size{0.0f};
    if (!parent_size(*rect, size)) return;
    const glm::vec2 current = span_of_parent(*rect, size) + rect->rect.size_delta;
    rect->rect.size_delta.x = current.y * value - span_of_parent(*rect, size).x;
}
