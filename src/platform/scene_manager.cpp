/*
 * Keeps the loaded scenes and a sorted list of raw pointers to their behaviours, and calls the
 * behaviours' hooks phase by phase. A frame runs start, update, late update and end of frame in
 * that order; the last also frees destroyed objects and then carries out queued loads. Awakes wait
 * in a queue while a build scope is open, and newly registered behaviours wait while the list is
 * walked. Destroyed objects pass through a graveyard, so the pointers to their behaviours are
 * dropped before the memory goes.
 */
#include "platform/scene_manager.h"

#include <algorithm>
#include <cassert>

#include "platform/behaviour.h"

namespace platform {

namespace {

bool runs_before(const Behaviour* a, const Behaviour* b) {
    // Order 0 made seventh runs before order 1 made third; between equal orders the earlier made
    // goes first. Insertion searches the registry with this, so an execution_order changed after
    // registration would break the sorting.
    if (a->execution_order != b->execution_order) return a->execution_order < b->execution_order;
    return a->creation_index() < b->creation_index();
}

}  // namespace

Scene_manager::Scene_manager() {
    // The persistent scene has to come first: unload_all treats index 0 as the one scene to keep.
    scenes_.push_back(std::make_unique<Scene>(*this, "persistent"));
    persistent_ = scenes_.back().get();
    registry_.reserve(1024);
    added_.reserve(256);
    destroy_queue_.reserve(64);
}

Scene_manager::~Scene_manager() {
    unload_all();
}

void Scene_manager::unload_all() {
    // Newest scenes first, then the kept objects.
    for (std::size_t i = scenes_.size(); i-- > 1;)
        unload_scene(*scenes_[i]);
    // With three scenes the loop visits 2 and 1, so index 0 is emptied last. Only its objects go;
    // the scene stays, and persistent_ with it.
    unload_scene(*persistent_);
    process_destroys();
    scenes_.erase(scenes_.begin() + 1, scenes_.end());
    active_ = nullptr;
}

void Scene_manager::register_scene(std::string name, Scene_builder builder) {
    for (auto& entry : builders_) {
        // A known name gets the new builder in its old slot, so a name has one entry at most.
        if (entry.first == name) {
            entry.second = std::move(builder);
            return;
        }
    }
    builders_.emplace_back(std::move(name), std::move(builder));
}

bool Scene_manager::has_scene(std::string_view name) const {
    for (const auto& entry : builders_)
        if (entry.first == name) return true;
    return false;
}

std::vector<std::string> Scene_manager::scene_names() const {
    std::vector<std::string> names;
    names.reserve(builders_.size());
    for (const auto& entry : builders_)
        names.push_back(entry.first);
    std::sort(names.begin(), names.end());
    return names;
}

bool Scene_manager::load_scene(std::string_view name) {
    if (!has_scene(name)) return false;
    // The name is copied because the view may not outlive the call, while the load waits for the
    // end of the frame. Two calls in one frame are both carried out, in order.
    pending_loads_.push_back({std::string(name), false});
    return true;
}

bool Scene_manager::load_scene_additive(std::string_view name) {
    if (!has_scene(name)) return false;
    pending_loads_.push_back({std::string(name), true});
    return true;
}

Scene* Scene_manager::load_scene_now(std::string_view name, bool additive) {
    if (!has_scene(name)) return nullptr;
    carry_out_load({std::string(name), additive});
    // The replaced scenes' objects are still in the graveyard here, as the new scene is built
    // before they are freed.
    process_destroys();
    return scenes_.back().get();
}

Scene& Scene_manager::create_scene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(*this, std::move(name)));
    Scene& scene = *scenes_.back();
    if (!active_) active_ = &scene;
    return scene;
}

Scene* Scene_manager::find_scene(std::string_view name) const {
    for (const auto& scene : scenes_)
        if (scene.get() != persistent_ && scene->name() == name) return scene.get();
    return nullptr;
}

void Scene_manager::dont_destroy_on_load(Game_object& object) {
    Game_object* root = &object;
    // Climbs to the top because a hierarchy has to stay within one scene; moving a child alone
    // would part it from its parent's owner.
    while (Game_object* parent = root->parent_object())
        root = parent;
    move_to_scene(*root, *persistent_);
}

void Scene_manager::move_to_scene(Game_object& root, Scene& target) {
    Scene& source = root.scene();
    if (&source == &target) return;
    scratch_.clear();
    scratch_.push_back(&root);
    for (std::size_t i = 0; i < scratch_.size(); ++i)
        for (Transform* child : scratch_[i]->transform().children())
            scratch_.push_back(&child->game_object());
    for (Game_object* moving : scratch_) {
        auto& from = source.objects_;
        auto it = std::find_if(from.begin(), from.end(),
                               [&](const auto& p) { return p.get() == moving; });
        if (it == from.end()) continue;
        // Only the owning pointer changes lists, so references to the object stay valid.
        target.objects_.push_back(std::move(*it));
        from.erase(it);
        moving->scene_ = &target;
    }
}

