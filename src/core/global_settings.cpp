/*
 * Keeps one live instance that jitters the noise, fits the camera and UI to the screen and
 * triggers saving. awake() claims the instance, scales the noise textures once and gives the
 * camera a callback that captures this; on_destroy() withdraws both. From then on update() runs on
 * the noise timer, while the pause and quit hooks forward to save_records when it is set.
 */
#include "core/global_settings.h"

#include <glm/vec3.hpp>

#include "core/singleton.h"
#include "platform/camera.h"
#include "platform/canvas_scaler.h"
#include "platform/material.h"
#include "platform/random.h"
#include "platform/transform.h"

Global_settings* Global_settings::instance = nullptr;
int Global_settings::ad_score_counter = 0;

namespace {

/// Desktop builds honour the capture mode; phone and browser builds do not.
constexpr bool desktop_build() {
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
    return false;
#else
    return true;
#endif
}

}  // namespace

void Global_settings::awake() {
    instance = Singleton::check(this, instance);
    // A rejected duplicate stops here, before it can rescale shared materials or replace the
    // camera's callback.
    if (instance != this) return;
    noise_timer.unscaled = true;
    noise_texture_property = platform::Material::property_to_id("_AlphaNoise");
    if (main_camera) {
        // Sized to the view as it is before set_camera_size changes it.
        const float s = main_camera->orthographic_size * noise_texture_density;
        // Width is height times aspect, so scaling x by the aspect keeps the noise grain equally
        // dense both ways.
        const glm::vec2 scale(main_camera->aspect() * s, s);
        for (const auto& material : noise_materials)
            if (material) material->set_texture_scale(noise_texture_property, scale);
        main_camera->set_setup([this](platform::Camera&) { set_camera_size(); });
    } else {
        set_camera_size();
    }
}

void Global_settings::update() {
    if (instance != this || !noise_timer.elapsed()) return;
    noise_timer.start();
    for (const auto& material : noise_materials) {
        if (!material) continue;
        const float r1 = platform::Random::value();
        const float r2 = platform::Random::value();
        material->set_texture_offset(noise_texture_property, {r1, r2});
    }
}

void Global_settings::on_destroy() {
    // A duplicate being destroyed must not clear the live instance.
    if (instance != this) return;
    instance = nullptr;
    // The camera may outlive this object (it is freed later in the same unload at the
    // earliest): it must not call back into it.
    if (main_camera) main_camera->set_setup({});
}

void Global_settings::on_application_pause(bool paused) {
    if (paused && instance == this && save_records) save_records();
}

void Global_settings::on_application_quit() {
    if (instance == this && save_records) save_records();
}

void Global_settings::set_camera_size() {
    float match = 0.0f;
    if (main_camera) {
        platform::Transform& t = main_camera->transform();
        // Only x and y are imposed; the camera keeps its depth.
        t.set_position({0.0f, camera_y, t.position().z});
        const float aspect = main_camera->aspect();
        if (aspect > default_aspect_ratio) {
            // orthographic_size is half the visible height. Aspect 0.75 gives 10.93, showing about
            // 16.4 units across; aspect 0.5 takes the other branch, giving 12.294 and exactly
            // 12.294 units across.
            main_camera->orthographic_size = min_screen_width / default_aspect_ratio * 0.5f;
            match = 1.0f;
        } else {
            main_camera->orthographic_size = min_screen_width / aspect * 0.5f;
        }
    }
    if (!canvas) return;
    canvas->match_width_or_height = match;
    canvas->reference_resolution = {reference_width, reference_height};
    // Must follow the assignment of match above, since it overrides the height scaling chosen for
    // wide screens.
    if (record_video && desktop_build()) canvas->match_width_or_height = 0.0f;
}
