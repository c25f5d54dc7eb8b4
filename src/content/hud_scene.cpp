/*
 * Stages a scripted walk through the match HUD over an empty arena, without a match being played.
 * A controller on an inactive object holds the references that the HUD builder fills in, and a
 * separate active component calls that controller's operations by hand. The script is driven by a
 * count of updates: a switch picks what happens on a given frame, and between two of those frames
 * the touch stick is moved continuously. Controller, fader, reserve display and the two static
 * label pools are shared between the builder and the script, so wiring and pool filling must be
 * done before the first update.
 */
#include "content/hud_scene.h"

#include <cmath>
#include <memory>

#include <glm/glm.hpp>

#include "ball/ball.h"
#include "ball/ball_trail.h"
#include "content/hud.h"
#include "content/scene_basics.h"
#include "frontend/button_state.h"
#include "frontend/button_window.h"
#include "frontend/child_image_blink.h"
#include "frontend/fader.h"
#include "frontend/pointing_hand.h"
#include "frontend/pop.h"
#include "frontend/slide_in.h"
#include "frontend/message_window.h"
#include "match/ball_reserve_display.h"
#include "match/match.h"
#include "match/result_screen.h"
#include "match/tutorial.h"
#include "effects/minus_half.h"
#include "match/pause_window.h"
#include "effects/plus_one.h"
#include "effects/pop_in_out.h"
#include "opponents/power_up.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/image.h"
#include "platform/material.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"
#include "player/player_input.h"

namespace {

using platform::Game_object;

// Splits a 0xRRGGBB number into channels from 0 to 1, with alpha fixed at 1. For 0xffd166 the
// bytes 255, 209 and 102 become 1.0, about 0.82 and 0.4.
constexpr glm::vec4 rgb(int hex) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255.0f,
            static_cast<float>((hex >> 8) & 0xff) / 255.0f, static_cast<float>(hex & 0xff) / 255.0f,
            1.0f};
}

/// Where the demo's player holds the stick, in the lower third.
constexpr glm::vec2 stick_center{1.6f, -9.3f};

/// Walks the HUD through its states by calling the match controller's operations as a
/// match would, at the frames of hud_demo.
class Hud_demo final : public platform::Behaviour {
public:
    // These three are borrowed pointers that build_hud_scene sets right after adding the
    // component. They are used without null checks, so all of them must be set before the first
    // update.
    Match* match = nullptr;
    Fader* fader = nullptr;
    platform::Camera* camera = nullptr;

    void on_destroy() override {
        // The label pools are static and would keep this scene's objects.
        Plus_one::pool.clear();
        Minus_half::pool.clear();
        match->undo_pause();  // never leave time stopped behind
    }

