#pragma once

#include <cstdint>

namespace platform {

class Game_object;
class Transform;
class Collider;
struct Collision;

/// A piece of behaviour attached to a Game_object. The engine calls the hooks below at
/// fixed points of the frame; see Scene_manager for the frame order.
class Behaviour {
public:
    Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;
    virtual ~Behaviour() = default;

    Game_object& game_object() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    /// Enabling an awake behaviour on an active object calls on_enable at once; disabling
    /// a live one calls on_disable at once.
    void set_enabled(bool enabled);
    /// Enabled, and its object active in the hierarchy, and awake.
    bool is_active_and_enabled() const;

    /// Lower runs earlier within each phase; ties run in creation order. Set it in the
    /// constructor: it is read once, when the behaviour is added.
    int execution_order = 0;

    /// Once, when the object is first active in the hierarchy (after its builder returned).
    virtual void awake() {}
    /// After awake, and on every re-activation or re-enabling.
    virtual void on_enable() {}
    /// Once, at the start of the update phase of the first frame in which it is live.
    virtual void start() {}
    virtual void update() {}
    /// After every update of the frame.
    virtual void late_update() {}
    /// After every late_update, before deferred destroys and scene loads: clear one-frame flags.
    virtual void end_of_frame() {}
    virtual void on_disable() {}
    /// Once, when its object is destroyed (only for behaviours that were awake).
    virtual void on_destroy() {}
    /// The app went to the background (true) or came back (false).
    virtual void on_application_pause(bool /*paused*/) {}
    virtual void on_application_quit() {}

    /// Physics reports, delivered after the physics step that found them.
    virtual void on_collision_enter(const Collision& /*collision*/) {}
    virtual void on_trigger_enter(Collider& /*other*/) {}
    virtual void on_trigger_stay(Collider& /*other*/) {}

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    std::uint64_t creation_index() const { return creation_index_; }

private:
    friend class Game_object;
    friend class Scene_manager;

    Game_object* owner_ = nullptr;
    std::uint64_t creation_index_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool awake_pending_ = false;
    bool wake_requested_ = false;  // wake(): awake even while inactive
    bool live_ = false;            // on_enable delivered, on_disable not yet
    bool started_ = false;
    bool destroyed_ = false;
};

}  // namespace platform