void Scene_manager::end_build() {
    // A nested scope leaves the queue to the outermost one. A scope closed inside an awake leaves
    // it to the loop already running, which reaches the new entries in turn.
    if (--build_depth_ > 0 || processing_awakes_) return;
    processing_awakes_ = true;
    // Index loop: an awake may build more objects, whose behaviours join this queue.
    for (std::size_t i = 0; i < awake_queue_.size(); ++i) {
        Behaviour* b = awake_queue_[i];
        if (!b) continue;
        b->awake_pending_ = false;
        const bool wake_anyway = b->wake_requested_;
        b->wake_requested_ = false;
        // Behaviours of an inactive object stay asleep unless wake asked for them; for those,
        // activate runs awake but not on_enable.
        if ((b->owner_->active_in_hierarchy() || wake_anyway) && !b->destroyed_) activate(*b);
    }
    awake_queue_.clear();
    processing_awakes_ = false;
}

void Scene_manager::register_behaviour(Behaviour& behaviour) {
    // Inserting now could shift entries under the walk's index, so that one behaviour is called
    // twice.
    if (walk_depth_ > 0) {
        added_.push_back(&behaviour);
        return;
    }
    registry_.insert(std::upper_bound(registry_.begin(), registry_.end(), &behaviour, runs_before),
                     &behaviour);
}

void Scene_manager::merge_added() {
    for (Behaviour* b : added_)
        if (b)
            registry_.insert(std::upper_bound(registry_.begin(), registry_.end(), b, runs_before),
                             b);
    added_.clear();
}

void Scene_manager::wake(Game_object& object) {
    for (const std::unique_ptr<Behaviour>& b : object.behaviours()) {
        if (b->awoken_ || b->destroyed_) continue;
        if (build_depth_ > 0) {
            // Set even when the behaviour is queued already, since without it end_build would pass
            // over an inactive object.
            b->wake_requested_ = true;
            if (!b->awake_pending_) {
                b->awake_pending_ = true;
                awake_queue_.push_back(b.get());
            }
            continue;
        }
        activate(*b);  // awake; on_enable only if its object is active
    }
    for (Transform* child : object.transform().children())
        wake(child->game_object());
}

void Scene_manager::activate(Behaviour& b) {
    if (b.destroyed_) return;
    if (!b.awoken_) {
        if (build_depth_ > 0) {
            if (!b.awake_pending_) {
                b.awake_pending_ = true;
                awake_queue_.push_back(&b);
            }
            return;
        }
        b.awoken_ = true;
        b.awake();
    }
    // awake may have disabled the behaviour or deactivated its object.
    if (b.enabled_ && !b.live_ && b.owner_->active_in_hierarchy() && !b.destroyed_) {
        // Set before the hook, so an on_enable that leads to deactivate still gets its on_disable,
        // and one that leads back here is not run again.
        b.live_ = true;
        b.on_enable();
    }
}

void Scene_manager::deactivate(Behaviour& b) {
    if (!b.live_) return;
    b.live_ = false;
    b.on_disable();
}

template <class Hook>
void Scene_manager::walk(Hook&& hook) {
    ++walk_depth_;
    // The registry does not change during a walk: additions wait in added_, removals
    // happen only at the end of the frame.
    const std::size_t count = registry_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = registry_[i];
        // live_ is read at each step, so a behaviour disabled by an earlier hook of the same walk
        // is passed over.
        if (b && b->live_) hook(*b);
    }
    // Walks can nest; only the outermost merges, since an inner merge would shift the entries the
    // outer one is indexing.
    if (--walk_depth_ == 0) merge_added();
}

void Scene_manager::run_start_phase() {
    walk([](Behaviour& b) {
        if (!b.started_) {
            // Not reset on disabling, so start does not run again when the behaviour is enabled a
            // second time.
            b.started_ = true;
            b.start();
        }
    });
}

void Scene_manager::run_update_phase() {
    walk([](Behaviour& b) {
        // A behaviour that went live after the start phase is skipped until a later start phase
        // has reached it.
        if (b.started_) b.update();
    });
}

void Scene_manager::run_late_update_phase() {
    walk([](Behaviour& b) {
        if (b.started_) b.late_update();
    });
}

void Scene_manager::run_end_of_frame() {
    walk([](Behaviour& b) { b.end_of_frame(); });
    process_destroys();
    // Index loop: a builder may queue another load (an additive scene, say).
    for (std::size_t i = 0; i < pending_loads_.size(); ++i) {
        // A copy, since a builder that queues a load can make the vector reallocate and leave a
        // reference dangling.
        const Pending_load load = pending_loads_[i];
        carry_out_load(load);
        process_destroys();
    }
    pending_loads_.clear();
}