    // The counter goes up before step sees it, so the first frame handled is 1 and a case for
    // frame 0 would not run. step comes before the reserve's update, so a change to the reserve is
    // already in place when its display is updated in the same frame.
    void update() override {
        ++frame_;
        step(frame_);
        match->ball_display->do_update();  // the match drives the reserve's blinks
        // Both bounds are exclusive: step shows the ring and thumb on last_tip itself and hides
        // them on stick_end, so they are moved only on the frames in between.
        if (frame_ > hud_demo::last_tip && frame_ < hud_demo::stick_end) move_stick();
        // As the match does: the countdown's end gives time back.
        if (match->pause_window->animation.just_finished()) match->undo_pause();
    }

private:
    // Runs the one-shot action of a frame; most frames fall through to default. The labels must
    // stay distinct, offsets such as last_tip + 40 included, or the switch no longer compiles.
    // Later cases build on earlier ones, for instance lesson_end undoes what lesson set up, so
    // moving a frame constant must keep their order.
    void step(int frame) {
        Match& g = *match;
        Result_screen& r = *match->result_screen;
        switch (frame) {
            case hud_demo::banner:
                g.score_ui->game_object().set_active(true);
                g.grant_round_reserve();
                g.pause->game_object().set_active(false);
                g.round_window->game_object().set_active(true);
                g.thumb_hint->set_active(true);
                fader->fade_out_background();
                break;
            case hud_demo::banner_out:
                g.round_window->animation->do_slide_out();
                g.pause->game_object().set_active(true);
                fader->fade_in_background();
                break;
            case hud_demo::first_wall_hit:
            case hud_demo::second_wall_hit:
            case hud_demo::third_wall_hit:
            case hud_demo::losing_wall_hit:
                g.add_wall_hit();
                break;
            case hud_demo::point:
            case hud_demo::last_tip + 40:
            case hud_demo::last_tip + 100:
                ++g.score;
                g.add_score_point(nullptr);
                // The score has just been raised, and it sets the label's place: a score of 1 here
                // gives x = -0.4 and a score of 2 gives 0.6, so labels of successive points stand
                // side by side.
                Plus_one::pool.activate_with_position(
                    {-1.4f + static_cast<float>(g.score), 2.2f, 0});
                break;
            case hud_demo::losing_wall_hit + 50:
                g.reset_x_display();
                break;
            case hud_demo::hurt:
                Minus_half::pool.activate_with_position({-1.2f, -1.5f, 0.0f});
                g.substract_balls(1);
                break;
            case hud_demo::lesson: {
                // The guided match's first wall hit: the match pauses and explains the marks.
                g.thumb_hint->set_active(false);
                // The flag is static and outlives this scene, so its value is saved and put back.
                // It is true only around add_wall_hit, and the tutorial step is set before that
                // call, because the hit must find a guided match waiting at ball_hit.
                const bool guided = Match_choice::is_tutorial;
                Match_choice::is_tutorial = true;
                g.tutorial->step = Tutorial::Step::ball_hit;
                g.add_wall_hit();
                Match_choice::is_tutorial = guided;
                break;
            }
            case hud_demo::lesson_end:
                // What the match does when the lesson's button is clicked.
                g.tutorial->tips[2]->vanish.start();
                g.tutorial->pointer->game_object().set_active(false);
                // Ends the pause that the lesson's wall hit began; without it the following stages
                // would run with the match's time still stopped.
                g.undo_pause();
                g.x_display[1]->game_object().set_active(false);
                g.x_display[2]->game_object().set_active(false);
                g.reset_wall_hits();
                break;
            case hud_demo::last_tip:
                g.tutorial->tips[3]->game_object().set_active(true);
                g.circle->game_object().set_active(true);
                g.thumb->game_object().set_active(true);
                break;
            case hud_demo::stick_end:
                g.tutorial->tips[3]->vanish.start();
                g.circle->game_object().set_active(false);
                g.thumb->game_object().set_active(false);
                break;
            case hud_demo::pause:
                g.start_pause_window();
                break;
            case hud_demo::resume:
                // This only starts the countdown. The pause itself ends in update, on the frame
                // the animation reports that it has just finished.
                g.pause_window->animation.start();
                break;
            case hud_demo::game_over:
                // The demo's match ends on 27 points against a best of 19: a new highscore.
                g.ingame->set_active(false);
                // Numbers and label texts are written separately here, so they have to be changed
                // together: 27 with "27", 19 with "19". The highscore labels are chosen by hand as
                // well and would not follow if 27 dropped below 19.
                g.score = 27;
                g.old_score_value = 19;
                r.end_score->text = "27";
                r.old_score->text = "19";
                r.new_highscore_labels->set_active(true);
                r.score_labels->set_active(false);
                r.end_window->game_object().set_active(true);
                // The window opens without its button and score so that they can be revealed in
                // turn: the highscore label after 40 frames, the score after 80, the border and
                // button after 120.
                r.end_window->button->game_object().set_active(false);
                r.end_score->game_object().set_active(false);
                fader->fade_out_background();
                break;
            case hud_demo::game_over + 40:
                r.new_highscore->set_active(true);
                break;
            case hud_demo::game_over + 80:
                r.end_score->game_object().set_active(true);  // its pop plays on enabling
                break;
            case hud_demo::game_over + 120:
                r.border->set_active(true);
                r.border->get<Child_image_blink>()->animation.start();
                r.end_window->button->game_object().set_active(true);
                break;
            case hud_demo::unlock:
                r.end_window->slide_in->do_slide_out();
                break;
            case hud_demo::unlock + 20:
                g.new_unlock = 2;
                // Both notes belong to the same window, so one is switched off as the other is
                // switched on, before the window is shown.
                r.normal_unlock->set_active(false);
                r.hard_unlock->set_active(true);
                r.unlock_window->game_object().set_active(true);
                break;
            case hud_demo::restart:
                // Names this very scene as the next one, so the walk can begin again with a new
                // component counting from zero. The name is set before the fade starts.
                fader->new_scene_name = hud_scene_name;
                fader->fade_out();
                break;
            default:
                break;
        }
    }

