/*
 * Draws a frame: clear, atlas rasterising if needed, sorted drawables through the shared context,
 * then overlays in the order they were added. When reuse is on, the clear and the triangles are
 * held in a capture, and its digest is compared with that of the last frame drawn this way; equal
 * digests mean nothing is drawn. An overlay that is not batched ends the holding early. Drawables,
 * cameras and masks are kept as plain pointers, so each must be removed before it dies.
 */
#include "platform/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/backend.h"
#include "platform/camera.h"
#include "platform/drawable.h"
#include "platform/frame_capture.h"
#include "platform/render_context.h"
#include "platform/sprite_mask.h"
#include "platform/transform.h"

namespace platform {

namespace {

// Keeps the order of the remaining items; an item that is not in the list is ignored.
template <class T>
void erase_one(std::vector<T*>& list, T* item) {
    const auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

// creation_index settles ties because std::sort may reorder equal items, which would make
// overlapping drawables swap places between frames.
bool draws_before(const Drawable* a, const Drawable* b) {
    if (a->sorting_layer != b->sorting_layer) return a->sorting_layer < b->sorting_layer;
    if (a->sorting_order != b->sorting_order) return a->sorting_order < b->sorting_order;
    return a->creation_index() < b->creation_index();
}

}  // namespace

Renderer::Renderer()
    : world_material_(std::make_shared<Material>("world")),
      context_(std::make_unique<Render_context>()),
      capture_(std::make_unique<Frame_capture>()) {
    drawables_.reserve(256);
    cameras_.reserve(4);
    masks_.reserve(16);
}

Renderer::~Renderer() = default;

void Renderer::release_textures() {
    atlas_.release_textures();
}

void Renderer::set_target_size(int width, int height) {
    // An empty size is ignored, so cameras keep the last usable one.
    if (width <= 0 || height <= 0) return;
    if (width == target_width_ && height == target_height_) return;
    target_width_ = width;
    target_height_ = height;
    // By index: a camera's set-up may enable or disable cameras.
    for (std::size_t i = 0; i < cameras_.size(); ++i)
        cameras_[i]->set_target_size(width, height);
}

// The lowest creation index wins, whatever order the cameras were added in; null when there are
// none.
Camera* Renderer::main_camera() const {
    Camera* best = nullptr;
    for (Camera* camera : cameras_)
        if (!best || camera->creation_index() < best->creation_index()) best = camera;
    return best;
}

void Renderer::draw(Backend& backend) {
    draw(backend.renderer(), backend.width(), backend.height());
}

void Renderer::draw(SDL_Renderer* target, int width, int height) {
    set_target_size(width, height);
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
    Camera* camera = main_camera();
    const glm::vec4 clear = camera ? camera->background_color
                                   : glm::vec4(0x1d / 255.0f, 0x1b / 255.0f, 0x2e / 255.0f, 1.0f);
    const SDL_Color c = Render_context::to_sdl_color(clear);
    last_draw_calls_ = 0;
    last_frame_reused_ = false;
    holding_ = reuse_unchanged_ && target;
    if (holding_) {
        // The clear and the triangles wait in the capture until the frame is known to differ.
        capture_->begin(c, width, height);
        Geometry_guard::capture = capture_.get();
    } else {
        SDL_SetRenderDrawColor(target, c.r, c.g, c.b, c.a);
        SDL_RenderClear(target);
    }

    // Sprites are rasterised once at the finest density anything draws them at, so neither
    // the world nor an enlarged UI shows them blurred.
    const float camera_ppu = camera ? camera->pixels_per_unit() : 0.0f;
    const float ui_ppu = density_source_ ? density_source_(width, height) : 0.0f;
    const float atlas_ppu = std::max(camera_ppu, ui_ppu);
    // A density of zero, as when there is neither camera nor density source, leaves the atlas
    // alone. A failed rasterise is reported once and the frame goes on.
    if (atlas_ppu > 0.0f && std::isfinite(atlas_ppu) && atlas_.needs_rasterise(target, atlas_ppu)) {
        std::string error;
        if (!atlas_.rasterise(target, atlas_ppu, error) && !atlas_error_reported_) {
            std::fprintf(stderr, "spookball: %s\n", error.c_str());
            atlas_error_reported_ = true;
        }
    }

    if (camera) {
        const float ppu = camera_ppu;
        // Sorted anew each frame, since layers and orders may have changed since the last one.
        std::sort(drawables_.begin(), drawables_.end(), draws_before);
        const glm::vec3 center = camera->transform().position();
        context_->begin(target, width, height, {center.x, center.y}, ppu, &masks_);
        context_->set_tint(world_material_->color());
        for (Drawable* drawable : drawables_)
            drawable->draw(*context_);
        // The flush comes before the tint is reset, as the tint is applied while flushing, and the
        // draw count is read before the next begin sets it to zero.
        context_->flush();
        last_draw_calls_ = context_->draw_calls();
        context_->set_tint(glm::vec4(1.0f));
        // Ends the frame: the context lets go of the target and the mask list, so masks() is empty
        // until the next frame.
        context_->begin(nullptr, width, height, {0.0f, 0.0f}, 1.0f, nullptr);
    }

    for (Overlay_entry& overlay : overlays_) {
        // This overlay may draw straight to the target, so the held clear and world must reach it
        // first or they would cover the overlay. Holding then stays off for the rest of the frame,
        // later batched overlays included.
        if (!overlay.batched) draw_held_now(target);
        overlay.draw(target, width, height);
    }

    if (!holding_) {
        have_drawn_digest_ = false;  // drawn directly: no digest to compare the next one with
        return;
    }
    holding_ = false;
    // Detached before any replay, and also when the frame is reused, so that no later drawing
    // lands in this capture.
    Geometry_guard::capture = nullptr;
    // The flag guards against comparing with a digest from before a directly drawn frame, when the
    // target no longer shows what that digest describes.
    if (have_drawn_digest_ && capture_->digest() == drawn_digest_) {
        last_frame_reused_ = true;
        return;
    }
    drawn_digest_ = capture_->digest();
    have_drawn_digest_ = true;
    capture_->replay(target);
}

void Renderer::set_copy_upright_quads(bool on) {
    context_->set_copy_upright_quads(on);
}

void Renderer::draw_held_now(SDL_Renderer* target) {
    if (!holding_) return;
    holding_ = false;
    Geometry_guard::capture = nullptr;
    capture_->replay(target);
}

void Renderer::set_density_source(std::function<float(int, int)> source) {
    density_source_ = std::move(source);
}

int Renderer::add_overlay(Overlay overlay, bool batched) {
    // Ids only count up, so removing an overlay twice cannot hit a newer one.
    overlays_.push_back({next_overlay_id_, std::move(overlay), batched});
    return next_overlay_id_++;
}

void Renderer::remove_overlay(int id) {
    overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(),
                                   [id](const Overlay_entry& e) { return e.id == id; }),
                    overlays_.end());
}

void Renderer::add_drawable(Drawable& drawable) {
    drawables_.push_back(&drawable);
}
void Renderer::remove_drawable(Drawable& drawable) {
    erase_one(drawables_, &drawable);
}
void Renderer::add_camera(Camera& camera) {
    cameras_.push_back(&camera);
}
void Renderer::remove_camera(Camera& camera) {
    erase_one(cameras_, &camera);
}
void Renderer::add_mask(Sprite_mask& mask) {
    masks_.push_back(&mask);
}
void Renderer::remove_mask(Sprite_mask& mask) {
    erase_one(masks_, &mask);
}

}  // namespace platform