void Scene_manager::broadcast_application_pause(bool paused) {
    walk([paused](Behaviour& b) { b.on_application_pause(paused); });
}

void Scene_manager::broadcast_application_quit() {
    walk([](Behaviour& b) { b.on_application_quit(); });
}

void Scene_manager::queue_destroy(Game_object& object) {
    destroy_queue_.push_back(&object);
}

void Scene_manager::process_destroys() {
    // Index loop: on_destroy hooks may destroy more objects.
    for (std::size_t i = 0; i < destroy_queue_.size(); ++i)
        if (destroy_queue_[i]) destroy_now(*destroy_queue_[i]);
    destroy_queue_.clear();
    if (graveyard_.empty()) return;
    auto gone = [](const Behaviour* b) { return !b || b->destroyed_; };
    // The test reads destroyed_ through the pointer, so all three lists must be purged before the
    // graveyard is cleared.
    registry_.erase(std::remove_if(registry_.begin(), registry_.end(), gone), registry_.end());
    added_.erase(std::remove_if(added_.begin(), added_.end(), gone), added_.end());
    awake_queue_.erase(std::remove_if(awake_queue_.begin(), awake_queue_.end(), gone),
                       awake_queue_.end());
    graveyard_.clear();
}

void Scene_manager::destroy_now(Game_object& root) {
    if (root.reaped_) return;
    // Leave the hierarchy first, so everything below reads as inactive and is disabled.
    std::vector<Game_object*> subtree{&root};
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (Transform* child : subtree[i]->transform().children())
            subtree.push_back(&child->game_object());
    for (Game_object* object : subtree) {
        object->destroy_pending_ = true;
        // Marked before any hook runs, so find and roots no longer return these objects and a
        // repeated destroy_now returns at once.
        object->reaped_ = true;
    }
    for (Game_object* object : subtree) {
        object->active_in_hierarchy_ = false;
        for (std::size_t i = 0; i < object->behaviours_.size(); ++i)
            deactivate(*object->behaviours_[i]);
    }
    // A separate pass, so the subtree's on_disable hooks are done before its first on_destroy.
    // Behaviours that never woke get no on_destroy.
    for (Game_object* object : subtree) {
        for (std::size_t i = 0; i < object->behaviours_.size(); ++i) {
            Behaviour& b = *object->behaviours_[i];
            if (b.awoken_ && !b.destroyed_) b.on_destroy();
            b.destroyed_ = true;
        }
    }
    root.transform().detach_from_parent();
    // Forget queued references to the objects about to be freed.
    for (auto& queued : destroy_queue_)
        if (queued && queued->reaped_) queued = nullptr;
    // The objects are freed in process_destroys, after the registry dropped their behaviours.
    auto& objects = root.scene().objects_;
    // Stable, so the survivors keep the order that find and roots go by.
    auto dead = std::stable_partition(objects.begin(), objects.end(),
                                      [](const auto& p) { return !p->reaped_; });
    for (auto it = dead; it != objects.end(); ++it)
        graveyard_.push_back(std::move(*it));
    objects.erase(dead, objects.end());
}

void Scene_manager::unload_scene(Scene& scene) {
    // Repeat: a hook of a dying object may have made new objects in this scene.
    std::vector<Game_object*> roots;
    while (!scene.objects_.empty()) {
        // Roots are enough, as destroy_now takes whole subtrees. It moves objects to the graveyard
        // without freeing them, so these pointers can still be read.
        roots.clear();
        scene.roots(roots);
        for (Game_object* root : roots)
            if (!root->reaped_) destroy_now(*root);
    }
}

void Scene_manager::carry_out_load(const Pending_load& load) {
    auto builder = std::find_if(builders_.begin(), builders_.end(),
                                [&](const auto& e) { return e.first == load.name; });
    if (builder == builders_.end()) return;
    if (!load.additive) {
        // Counts down, so an erase does not shift the scenes still to be visited.
        for (std::size_t i = scenes_.size(); i-- > 0;) {
            if (scenes_[i].get() == persistent_) continue;
            unload_scene(*scenes_[i]);
            scenes_.erase(scenes_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        active_ = nullptr;
    }
    scenes_.push_back(std::make_unique<Scene>(*this, load.name));
    Scene& scene = *scenes_.back();
    // An additive load becomes active only when no scene is. This is settled before the builder
    // runs, so the builder already sees the right active scene.
    if (!load.additive || !active_) active_ = &scene;
    {
        // The scope ends before the callback below, so the new objects' awakes have run by then,
        // unless this load sits inside another build or an awake.
        Build_scope scope(*this);
        builder->second(scene);
    }
    if (on_scene_loaded) on_scene_loaded(scene.name());
}

}  // namespace platform
