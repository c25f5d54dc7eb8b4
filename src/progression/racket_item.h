#pragma once

namespace platform {
class Audio_clip;
struct Sprite;
}  // namespace platform

/// One racket of the catalogue (content: assets/tuning.toml). Items live for the whole run;
/// everything that holds one borrows it.
class Racket_item final {
public:
    /// Picture of the plain racket.
    const platform::Sprite* sprite = nullptr;
    /// Picture of the gold variant.
    const platform::Sprite* golden = nullptr;
    /// Offset of the player's hands from the racket's centre line, in world units.
    float hands_width = 0.0f;
    /// The racket's identity in the records ("racket_<id>") and in selected_racket. The
    /// racket with id 0 is never offered by chests.
    int id = 0;
    /// The racket's hit sound; its data is loaded while a match runs.
    platform::Audio_clip* audio = nullptr;
};