    /// The player's thumb circles inside the stick's ring, scaled as the match scales it.
    void move_stick() {
        // Converts inches of screen into world units, so the stick keeps its physical size. With
        // 1920 pixels of height and an orthographic size of 12, a unit is 80 pixels; at 320 dpi an
        // inch is then 4 units.
        const float pixels_per_unit =
            static_cast<float>(camera->pixel_height()) * 0.5f / camera->orthographic_size;
        const float unit_per_inch = match->dpi / pixels_per_unit;
        const float head = unit_per_inch * match->tuning.stick_head_size;
        const float radius = match->tuning.stick_radius_inch * unit_per_inch;
        match->thumb->set_local_scale(glm::vec3(head));
        // The thumb's centre travels at the radius, so the ring needs room for half a head beyond
        // it on both sides. A radius of 1 and a head of 0.4 give a scale of 2.4.
        match->circle->set_local_scale(glm::vec3(radius * 2.0f + head));
        // At 0.06 radians a frame, a full turn takes about 105 frames. Counting from last_tip
        // starts the thumb to the right of the centre.
        const float angle = static_cast<float>(frame_ - hud_demo::last_tip) * 0.06f;
        match->circle->set_position({stick_center.x, stick_center.y, 0.0f});
        match->thumb->set_position({stick_center.x + std::cos(angle) * radius,
                                    stick_center.y + std::sin(angle) * radius, 0.0f});
    }

    // Counts updates rather than seconds, so the walk's pace follows the frame rate. Stages such
    // as lesson_end fall inside a pause, so updates must keep coming while the match's time is
    // stopped.
    int frame_ = 0;
};

/// An empty arena: the tiled floor and its four walls, all dimmed together by the fader.
void build_arena(platform::Scene& scene, Fader& fader) {
    // One material serves the floor and the four walls, and the fader gets the same one. A piece
    // given its own material would no longer dim with the rest unless that material were added to
    // the fader's list too.
    auto look = std::make_shared<platform::Material>("arena");
    Fader::Mat_to_fade dim;
    dim.property = platform::Material::main_color_name;
    dim.mat = look;
    fader.mats.push_back(dim);

    const platform::Sprite_atlas& atlas = platform::Engine::get().renderer().atlas();
    auto tiled = [&](const char* name, const char* sprite, glm::vec2 at, glm::vec2 size,
                     platform::Sorting_layer layer, float tile) {
        Game_object& object = scene.create(name);
        object.transform().set_position({at.x, at.y, 0.0f});
        // Scaled so the repeated picture comes out `tile` units square.
        object.transform().set_local_scale({tile, tile, 1.0f});
        auto& renderer = object.add<platform::Sprite_renderer>();
        renderer.sprite = atlas.find(sprite);
        renderer.draw_mode = platform::Sprite_renderer::Draw_mode::tiled;
        // Divided by the tile because the object's scale multiplies it back. A side wall 12.4 high
        // with 0.6 tiles gets a size of about 20.67, which the scale turns into 12.4 again.
        renderer.size = size / tile;
        renderer.sorting_layer = layer;
        renderer.material = look;
    };
    const glm::vec2 floor{10.6f, 12.4f};
    const float wall = 0.6f;
    tiled("floor", "floor_tile", {0.0f, 0.0f}, floor, platform::Sorting_layer::floor, 1.0f);
    // Wall centres lie half a floor plus half a wall from the middle: (10.6 + 0.6) / 2 = 5.6, so
    // the inner face is at 5.3, exactly the floor's edge.
    const float wx = (floor.x + wall) * 0.5f;
    const float wy = (floor.y + wall) * 0.5f;
    // The top and bottom walls are two wall widths longer than the floor, 11.8 in all, and so fill
    // the corners. The side walls are only as high as the floor, which keeps the pieces from
    // overlapping.
    const glm::vec2 across{floor.x + wall * 2.0f, wall};
    const glm::vec2 along{wall, floor.y};
    tiled("wall_top", "wall_block", {0.0f, wy}, across, platform::Sorting_layer::default_, wall);
    tiled("wall_bottom", "wall_block", {0.0f, -wy}, across, platform::Sorting_layer::default_,
          wall);
    tiled("wall_left", "wall_block", {-wx, 0.0f}, along, platform::Sorting_layer::default_, wall);
    tiled("wall_right", "wall_block", {wx, 0.0f}, along, platform::Sorting_layer::default_, wall);
}

