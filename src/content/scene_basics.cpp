/*
 * Builds the common ground of a scene: a clock, a camera, two canvases, a fader, the global
 * settings and a start-up object. Later steps are wired from earlier ones: the settings take the
 * camera, the UI canvas's scaler and the fader, so those three must be made first. Pointers to the
 * parts go back in the returned struct for the caller to wire further. The tuning and the racket
 * catalogue are read during the call, so both must be ready before it.
 */
#include "content/scene_basics.h"

#include "content/startup.h"
#include "content/tuning.h"
#include "core/global_settings.h"
#include "core/timers.h"
#include "frontend/fader.h"
#include "progression/records.h"
#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/canvas_scaler.h"
#include "platform/engine.h"
#include "platform/image.h"
#include "platform/material.h"
#include "platform/renderer.h"
#include "platform/scene.h"

Scene_basics add_scene_basics(platform::Scene& scene) {
    Scene_basics made;
    made.timers = &scene.create("clock").add<Timers>();

    // The camera comes before the settings, so it knows the screen when they size it.
    platform::Game_object& camera = scene.create("camera");
    camera.transform().set_position({0.0f, Global_settings::camera_y, -10.0f});
    made.camera = &camera.add<platform::Camera>();

    platform::Game_object& ui = scene.create("ui");
    made.ui = &ui.add<platform::Canvas>();
    made.scaler = &ui.add<platform::Canvas_scaler>();
    made.scaler->reference_pixels_per_unit = ui_units_per_world_unit;

    platform::Game_object& fader_object = scene.create("fader");
    fader_object.add<platform::Canvas>().sort_order = fade_canvas_sort_order;
    platform::Canvas_scaler& fader_scaler = fader_object.add<platform::Canvas_scaler>();
    fader_scaler.reference_resolution = {Global_settings::reference_width,
                                         Global_settings::reference_height};
    platform::Game_object& overlay = scene.create("fade_overlay", &fader_object.transform());
    platform::Rect_data& rect = overlay.transform().rect;
    // Anchors in opposite corners with no extra size stretch the overlay over its whole canvas,
    // whatever the screen's shape.
    rect.anchor_min = {0.0f, 0.0f};
    rect.anchor_max = {1.0f, 1.0f};
    rect.size_delta = {0.0f, 0.0f};
    made.fade_overlay = &overlay.add<platform::Image>();
    // Alpha 1 starts the overlay opaque, so it covers the scene until its alpha is lowered.
    made.fade_overlay->color = {0.0f, 0.0f, 0.0f, 1.0f};
    made.fader = &fader_object.add<Fader>();
    made.fader->event_system = &platform::Engine::get().ui().event_system();
    made.fader->fade_overlay = made.fade_overlay;
    // Behind windows the whole world dims, the UI stays bright.
    Fader::Mat_to_fade world;
    world.property = platform::Material::main_color_name;
    world.id = platform::Material::main_color_id();
    world.mat = platform::Engine::get().renderer().world_material();
    made.fader->mats.push_back(world);

    Global_settings& settings = scene.create("global_settings").add<Global_settings>();
    settings.save_records = &Records::store_all_data;
    const Tuning& tuning = game_tuning();
    // The settings hold pointers into the catalogue, not copies, so its items must stay in place
    // for as long as the settings are used.
    for (const Racket_item& racket : racket_catalogue())
        settings.rackets.push_back(&racket);
    settings.gold_dot = tuning.gold_dot;
    settings.empty_dot = tuning.empty_dot;
    settings.racket_locked_color = tuning.racket_locked_color;
    settings.main_camera = made.camera;
    settings.canvas = made.scaler;
    settings.fader = made.fader;
    made.settings = &settings;

    scene.create("startup").add<Startup>();
    return made;
}
