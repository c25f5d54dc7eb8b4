#pragma once

namespace platform {
class Scene;
class Scene_manager;
}  // namespace platform

class Floor_trail;
class Hit_effect;

/// Name of the demo scene that plays every hit and dust effect over and over.
inline constexpr const char* effects_scene_name = "effects";

/// Builds a hit burst: a root with the Hit_effect, the ring and star particle systems on
/// children and the anchor. With sort_by_anchor the systems are drawn among the figures,
/// ordered by the anchor's height (for bursts between figures); otherwise they are drawn on
/// the effect layer above everything in the world. The copy is woken when the caller's build
/// ends. The sprites come from the engine's atlas.
Hit_effect& build_hit_effect(platform::Scene& scene, bool sort_by_anchor = true);

/// Builds a floor dust puff: a sprite renderer under the figures with the five-frame puff
/// flip-book and its Floor_trail.
Floor_trail& build_floor_trail(platform::Scene& scene);

/// Builds the demo: a pool filler, a running Bob who leaves puffs, a ghost touching Bob with
/// a burst between them, a burst hanging in the air, a ball sent off with a fan of sparks
/// and a ball bouncing up dust.
void build_effects_scene(platform::Scene& scene);

/// Registers build_effects_scene under effects_scene_name.
void register_effects_scene(platform::Scene_manager& scenes);
