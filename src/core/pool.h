#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine.h"
#include "platform/prefab.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"

/// A pool of pre-made copies of a prefab, handed out and taken back instead of created and
/// destroyed. T is the copy's main behaviour (what the prefab returns).
///
/// Scene: copies are built in the scene given to fill(), or, when none was given, in the
/// active scene at the moment each copy is made. The pool holds plain pointers, so it must be
/// cleared (and filled again) when its objects' scene goes away; clear() also forgets the
/// scene given to fill(). The object that fills a pool for its scene releases it when it goes
/// (Pool_filler for the effect pools, Match for the ghost pools).
///
/// Inactive copies: the prefab is only a recipe, so there is no template object to switch
/// off. Instead each copy is switched off inside its build, before its behaviours wake, just
/// as a copy of an inactive template would be. The copies fill() makes are woken there
/// (awake, while inactive), so their set-up work is not done in play; on_enable comes when a
/// copy is handed out. Copies are named after the built object plus a running number.
template <class T>
class Pool final {
public:
    /// Handed out and not yet returned, in hand-out order.
    std::vector<T*> active;
    /// Ready for reuse; the front is used first.
    std::vector<T*> inactive;
    /// The recipe for new copies.
    platform::Prefab<T> prefab;
    /// Called on every object handed out, after it was activated, when set.
    std::function<void(T&)> reset;

    /// Empty, without a prefab or reset callback.
    Pool() = default;

    /// Stores the prefab and builds start_count inactive copies, appended to `inactive`, in
    /// scene (nullptr: the active scene).
    void fill(const platform::Prefab<T>& template_prefab, int start_count,
              platform::Scene* scene = nullptr) {
        prefab = template_prefab;
        scene_ = scene;
        // Handing out and taking back the pre-made copies moves pointers between the two
        // lists; with room for all of them that allocates nothing in play.
        const std::size_t copies = active.size() + inactive.size() + std::max(start_count, 0);
        active.reserve(copies);
        inactive.reserve(copies);
        for (int i = 0; i < start_count; ++i) {
            T* copy = make_copy();
            if (!copy) break;
            copy->game_object().scene().manager().wake(copy->game_object());
            inactive.push_back(copy);
        }
    }

    /// Hands out the front of `inactive`, or a new copy when none is left: activates it,
    /// appends it to `active` and resets it. nullptr when a copy is needed but there is no
    /// prefab or no scene to build in.
    T* activate() {
        T* object = nullptr;
        if (!inactive.empty()) {
            object = inactive.front();
            inactive.erase(inactive.begin());
        } else {
            object = make_copy();
            if (!object) return nullptr;
        }
        object->game_object().set_active(true);
        active.push_back(object);
        if (reset) reset(*object);
        return object;
    }

    /// activate(), then sets the object's world position (after the reset callback).
    T* activate_with_position(glm::vec3 position) {
        T* object = activate();
        if (object) object->transform().set_position(position);
        return object;
    }

    /// Takes back an object handed out by this pool and deactivates it; false (and nothing
    /// changed) for any other object.
    bool deactivate(T* object) {
        auto found = std::find(active.begin(), active.end(), object);
        if (found == active.end()) return false;
        active.erase(found);
        inactive.push_back(object);
        object->game_object().set_active(false);
        return true;
    }

    /// Forgets every object (neither deactivated nor destroyed) and the scene. The prefab,
    /// the reset callback and the running number stay.
    void clear() {
        active.clear();
        inactive.clear();
        scene_ = nullptr;
    }

    /// clear(), and the recipe goes too, so the pool hands out nothing until it is filled
    /// again: for when the scene that owns its copies goes away (a recipe may point into it).
    void release() {
        clear();
        prefab = {};
    }

    /// The scene new copies go to: the one given to fill(), else the active scene (nullptr
    /// when there is none).
    platform::Scene* target_scene() const {
        if (scene_) return scene_;
        return platform::Engine::exists() ? platform::Engine::get().scenes().active_scene()
                                          : nullptr;
    }

private:
    T* make_copy() {
        platform::Scene* scene = target_scene();
        if (!prefab || !scene) return nullptr;
        T* copy = nullptr;
        {
            // Switch the copy off before the scope ends, so it does not wake yet.
            platform::Scene_manager::Build_scope scope(scene->manager());
            copy = &prefab.instantiate(*scene);
            copy->game_object().set_active(false);
        }
        platform::Game_object& object = copy->game_object();
        object.name += std::to_string(current_index_);
        ++current_index_;
        return copy;
    }

    platform::Scene* scene_ = nullptr;
    int current_index_ = 0;
};
