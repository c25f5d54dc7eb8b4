#pragma once

namespace platform {
class Game_object;
class Scene;
}  // namespace platform

/// Adds the leaderboard overlay to a scene: hidden, it shows while the leaderboard
/// service's own screen is open. Build it after the rest of canvas's UI, so it draws on
/// top; Leaderboard_window::open() tells a screen behind it to leave Escape alone.
void build_board_overlay(platform::Scene& scene, platform::Game_object& canvas);
