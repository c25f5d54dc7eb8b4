#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/behaviour.h"
#include "platform/transform.h"

namespace platform {

class Scene;
class Scene_manager;

/// A named node of a scene: a transform, a physics layer and a list of behaviours.
/// Its scene owns it; it owns its behaviours. Create objects with Scene::create.
class Game_object final {
public:
    Game_object(Scene& scene, std::string name);
    Game_object(const Game_object&) = delete;
    Game_object& operator=(const Game_object&) = delete;
    ~Game_object();

    std::string name;
    /// Physics layer index (see Physics::layer).
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    Scene_manager& manager() const;

    /// Activates or deactivates this object; everything below follows (hooks included).
    void set_active(bool active);
    bool active_self() const { return active_self_; }
    /// Active itself and every parent active.
    bool active_in_hierarchy() const { return active_in_hierarchy_; }

    /// Adds a behaviour. On an active object it wakes at once, or when the builder that is
    /// making the object returns.
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& behaviour = *owned;
        attach(std::move(owned));
        return behaviour;
    }

    /// The first behaviour of type T on this object, or nullptr.
    template <class T>
    T* get() const {
        for (const auto& b : behaviours_)
            if (auto* found = dynamic_cast<T*>(b.get())) return found;
        return nullptr;
    }

    /// The first T on this object or below it, depth first in child order. Inactive
    /// objects are searched only with include_inactive.
    template <class T>
    T* get_in_children(bool include_inactive = false) const {
        if (!include_inactive && !active_in_hierarchy_) return nullptr;
        if (T* found = get<T>()) return found;
        for (Transform* child : transform_.children())
            if (T* found = child->game_object().get_in_children<T>(include_inactive)) return found;
        return nullptr;
    }

    /// Appends every T on this object and below it to out, depth first.
    template <class T>
    void get_all_in_children(std::vector<T*>& out, bool include_inactive = false) const {
        if (!include_inactive && !active_in_hierarchy_) return;
        for (const auto& b : behaviours_)
            if (auto* found = dynamic_cast<T*>(b.get())) out.push_back(found);
        for (Transform* child : transform_.children())
            child->game_object().get_all_in_children<T>(out, include_inactive);
    }

    /// The first T on this object or one of its parents.
    template <class T>
    T* get_in_parent() const {
        for (const Game_object* o = this; o; o = o->parent_object())
            if (T* found = o->get<T>()) return found;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }
    Game_object* parent_object() const;

    /// Destroys this object and everything below it at the end of the frame.
    void destroy();
    /// destroy() was called on this object or one above it.
    bool destroy_pending() const { return destroy_pending_; }

private:
    friend class Transform;
    friend class Scene;
    friend class Scene_manager;

    void attach(std::unique_ptr<Behaviour> behaviour);
    void on_parent_changed();
    void refresh_activation();

    Scene* scene_;
    Transform transform_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool destroy_pending_ = false;
    bool reaped_ = false;
};

}  // namespace platform
