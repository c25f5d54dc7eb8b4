#pragma once

#include <array>

#include <glm/vec2.hpp>

#include "core/timer.h"
#include "platform/behaviour.h"

class Ball_settings;

class Match;
namespace platform {
class Circle_collider;
class Collider;
class Rigid_body;
class Sprite_renderer;
class Transform;
struct Collision;
}  // namespace platform

/// The ball. On the floor plane it is a rigid_body body flying at its settings' constant speed
/// along current_direction; walls reflect it physically, ghosts and the racket redirect it.
/// Its height is simulated: the visible ball `real` rides a parabolic arc above the floor
/// point, one arc per bounce period, over a shadow on the floor point. A served ball waits
/// at the arena's centre, bobbing, until the racket hits it; then it is in play (the ghost
/// collider's object is active) until it is taken out again.
///
/// The match controller drives it: do_update once per frame after the input, and
/// set_velocity with the body's velocity after the physics steps. Contacts arrive through
/// on_collision_enter and on_trigger_enter.
///
/// Scene set-up: the Ball sits on the object that carries `body` and the ball's own circle
/// collider (the one that meets the walls), inside `ball_container`. `ghost_collider` is a
/// circle collider on its own child object on the "ball" layer (the layer ghosts listen to);
/// `swing_trigger` a trigger on the "ball_swing" layer. The layer matrix should let only the
/// own collider meet walls and only the ghost collider meet ghosts, so each contact is
/// reported once. Walls and ball need frictionless, fully elastic contacts.
class Ball final : public platform::Behaviour {
public:
    /// The match it plays in (scene; required).
    Match* match = nullptr;

    /// World position of the visible ball in the previous frame (kept by the motion blur).
    glm::vec2 last_position{0.0f};
    /// World position of the floor point in the previous frame (kept the same way).
    glm::vec2 last_shadow_pos{0.0f};
    /// Local position of the visible ball before the latest height update.
    glm::vec2 last_height{0.0f};
    /// The settings in use (borrowed).
    const Ball_settings* settings = nullptr;
    /// scene: the normal settings.
    const Ball_settings* normal_settings = nullptr;
    /// scene: marker shown while a served ball waits.
    platform::Transform* pointer = nullptr;
    /// scene: the reach trigger the racket's reach circle meets.
    platform::Circle_collider* swing_trigger = nullptr;
    /// scene: the collider that meets ghosts, on its own child object; that object is active
    /// exactly while the ball is in play.
    platform::Circle_collider* ghost_collider = nullptr;
    /// scene: the visible ball, at local (0, height, 0) above the floor point.
    platform::Transform* real = nullptr;
    /// scene: renderer of the serve look.
    platform::Sprite_renderer* ball_start_sprite = nullptr;
    /// Diagnostic markers, optional (the game's builder leaves them unset); debug_in goes to
    /// each ghost contact point.
    platform::Transform* debug_normal = nullptr;
    platform::Transform* debug_in = nullptr;
    platform::Transform* debug_out = nullptr;
    /// scene: the ball sprite; its colour shows the strike count.
    platform::Sprite_renderer* renderer = nullptr;
    /// scene: the squashed ball.
    platform::Sprite_renderer* ball_squash = nullptr;
    /// scene: the shadow on the floor point.
    platform::Sprite_renderer* shadow = nullptr;
    /// scene: the bounce preview; the parent of `arrow` is shown and hidden as a whole.
    platform::Sprite_renderer* arrow = nullptr;
    platform::Sprite_renderer* arrow2 = nullptr;
    platform::Sprite_renderer* arrow_head = nullptr;
    /// scene: the parent holding the ball; hiding it takes the ball out of the arena.
    platform::Transform* ball_container = nullptr;
    /// scene: shadow of the serve look.
    platform::Transform* start_shadow = nullptr;
    /// scene: the serve-look object; while it is active the ball floats.
    platform::Transform* ball_start = nullptr;
    /// scene: the ball's rigid_body body.
    platform::Rigid_body* body = nullptr;
    /// One bounce period.
    Timer bounce_timer;
    /// Fade of the bounce preview.
    Timer arrow_timer{6};
    /// Unit flight direction, or (0, 0).
    glm::vec2 current_direction{0.0f};
    /// Frames after a counted wall hit (or a racket hit) in which wall hits do not count.
    static constexpr int wall_frames = 4;
    Timer wall_timer{wall_frames};
    /// The preview is out of date and fading out.
    bool direction_changed = false;
    /// The preview shows two bounces.
    bool double_arrow = false;
    /// Alpha carried over from an interrupted fade, 0..1.
    float arrow_offset = 0.0f;
    /// One period of the serve bobbing.
    Timer floating_timer;
    /// Buffer of the overlap test at racket hits.
    std::array<platform::Collider*, 4> wall_hits{};
    /// scene: the ball's own circle collider; found on the ball's object when unset.
    platform::Circle_collider* own_collider = nullptr;

    /// Length of the preview arrows and of the rays that place them, world units.
    static constexpr float arrow_length = 4.856f;

    /// Stops the game naming the first part the builder did not give (all but the
    /// diagnostic markers; own_collider may be left to awake to find).
    void require_parts() const;
    /// Finds the own collider when the scene left it unset and checks the parts.
    void awake() override;
    /// Out of play and at rest: velocity zero, ghost collider's object inactive, preview
    /// transparent.
    void on_enable() override;
    /// Remembers the positions, applies the normal settings and the no-strike colour.
    void start() override;

    /// Takes s as the settings in use: collider radii, sprites, which preview renderers are
    /// enabled (easy difficulty and no homing) and the strike display's row position.
    void set_ball_settings(const Ball_settings* s);
    /// Flies along v normalised at the settings' speed ((0, 0) stops the ball); every
    /// velocity of the ball goes through here.
    void set_velocity(glm::vec2 v);
    /// The kind's trail factors (x: width, y: texture advance); 1 and 1 without settings.
    glm::vec2 trail_factors() const;
    /// Marks the bounce preview out of date: it fades out and is recomputed.
    void direction_change();
    /// Shows exactly the looks asked for; the shadow shows unless the serve look does.
    void set_renderer(bool squash = false, bool start = false, bool normal = false);
    /// Places the visible ball at its height on the arc for the bounce timer's progress.
    void calculate_height();
    /// The per-frame step: serve, serve bobbing, floor bounces, height, homing, velocity and
    /// the bounce preview.
    void do_update();
    /// Turns current_direction toward the ghost nearest in angle ahead within the homing
    /// range; the pull fades with the distance.
    void do_honing();
    /// Fades the preview and recomputes it when a fade-out has ended.
    void update_arrows();
    /// Places the preview arrows along the next one or two wall bounces.
    void calculate_arrows();

    /// The racket hit: flies along direction (turned randomly by up to 8 degrees in keyboard
    /// mode), puts the ball in play mid-arc, resets the strikes and freezes the game briefly.
    void do_ball_hit(glm::vec2 direction);
    /// Wall contacts count strikes (debounced) and sound; ghost contacts rebound the ball.
    void on_collision_enter(const platform::Collision& collision) override;
    /// The desktop swing area catches the ball once per swing.
    void on_trigger_enter(platform::Collider& other) override;

private:
    void on_wall_contact(glm::vec2 point, glm::vec2 normal);
    void on_ghost_contact(const platform::Collision& collision);
    /// Alpha of all three preview sprites.
    void set_arrow_alpha(float alpha);
};
