#pragma once

/// Value remapping and the periodic, bounce and spring curves that animations and motions
/// share. All allocation-free.
namespace Curves {

/// value mapped from min_from..max_from onto min_to..max_to; with clamp, limited to the
/// range between min_to and max_to (in either order).
float remap_clamp(float value, float min_from, float max_from, float min_to = 0.0f,
                  float max_to = 1.0f, bool clamp = true);
/// value mapped from 0..1 onto min_to..max_to, clamped like remap_clamp.
float remap_from_01(float value, float min_to, float max_to, bool clamp = true);
/// value mapped from min_from..max_from onto 0..1; with clamp, limited to 0..1.
float remap_to_01(float value, float min_from, float max_from, bool clamp = true);
/// t full turns in radians.
float turns_to_radians(float t);
/// One full sine (cosine) wave per unit of t.
float sine_wave(float t);
float cosine_wave(float t);
/// 0 at t = 0, 1 at t = 0.5, 0 at t = 1.
float pingpong_010(float t);
/// The three hops of Easing::Bounce::Out without its first fall: 0 at t = 0 and t = 1,
/// hops of heights 0.25, 0.0625 and 0.015625 in between.
float pure_bounce(float t);
/// One implicit-Euler step of a damped spring pulling value toward target_value; stable
/// for any timestep.
void spring(float& value, float& velocity, float target_value, float damping, float frequency,
            float timestep);

}  // namespace Curves
