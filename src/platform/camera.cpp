/*
 * Converts between world, screen and viewport points for an unrotated orthographic view, using one
 * scale, pixels_per_unit(), and a cached target size. That size is read at construction when an
 * engine exists, compared again in on_enable(), and otherwise changed through set_target_size(),
 * which reruns the stored set-up when it differs. World to viewport conversions go by way of
 * screen pixels, so both directions share the same arithmetic.
 */
#include "platform/camera.h"

#include <cassert>

#include "platform/engine.h"
#include "platform/renderer.h"
#include "platform/transform.h"

namespace platform {

Camera::Camera() {
    if (Engine::exists()) {
        pixel_width_ = Engine::get().renderer().target_width();
        pixel_height_ = Engine::get().renderer().target_height();
    }
}

float Camera::aspect() const {
    return static_cast<float>(pixel_width_) / static_cast<float>(pixel_height_);
}

float Camera::pixels_per_unit() const {
    assert(orthographic_size > 0.0f && "a camera needs a positive orthographic size");
    const float size = orthographic_size > 1e-6f ? orthographic_size : 1e-6f;
    // The visible height is twice orthographic_size: 720 pixels at size 5 give 720 / 10 = 72
    // pixels per unit.
    return static_cast<float>(pixel_height_) / (2.0f * size);
}

glm::vec2 Camera::view_size() const {
    const float ppu = pixels_per_unit();
    return {static_cast<float>(pixel_width_) / ppu, static_cast<float>(pixel_height_) / ppu};
}

glm::vec3 Camera::world_to_screen_point(glm::vec3 world) const {
    const glm::vec3 c = transform().position();
    const float ppu = pixels_per_unit();
    // On a 1280 pixel wide target at 72 pixels per unit, a point 2 units right of the camera lands
    // at x = 144 + 640 = 784.
    return {(world.x - c.x) * ppu + static_cast<float>(pixel_width_) * 0.5f,
            (world.y - c.y) * ppu + static_cast<float>(pixel_height_) * 0.5f, world.z - c.z};
}

glm::vec3 Camera::screen_to_world_point(glm::vec3 screen) const {
    const glm::vec3 c = transform().position();
    const float ppu = pixels_per_unit();
    return {(screen.x - static_cast<float>(pixel_width_) * 0.5f) / ppu + c.x,
            (screen.y - static_cast<float>(pixel_height_) * 0.5f) / ppu + c.y, screen.z + c.z};
}

glm::vec3 Camera::screen_to_viewport_point(glm::vec3 screen) const {
    return {screen.x / static_cast<float>(pixel_width_),
            screen.y / static_cast<float>(pixel_height_), screen.z};
}

glm::vec3 Camera::viewport_to_screen_point(glm::vec3 viewport) const {
    return {viewport.x * static_cast<float>(pixel_width_),
            viewport.y * static_cast<float>(pixel_height_), viewport.z};
}

glm::vec3 Camera::world_to_viewport_point(glm::vec3 world) const {
    return screen_to_viewport_point(world_to_screen_point(world));
}

glm::vec3 Camera::viewport_to_world_point(glm::vec3 viewport) const {
    return screen_to_world_point(viewport_to_screen_point(viewport));
}

Camera* Camera::main() {
    return Engine::exists() ? Engine::get().renderer().main_camera() : nullptr;
}

void Camera::set_setup(std::function<void(Camera&)> setup) {
    setup_ = std::move(setup);
    // Run at once, because set_target_size() will not call it until the size next changes.
    if (setup_) setup_(*this);
}

void Camera::set_target_size(int width, int height) {
    // An empty size keeps the previous one, since aspect() and the viewport conversions divide by
    // these values.
    if (width <= 0 || height <= 0) return;
    if (width == pixel_width_ && height == pixel_height_) return;
    // Stored before the set-up runs, so its calls to aspect() or view_size() see the new size.
    pixel_width_ = width;
    pixel_height_ = height;
    if (setup_) setup_(*this);
}

void Camera::on_enable() {
    renderer_ = &Engine::get().renderer();
    renderer_->add_camera(*this);
    // Catches a target that was resized while the camera was disabled and so not registered.
    set_target_size(renderer_->target_width(), renderer_->target_height());
}

void Camera::on_disable() {
    if (renderer_) renderer_->remove_camera(*this);
    renderer_ = nullptr;
}

}  // namespace platform
