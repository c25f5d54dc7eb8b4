#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.h"

namespace platform {

class Behaviour;

/// Builds a scene's objects, as an editor's saved scene would hold them.
using Scene_builder = std::function<void(Scene&)>;

/// Loaded scenes, the registry of behaviours and the frame phases that call them.
///
/// Frame phases: start (behaviours that became live and never started), update,
/// late_update, end_of_frame (hooks, then deferred destroys, then scene loads). Within a
/// phase behaviours run by execution_order, then creation order. Behaviours added during
/// a phase first run in the next frame; destroyed ones stay until the end of the frame.
class Scene_manager final {
public:
    Scene_manager();
    Scene_manager(const Scene_manager&) = delete;
    Scene_manager& operator=(const Scene_manager&) = delete;
    /// Destroys every scene (on_disable and on_destroy run).
    ~Scene_manager();
    /// Destroys every object of every scene now, kept ones included (shut-down, tests).
    void unload_all();

    /// Defers wake-ups while a builder runs, so it can set fields before awake.
    class Build_scope final {
    public:
        explicit Build_scope(Scene_manager& manager) : manager_(manager) {
            ++manager_.build_depth_;
        }
        ~Build_scope() { manager_.end_build(); }
        Build_scope(const Build_scope&) = delete;
        Build_scope& operator=(const Build_scope&) = delete;

    private:
        Scene_manager& manager_;
    };

    void register_scene(std::string name, Scene_builder builder);
    bool has_scene(std::string_view name) const;
    /// The names of the registered scenes, sorted.
    std::vector<std::string> scene_names() const;

    /// Replaces every loaded scene with the named one at the end of this frame; objects
    /// kept with dont_destroy_on_load stay. False (and nothing queued) for an unknown name.
    bool load_scene(std::string_view name);
    /// Adds the named scene beside the loaded ones at the end of this frame.
    bool load_scene_additive(std::string_view name);
    /// Builds a scene at once; for start-up and tests, never from inside a frame's phases.
    Scene* load_scene_now(std::string_view name, bool additive = false);
    /// An empty scene, made at once (tests, tools).
    Scene& create_scene(std::string name);

    /// The scene new objects go to by default: the most recent non-additive load.
    Scene* active_scene() const { return active_; }
    /// Holds the objects kept across loads.
    Scene& persistent_scene() { return *persistent_; }
    /// Moves the root of object's hierarchy into the persistent scene.
    void dont_destroy_on_load(Game_object& object);
    /// Runs awake now (at the end of the build when inside one) on every behaviour of
    /// object's hierarchy that has not woken yet, inactive ones included, without enabling
    /// them: a pool's pre-made copies do their set-up work at fill time, not in play.
    void wake(Game_object& object);
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    Scene* find_scene(std::string_view name) const;

    void run_start_phase();
    void run_update_phase();
    void run_late_update_phase();
    /// end_of_frame hooks, then deferred destroys, then queued scene loads.
    void run_end_of_frame();
    void broadcast_application_pause(bool paused);
    void broadcast_application_quit();

    /// Called with a scene's name after it was built.
    std::function<void(const std::string&)> on_scene_loaded;

    /// Number of behaviours in the registry (tests and diagnostics).
    std::size_t behaviour_count() const { return registry_.size() + added_.size(); }

private:
    friend class Game_object;
    friend class Behaviour;
    friend class Scene;

    struct Pending_load {
        std::string name;
        bool additive;
    };

    void end_build();
    void register_behaviour(Behaviour& behaviour);
    void merge_added();
    /// The object's hierarchy became active or inactive: wake, enable or disable.
    void activate(Behaviour& behaviour);
    void deactivate(Behaviour& behaviour);
    void queue_destroy(Game_object& object);
    void process_destroys();
    void destroy_now(Game_object& object);
    void unload_scene(Scene& scene);
    void carry_out_load(const Pending_load& load);
    void move_to_scene(Game_object& root, Scene& target);
    template <class Hook>
    void walk(Hook&& hook);

    std::vector<std::pair<std::string, Scene_builder>> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* persistent_ = nullptr;
    Scene* active_ = nullptr;

    std::vector<Behaviour*> registry_;  // sorted by (execution_order, creation_index)
    std::vector<Behaviour*> added_;     // added during a walk, merged after it
    std::vector<Behaviour*> awake_queue_;
    std::vector<Game_object*> destroy_queue_;
    std::vector<Pending_load> pending_loads_;
    std::uint64_t next_creation_index_ = 1;
    int build_depth_ = 0;
    int walk_depth_ = 0;
    std::vector<std::unique_ptr<Game_object>> graveyard_;  // freed after the registry forgot them
    bool processing_awakes_ = false;
    std::vector<Game_object*> scratch_;
};

}  // namespace platform
