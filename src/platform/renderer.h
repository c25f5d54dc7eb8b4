#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/material.h"
#include "platform/sprite_atlas.h"

struct SDL_Renderer;

namespace platform {

class Backend;
class Camera;
class Frame_capture;
class Drawable;

class Render_context;
class Sprite_mask;

/// Draws the world: owned by the Engine, called once per frame after the logic. Holds the
/// sprite atlas, the live drawables, cameras and masks, and the overlay drawers (the UI).
class Renderer final {
public:
    /// Draws over the world in target pixels (SDL's y-down), e.g. the UI canvas.
    using Overlay = std::function<void(SDL_Renderer* target, int width, int height)>;

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    Sprite_atlas& atlas() { return atlas_; }
    const Sprite_atlas& atlas() const { return atlas_; }

    /// The drawing target's size in pixels (540 × 960 until told). Every camera takes it,
    /// and a camera's set-up runs again when it changes. Call before the frame's logic.
    void set_target_size(int width, int height);
    int target_width() const { return target_width_; }
    int target_height() const { return target_height_; }

    /// Draws one frame onto the backend's target (see the other overload).
    void draw(Backend& backend);
    /// Clears to the main camera's background, rasterises the atlas when the density changed
    /// (the larger of the camera's pixels per unit and the density source's),
    /// draws every live drawable back to front (sorting layer, then order, then creation),
    /// then calls the overlays in the order they were added. Without a camera only the clear
    /// (night colour) and the overlays happen. Allocates nothing once warm.
    void draw(SDL_Renderer* target, int width, int height);

    /// Draws upright sprites as copies where the target is SDL's software renderer (see
    /// Render_context::copies_upright_quads): off by default, so that headless pictures stay
    /// those of the triangle fill; a window turns it on.
    void set_copy_upright_quads(bool on);

    /// With reuse on, draw holds the frame's triangles back and draws nothing when the frame
    /// shows exactly what the last drawn one showed (same clear colour, size, textures and
    /// triangles): the target still holds that picture, and presenting it again can be
    /// skipped (see last_frame_reused). For targets that keep what was presented.
    void set_reuse_unchanged_frames(bool on) { reuse_unchanged_ = on; }
    /// The next draw draws, whatever it shows (the window lost its picture).
    void force_redraw() { have_drawn_digest_ = false; }
    /// The last draw drew nothing, its frame being the same as the one before.
    bool last_frame_reused() const { return last_frame_reused_; }
    /// For an overlay about to draw on the target directly rather than through the batches:
    /// draws what is held so far, and the rest of this frame goes to the target directly.
    void draw_held_now(SDL_Renderer* target);

    /// Sets the source of a second pixel density the atlas must serve besides the camera's
    /// (the UI's canvases, which may draw sprites larger than the world does). It is asked
    /// once per draw with the target size; 0 means no need.
    void set_density_source(std::function<float(int width, int height)> source);

    /// Adds an overlay drawer; returns an id for remove_overlay. A batched overlay draws only
    /// through the engine's batches (Geometry_guard), so a held frame may stay held through
    /// it; before any other overlay the held frame is drawn (see draw_held_now).
    int add_overlay(Overlay overlay, bool batched = false);
    /// Removes an overlay; unknown ids are ignored. Not from inside an overlay.
    void remove_overlay(int id);

    /// The material every world drawable is also tinted by (its main colour; white by
    /// default). The scene fader dims it behind windows; UI canvases are not affected.
    const std::shared_ptr<Material>& world_material() const { return world_material_; }

    /// The live camera made first, or nullptr.
    Camera* main_camera() const;
    const std::vector<Sprite_mask*>& masks() const { return masks_; }
    std::size_t drawable_count() const { return drawables_.size(); }
    /// SDL_RenderGeometry calls of the last draw.
    int last_draw_calls() const { return last_draw_calls_; }

    /// Frees the atlas textures. Call before the SDL renderer they were made on goes away.
    void release_textures();

private:
    friend class Drawable;
    friend class Camera;
    friend class Sprite_mask;
    void add_drawable(Drawable& drawable);
    void remove_drawable(Drawable& drawable);
    void add_camera(Camera& camera);
    void remove_camera(Camera& camera);
    void add_mask(Sprite_mask& mask);
    void remove_mask(Sprite_mask& mask);

    struct Overlay_entry {
        int id;
        Overlay draw;
        bool batched;
    };

    std::function<float(int, int)> density_source_;
    std::shared_ptr<Material> world_material_;
    Sprite_atlas atlas_;
    std::unique_ptr<Render_context> context_;
    std::vector<Drawable*> drawables_;
    std::vector<Camera*> cameras_;
    std::vector<Sprite_mask*> masks_;
    std::vector<Overlay_entry> overlays_;
    int next_overlay_id_ = 1;
    int target_width_ = 540;
    int target_height_ = 960;
    int last_draw_calls_ = 0;
    bool atlas_error_reported_ = false;
    std::unique_ptr<Frame_capture> capture_;
    std::uint64_t drawn_digest_ = 0;
    bool reuse_unchanged_ = false;
    bool have_drawn_digest_ = false;
    bool holding_ = false;
    bool last_frame_reused_ = false;
};

}  // namespace platform
