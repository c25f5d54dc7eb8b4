/*
 * Keeps each object's cached active flag in step with its own switch and its parent's flag, and
 * passes activation, registration and destruction on to the scene manager. Switching an object or
 * changing its parent leads to refresh_activation, which walks down the tree.
 */
#include "platform/game_object.h"

#include "platform/scene.h"
#include "platform/scene_manager.h"

namespace platform {

Game_object::Game_object(Scene& scene, std::string object_name)
    : name(std::move(object_name)), scene_(&scene), transform_(*this) {}

Game_object::~Game_object() = default;

Scene_manager& Game_object::manager() const {
    return scene_->manager();
}

Game_object* Game_object::parent_object() const {
    Transform* parent = transform_.parent();
    return parent ? &parent->game_object() : nullptr;
}

void Game_object::set_active(bool active) {
    if (active == active_self_) return;
    active_self_ = active;
    refresh_activation();
}

void Game_object::refresh_activation() {
    const Game_object* parent = parent_object();
    // Reads the parent's cached flag, so a parent must be updated before its children. A reaped
    // object stays inactive whatever its switch says.
    const bool now_active = active_self_ && (!parent || parent->active_in_hierarchy_) && !reaped_;
    if (now_active == active_in_hierarchy_) return;
    // Set before the hooks run, so that they and the children below see the new state.
    active_in_hierarchy_ = now_active;
    Scene_manager& m = manager();
    // Index loops: hooks may add behaviours or children while we walk.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        if (active_in_hierarchy_ != now_active) return;  // a hook flipped us back
        if (now_active)
            m.activate(*behaviours_[i]);
        else
            m.deactivate(*behaviours_[i]);
    }
    const auto& children = transform_.children();
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->game_object().refresh_activation();
}

// Registers the behaviour even on an inactive object; activation then waits for
// refresh_activation.
void Game_object::attach(std::unique_ptr<Behaviour> behaviour) {
    Scene_manager& m = manager();
    Behaviour& b = *behaviour;
    b.owner_ = this;
    b.creation_index_ = m.next_creation_index_++;
    behaviours_.push_back(std::move(behaviour));
    m.register_behaviour(b);
    if (active_in_hierarchy_ && !destroy_pending_) m.activate(b);
}

void Game_object::on_parent_changed() {
    Game_object* parent = parent_object();
    // The scene changes first, so hooks run by the refresh already find the object in its parent's
    // scene. An object without a parent keeps its scene.
    if (parent && parent->scene_ != scene_) manager().move_to_scene(*this, *parent->scene_);
    refresh_activation();
}

void Game_object::destroy() {
    if (destroy_pending_) return;
    // Mark the whole subtree, so destroy() of a child later this frame is a no-op.
    std::vector<Transform*> stack{&transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->game_object().destroy_pending_ = true;
        for (Transform* child : t->children())
            stack.push_back(child);
    }
    // Only the top of the subtree is queued; the objects below are just marked.
    manager().queue_destroy(*this);
}

}  // namespace platform
