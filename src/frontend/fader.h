#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "core/animation_sequence.h"
#include "core/timer.h"
#include "platform/ads_listener.h"
#include "platform/behaviour.h"

namespace platform {
class Event_system;
class Image;
class Material;
}  // namespace platform

/// The scene's fader and the only way to change scenes: a short fade to black, then, when
/// due, an interstitial video, then the load of new_scene_name. It also dims and restores
/// the background materials behind windows, blocks UI input while it fades and runs the
/// advertising side of the rewarded video. One per scene.
///
/// Life: created black, fades in 3 frames later, then fades on request; after a fade-out
/// it saves all records in the next frame and loads the next scene (or shows the video
/// and loads on its finish report). Fades take 6 frames on the unscaled clock.
class Fader final : public platform::Behaviour, public platform::Ads_listener {
public:
    /// A background material and the colour its property has at full brightness.
    struct Mat_to_fade {
        /// Name of a colour property of mat.
        std::string property;
        glm::vec4 color{1.0f};
        /// The property's id, resolved from property when the fader is created.
        int id = -1;
        std::shared_ptr<platform::Material> mat;
    };

    /// Points since the last video from which leaving for "game" shows one.
    static constexpr int ad_score_counter_threshold = 50;
    static constexpr std::string_view video_placement = "video";
    static constexpr std::string_view reward_placement = "rewardedVideo";
    /// Length of every fade and the wait before the first fade-in, in frames.
    static constexpr int fade_frames = 6;
    static constexpr int load_delay_frames = 3;
    /// Frames of the music's fade-out before an interstitial.
    static constexpr int music_fade_frames = 6;

    /// The UI's event system, switched off while fading.
    platform::Event_system* event_system = nullptr;
    /// The black full-screen overlay in front of everything (the UI included).
    platform::Image* fade_overlay = nullptr;
    /// Background materials dimmed behind windows.
    std::vector<Mat_to_fade> mats;
    /// Brightness of the dimmed background, 0..1.
    float background_value = 0.5f;
    /// Set-up aid: when set at creation, each entry's color is read from its material.
    bool update = false;

    Animation_sequence fade;
    /// Background brightness and overlay clearness (1 clear, 0 black) at a fade's start
    /// and end.
    float start = 0.0f;
    float end = 1.0f;
    float start_overlay = 0.0f;
    float end_overlay = 1.0f;
    /// The running fade leads to a scene change, or to the rewarded video.
    bool is_fade_out = false;
    bool show_reward = false;
    /// The scene to load; set before or right after fade_out.
    std::string new_scene_name;
    /// The rewarded video finished (or was granted without one); never cleared.
    bool rewarded_ad_finished = false;
    /// The fade ended: act in the next frame.
    bool change_scene = false;
    Timer load_delay{load_delay_frames};
    bool first = true;

    /// Resolves the materials' property ids, builds the fade, shows black at once and
    /// starts listening to the ads service.
    void awake() override;
    /// Stops listening to the ads service.
    void on_destroy() override;
    /// The delayed first fade-in, the fade itself, and the scene change or video.
    void late_update() override;

    /// Background 0 → 1, overlay black → clear.
    void fade_in();
    /// Background 1 → background_value, overlay stays clear.
    void fade_out_background();
    /// Background background_value → 1, overlay stays clear.
    void fade_in_background();
    /// Background stays dimmed, overlay black → clear; applies the black at once but does
    /// not start a fade (the delayed first fade-in runs it).
    void tutorial_switch();
    /// Background stays dimmed, overlay black → clear: shows black at once and fades in.
    void fade_in_overlay();
    /// Background stays dimmed, overlay clear → black. change: a scene change follows (load
    /// new_scene_name); show_reward_add: the rewarded video follows. When an interstitial
    /// is due, the music fades out too.
    void fade_out(bool change = true, bool show_reward_add = false);

    /// Leaving for "game" with at least ad_score_counter_threshold points since the last
    /// video and the "video" placement ready.
    bool check_for_video_ad() const;
    /// True from a fade_out that changes the scene on: the screen is on its way out.
    bool leaving() const { return is_fade_out; }
    /// Loads new_scene_name in place of the current scenes, cancels a music fade and
    /// restarts the music when it is not playing (and music is on).
    void load_scene();
    /// Applies the fade at normalised time t (0..1, eased): material colours, the
    /// overlay's colour, and the overlay's activity (inactive when fully clear).
    void do_update(float t);

    /// Ads reports: the interstitial's end loads the scene, the rewarded video's end grants
    /// the reward; an error while one of ours is pending does the same, so the game never
    /// waits on a video that will not come.
    void on_finish(std::string_view placement, platform::Ad_result result) override;
    void on_error(std::string_view message) override;

private:
    void set_fade(float from, float to, float from_overlay, float to_overlay);
    void show_video(std::string_view placement);

    /// The placement shown and not yet finished (empty when none).
    std::string pending_video_;
    bool listening_ = false;
};
