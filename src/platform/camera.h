#pragma once

#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/behaviour.h"

namespace platform {

class Renderer;

/// An orthographic camera looking down the z axis at its object's x, y position (its
/// rotation is not used). It sees orthographic_size world units above and below its centre
/// and as many across as the target's aspect gives.
///
/// Screen points are target pixels, x right and y up from the bottom-left corner; z is
/// the distance along z from the camera. Viewport points are the same as fractions 0..1.
class Camera final : public Behaviour {
public:
    Camera();

    /// Half the visible height, in world units; must be positive.
    float orthographic_size = 5.0f;
    /// What the frame is cleared to (RGBA 0..1); the night colour by default.
    glm::vec4 background_color{0x1d / 255.0f, 0x1b / 255.0f, 0x2e / 255.0f, 1.0f};

    /// Target width / height.
    float aspect() const;
    int pixel_width() const { return pixel_width_; }
    int pixel_height() const { return pixel_height_; }
    /// Target pixels per world unit (the same across and up).
    float pixels_per_unit() const;
    /// World width and height seen.
    glm::vec2 view_size() const;

    glm::vec3 world_to_screen_point(glm::vec3 world) const;
    glm::vec3 screen_to_world_point(glm::vec3 screen) const;
    glm::vec3 world_to_viewport_point(glm::vec3 world) const;
    glm::vec3 viewport_to_world_point(glm::vec3 viewport) const;
    glm::vec3 screen_to_viewport_point(glm::vec3 screen) const;
    glm::vec3 viewport_to_screen_point(glm::vec3 viewport) const;

    /// The camera the world is drawn with: the live camera made first, or nullptr.
    static Camera* main();

    /// Sets the set-up that fits the camera to the target (size, position): runs it now and
    /// again whenever the target's pixel size changes (window resize, rotation). Pass an
    /// empty function to remove it. The set-up may change this camera but not destroy it.
    void set_setup(std::function<void(Camera&)> setup);

    /// The target's size in pixels; runs the set-up when it changed. Called by the renderer.
    void set_target_size(int width, int height);

    void on_enable() override;
    void on_disable() override;

private:
    Renderer* renderer_ = nullptr;
    std::function<void(Camera&)> setup_;
    int pixel_width_ = 1;
    int pixel_height_ = 1;
};

}  // namespace platform
