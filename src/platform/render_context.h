#pragma once

#include <vector>

#include <SDL_render.h>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/geometry_guard.h"

namespace platform {

class Sprite_mask;

/// What drawables draw with during Renderer::draw: the target, the camera's view and a
/// batch of triangles that merges consecutive draws of one texture into one
/// SDL_RenderGeometry call. Its buffers keep their storage, so a warm frame allocates
/// nothing. Positions handed to it are target pixels (x right, y down, SDL's convention).
class Render_context final {
public:
    /// Reserves room for a busy frame's batch, so that drawing allocates nothing in play
    /// (a batch is flushed at every texture change, so it rarely holds more).
    Render_context();

    /// Starts a frame on target (width × height pixels) seen by a camera centred on
    /// camera_center with the given scale. masks are the live sprite masks.
    void begin(SDL_Renderer* target, int width, int height, glm::vec2 camera_center,
               float pixels_per_unit, const std::vector<Sprite_mask*>* masks);

    SDL_Renderer* target() const { return target_; }
    int width() const { return width_; }
    int height() const { return height_; }
    float pixels_per_unit() const { return pixels_per_unit_; }
    /// The live sprite masks (empty outside a frame).
    const std::vector<Sprite_mask*>& masks() const;

    /// Target pixel of a world point.
    SDL_FPoint to_pixels(glm::vec2 world) const {
        return {(world.x - center_.x) * pixels_per_unit_ + half_width_,
                half_height_ - (world.y - center_.y) * pixels_per_unit_};
    }
    /// SDL's 8-bit colour of an RGBA colour in 0..1 (clamped).
    static SDL_Color to_sdl_color(glm::vec4 color);

    /// Queues a convex polygon (at least 3 vertices, any winding), drawn as a fan.
    void add_polygon(SDL_Texture* texture, const SDL_Vertex* vertices, int count);
    /// Queues the part of a convex polygon that lies inside the convex polygon clip
    /// (pixels, any winding); texture coordinates and colours are interpolated at the cut.
    void add_clipped_polygon(SDL_Texture* texture, const SDL_Vertex* vertices, int count,
                             const SDL_FPoint* clip, int clip_count);
    /// Queues indexed triangles; indices outside vertices are skipped with their triangle.
    void add_triangles(SDL_Texture* texture, const SDL_Vertex* vertices, int vertex_count,
                       const int* indices, int index_count);
    /// Draws everything queued so far.
    void flush();
    /// A colour every vertex is multiplied by when drawn (the world's shared tint, which
    /// the scene fader dims behind windows); white leaves colours as they are.
    void set_tint(glm::vec4 tint) { tint_ = tint; }

    /// Reusable buffers a drawable may fill during its draw (cleared by the caller).
    std::vector<SDL_Vertex>& scratch_vertices() { return scratch_vertices_; }
    std::vector<SDL_FPoint>& scratch_points() { return scratch_points_; }

    /// Asks that upright quads be drawn so SDL's software renderer copies them as rectangles
    /// (see copies_upright_quads); other renderers draw as before.
    void set_copy_upright_quads(bool on) { copy_requested_ = on; }
    /// Whether this frame's upright (or mirrored, never turned) one-colour quads go to SDL
    /// with whole-pixel corners, starting at their top-left corner: SDL's software renderer
    /// then copies them as rectangles (SDL_RenderCopy) instead of filling two triangles,
    /// covering the same pixels at a fraction of the cost. Only on the software renderer.
    bool copies_upright_quads() const { return copy_upright_; }

    /// SDL_RenderGeometry calls made since begin (diagnostics and tests).
    int draw_calls() const { return draw_calls_; }

private:
    void use_texture(SDL_Texture* texture);

    glm::vec4 tint_{1.0f};

    SDL_Renderer* target_ = nullptr;
    SDL_Renderer* probed_ = nullptr;  // the target whose kind software_ tells
    bool software_ = false;
    bool copy_requested_ = false;
    bool copy_upright_ = false;
    int width_ = 0, height_ = 0;
    float half_width_ = 0.0f, half_height_ = 0.0f;
    glm::vec2 center_{0.0f};
    float pixels_per_unit_ = 1.0f;
    const std::vector<Sprite_mask*>* masks_ = nullptr;

    SDL_Texture* texture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_Vertex> clip_in_, clip_out_;
    std::vector<SDL_Vertex> scratch_vertices_;
    std::vector<SDL_FPoint> scratch_points_;
    Geometry_guard guard_;
    int draw_calls_ = 0;
};

}  // namespace platform
