#pragma once

#include <functional>
#include <utility>

#include "platform/scene.h"
#include "platform/scene_manager.h"

namespace platform {

/// A recipe for an object hierarchy: each instantiate() builds a fresh copy and returns
/// its main behaviour. Behaviours of the copy wake when the builder has returned, so the
/// builder can set every field first.
template <class T>
class Prefab final {
public:
    using Builder = std::function<T&(Scene&)>;

    Prefab() = default;
    explicit Prefab(Builder builder) : builder_(std::move(builder)) {}

    explicit operator bool() const { return static_cast<bool>(builder_); }

    /// Builds a copy in scene. The prefab must have a builder.
    T& instantiate(Scene& scene) const {
        Scene_manager::Build_scope scope(scene.manager());
        return builder_(scene);
    }

    /// Builds a copy in parent's scene and puts it under parent (local pose kept).
    T& instantiate(Transform& parent) const {
        Scene_manager::Build_scope scope(parent.game_object().manager());
        T& made = builder_(parent.game_object().scene());
        made.transform().set_parent(&parent, false);
        return made;
    }

private:
    Builder builder_;
};

}  // namespace platform
