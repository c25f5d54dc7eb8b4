#pragma once

namespace platform {
class Scene;
class Scene_manager;
}  // namespace platform

/// Name of the engine's sample scene, started with --scene sandbox.
inline constexpr const char* sandbox_scene_name = "sandbox";

/// Builds the sandbox, a small scene that shows the engine at work and serves as the
/// example for scene builders. Its camera sees at least 9.5 × 16 units:
/// - a walled box (Box_collider walls, "box_*") with a ball ("ball": Rigid_body and
///   Circle_collider, lossless and frictionless) that bounces around it for ever and plays
///   the "ball_thump" clip on its Audio_source at every bounce;
/// - sprites overlapping in sorting order: a star in the effect layer over two ghosts in
///   the characters layer, where the ghost made first ("front_ghost") has the higher order;
/// - a ghost ("masked_ghost") seen through a floor hole ("hole"), a Sprite_mask that cuts
///   off its head and its hem;
/// - a burst of stars ("burst", a Particle_system) every second;
/// - a UI title "sandbox" and a button ("clicks_button") whose label ("clicks_label") counts
///   its clicks, "clicks: N".
/// The scene steps the physics world itself, one step of 1/60 s per tick of frame time.
/// Needs the sprite atlas, the UI font and the game's sounds loaded (game_setup's prepare).
void build_sandbox_scene(platform::Scene& scene);

/// Registers build_sandbox_scene under sandbox_scene_name.
void register_sandbox_scene(platform::Scene_manager& scenes);