/// The strike operations the demo calls recolour the ball, take it out on the losing hit and
/// stop the trail and the power-up: the sleeping controller gets them hidden, never shown.
void add_hidden_ball(platform::Scene& scene, Match& match) {
    Game_object& container = scene.create("ball_container");
    container.set_active(false);
    Ball& ball = scene.create("ball", &container.transform()).add<Ball>();
    // The links run both ways: the ball and the power-up point back to the match, and the match
    // points to them. A part added here for another match operation needs the same wiring before
    // the demo calls that operation.
    ball.match = &match;
    ball.renderer =
        &scene.create("ball_sprite", &ball.transform()).add<platform::Sprite_renderer>();
    ball.ball_container = &container.transform();
    match.ball = &ball;
    match.ball_trail = &scene.create("ball_trail", &container.transform()).add<Ball_trail>();
    match.power_up = &scene.create("power_up", &container.transform()).add<Power_up>();
    match.power_up->match = &match;
    match.power_up->power_up_icon =
        &scene.create("power_up_icon", &container.transform()).add<platform::Image>();
}

}  // namespace

void build_hud_scene(platform::Scene& scene) {
    // Comes first because the arena needs its fader, the HUD is built on it, and the demo takes
    // its camera.
    const Scene_basics basics = add_scene_basics(scene);
    build_arena(scene, *basics.fader);

    // The controller stays asleep on an inactive object: it only holds the HUD's wiring
    // and offers its operations to the demo.
    Game_object& holder = scene.create("match");
    holder.set_active(false);
    Match& match = holder.add<Match>();
    match.fader = basics.fader;
    match.tuning.ball_colors = {rgb(0xfefefe), rgb(0xffd166), rgb(0xf8961e), rgb(0xef233c)};
    // The input reader the pause mutes; nothing reads it here.
    Player_input& input = scene.create("input").add<Player_input>();
    input.match = &match;
    match.input = &input;
    add_hidden_ball(scene, match);
    build_hud(scene, basics, match);

    // The pools are static and may still hold labels from another scene, so they are emptied
    // before being filled with this scene's objects. Three "+1" labels cover the script's three
    // points even if all were visible at once; the "-1/2" label is asked for once.
    Plus_one::pool.clear();
    Plus_one::pool.fill(platform::Prefab<Plus_one>(build_plus_one), 3, &scene);
    Minus_half::pool.clear();
    Minus_half::pool.fill(platform::Prefab<Minus_half>(build_minus_half), 2, &scene);

    auto& demo = scene.create("hud_demo").add<Hud_demo>();
    demo.match = &match;
    demo.fader = basics.fader;
    demo.camera = basics.camera;
}

void register_hud_scene(platform::Scene_manager& scenes) {
    // The same name is handed to the fader at the restart stage, so both places must keep using
    // this constant.
    scenes.register_scene(hud_scene_name, build_hud_scene);
}
