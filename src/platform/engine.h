#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/audio_system.h"
#include "platform/events_writer.h"
#include "platform/physics.h"
#include "platform/renderer.h"
#include "platform/scene_manager.h"
#include "platform/ui_system.h"

namespace platform {

class Ads_service;
class Leaderboard_service;
class Pref_store;

/// What the engine needs to know at start-up.
struct Engine_config {
    /// Where records and local services keep their files.
    std::string data_dir;
    /// No window, no audio device, fixed frame time.
    bool headless = true;
};

/// The running world: scenes and every engine subsystem. One exists at a time; game code
/// reaches it through Engine::get(). Its renderer draws onto the backend's target.
class Engine final {
public:
    explicit Engine(Engine_config config);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    /// The live engine. Only valid while one exists.
    static Engine& get();
    static bool exists();

    const Engine_config& config() const { return config_; }
    Scene_manager& scenes() { return scenes_; }
    Events_writer& events() { return events_; }
    /// The player's records, loaded from the data folder at start-up.
    Pref_store& prefs() { return *prefs_; }
    /// The leaderboard service (Local_leaderboard).
    Leaderboard_service& leaderboard() { return *leaderboard_; }
    /// Replaces the leaderboard service (tests, other platforms). Start-up only: callbacks
    /// still queued by the old service do nothing once it is gone.
    void set_leaderboard(std::unique_ptr<Leaderboard_service> leaderboard);
    /// The ads service (House_ads unless replaced).
    Ads_service& ads() { return *ads_; }
    /// Replaces the ads service (No_ads for --no-ads). Start-up only, before any listener
    /// registers; reports still queued by the old service are dropped.
    void set_ads(std::unique_ptr<Ads_service> ads);
    /// Sound output and the clip library; silent in headless runs.
    Audio_system& audio() { return audio_; }
    /// The 2D physics world; game code steps it.
    Physics& physics() { return physics_; }
    /// The UI layer: canvases, font, pointer events and the overlay drawn after the world.
    Ui_system& ui() { return ui_; }
    /// Draws the world; owns the sprite atlas.
    Renderer& renderer() { return renderer_; }

    /// Runs one frame's logic: time and the audio clock, input, pointer events, start,
    /// update, late_update, end of frame. unscaled_seconds is the wall-clock length of the
    /// frame. While the house ad's card shows, the game gets no input (House_ads::blocks_input).
    /// While paused (the app in the background) nothing of the game runs and no time passes;
    /// only the frame count moves on.
    void frame(double unscaled_seconds);
    /// The app went to the background or came back: all sound pauses or resumes where it
    /// was (Audio_system::set_paused), then on_application_pause for all.
    void set_paused(bool paused);
    bool paused() const { return paused_; }
    /// The app is quitting: on_application_quit for all (once), then events are flushed.
    void quit();
    /// Asks the app to end the run as a player quitting would, before the next frame (the
    /// game's own way out, e.g. a back key in the menu). Callable from game code at any time.
    void request_quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }

    /// Asks for a fullscreen (true) or windowed (false) window; the app hands the latest
    /// request to its backend after the frame. Headless runs ignore it.
    void request_fullscreen(bool on) { fullscreen_request_ = on ? 1 : 0; }
    /// The request made since the last call, if any (true, with on set), and forgets it.
    bool take_fullscreen_request(bool& on) {
        if (fullscreen_request_ < 0) return false;
        on = fullscreen_request_ > 0;
        fullscreen_request_ = -1;
        return true;
    }

    /// Told by the app when the player switched the window mode with the window's own keys,
    /// so the game can keep its setting in step; may be unset.
    std::function<void(bool fullscreen)> on_fullscreen_switched;

    /// Work queued for the main thread (service reports): runs at the start of the next
    /// frame, before input. Callable from any thread.
    void post(std::function<void()> task);

private:
    void run_posted();

    Engine_config config_;
    Events_writer events_;
    // Before scenes_, so behaviours can still reach them while their scenes are destroyed.
    std::unique_ptr<Pref_store> prefs_;
    std::unique_ptr<Leaderboard_service> leaderboard_;
    std::unique_ptr<Ads_service> ads_;
    Audio_system audio_;  // before scenes_: sources stop while it still exists
    Physics physics_;     // before scenes_: colliders leave it when the scenes go
    Ui_system ui_;        // before scenes_: canvases and handlers leave it as their scenes go
    Renderer renderer_;   // before scenes_: drawables leave it when the scenes go
    Scene_manager scenes_;
    std::mutex posted_mutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> running_;
    bool paused_ = false;
    bool quit_sent_ = false;
    bool quit_requested_ = false;
    int fullscreen_request_ = -1;  // -1 none, 0 windowed, 1 fullscreen
};

}  // namespace platform
