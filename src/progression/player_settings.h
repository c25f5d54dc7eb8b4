#pragma once

/// Puts the player's settings records (Records::sound_volume, music_volume, fullscreen,
/// rumble) into effect. The screen-shake record is read by the match's camera itself.
class Player_settings final {
public:
    Player_settings() = delete;

    /// Phones have no window to switch; the fullscreen setting exists on desktop builds only.
#if defined(__ANDROID__) || defined(__IPHONEOS__)
    static constexpr bool has_window_modes = false;
#else
    static constexpr bool has_window_modes = true;
#endif

    /// The gain of a volume record's percent, 0..100 (clamped): squared, as a
    /// Volume_slider does, so the slider's travel sounds even to the ear.
    static float gain(int percent);
    /// The audio system's sound and music volumes from the records. Nothing without an
    /// engine.
    static void apply_volumes();
    /// Asks the engine for the window mode of the fullscreen record (desktop only).
    static void apply_fullscreen();
    /// The start-up's share, after the records are loaded: the volumes, and fullscreen when
    /// the record asks for it (a window stays as the command line made it otherwise, so
    /// --fullscreen still works with the record at 0).
    static void apply_at_start();
    /// Keeps the fullscreen record in step when the player switches the window with its
    /// own keys (hooked to Engine::on_fullscreen_switched at start-up).
    static void window_switched(bool fullscreen);

    /// How the pads rumble: a racket sending the ball off, and the player hurt.
    static constexpr float hit_rumble_strength = 0.35f;
    static constexpr int hit_rumble_ms = 80;
    static constexpr float hurt_rumble_strength = 1.0f;
    static constexpr int hurt_rumble_ms = 300;
    /// Asks the pads to rumble (strength 0..1 for milliseconds) unless the rumble record is
    /// off; pads without a motor, or no pad, feel nothing.
    static void rumble(float strength, int milliseconds);
};
