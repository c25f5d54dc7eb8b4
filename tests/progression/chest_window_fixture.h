/*
 * Builds a complete chest progress window in an engine scene, so that tests can queue points,
 * start the count and step it frame by frame. The constructor creates each object and wires it
 * straight into the window's public fields. A counting test then goes in a set order: queue the
 * parts, call store_calculation, call do_start, and step with count_frames or count_to_end. The
 * small readers look at labels, bar width and pitch through the same objects the window writes to.
 */
#pragma once

// A chest progress window built as a scene would hold it: five points parts with labels,
// the bar with its sound and fill effect, the popping chest and counter, the leave buttons
// and the video offer, over records with their own data folder. Frames are 1/30 s, so the
// clock moves two ticks a frame.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "audio/sound_player.h"
#include "core/timers.h"
#include "frontend/button_state.h"
#include "frontend/button_window.h"
#include "frontend/child_image_blink.h"
#include "frontend/fade_in_button.h"
#include "frontend/new_chests_marker.h"
#include "frontend/pop.h"
#include "frontend/press_button.h"
#include "frontend/slide_in.h"
#include "platform/audio_clip.h"
#include "platform/audio_source.h"
#include "platform/canvas.h"
#include "platform/canvas_group.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/particle_system.h"
#include "platform/scene_manager.h"
#include "platform/text.h"
#include "frontend/chest_progress_window.h"
#include "progression/chest_points_line.h"
#include "progression/records_fixture.h"

namespace test {

class Chest_window_fixture : public Records_fixture {
protected:
    static constexpr double frame_seconds = 1.0 / 30.0;
    // A bar holds 250 points, so at this width one point is two pixels: 125 points show as 250
    // pixels.
    static constexpr float full_width = 500.0f;
    /// Frames of the two segments of wait and of chest_pop.
    static constexpr int wait_frames = 2;
    static constexpr int pop_frames = 3;

    Chest_window_fixture() {
        // Has to come first, because h with its scene and audio engine is used from the next line
        // on.
        start();
        platform::Scene& scene = *h->scene;
        // Holds as many zero samples as the clip frequency. player() hands this clip to its
        // sources, so it must exist before the first player() call.
        clip = &h->engine.audio().add_clip(platform::Audio_clip(
            "silence", std::vector<float>(platform::Audio_clip::frequency, 0.0f)));
        // Stays open until the constructor returns, so the whole window is wired within one build
        // scope, before a test runs its first frame.
        platform::Scene_manager::Build_scope scope(h->engine.scenes());
        scene.create("clock").add<Timers>();
        canvas = &scene.create("canvas");
        canvas->add<platform::Canvas>();

        // Created ahead of the parts, the bar fill and the pops, which all attach to its
        // transform; pop_object reads window_object for that.
        window_object = &scene.create("chest_window", &canvas->transform());
        window = &window_object->add<Chest_progress_window>();
        window->button_window = &window_object->add<Button_window>();
        auto& replay = scene.create("replay", &window_object->transform());
        replay.add<platform::Image>();
        window->button_window->button = &replay.add<Button_state>();
        window->button_window->slide_in = &window_object->add<Slide_in>();
        window->button_window->slide_in->group = &window_object->add<platform::Canvas_group>();

        // Parts are pushed in type order, so a type is also its index in score_board. label() and
        // part_shown() depend on this.
        for (int type = 0; type < Chest_progress_window::part_count; ++type) {
            auto& object = scene.create("part", &window_object->transform());
            auto& part = object.add<Chest_points_line>();
            part.points_display = &object.add<platform::Text>();
            // A recognisable text: the counting test expects an empty label once the part comes
            // in, which shows that the window cleared it.
            part.points_display->text = "unset";
            object.set_active(false);
            window->score_board.push_back(&part);
        }

        window->pop = &player("pop", false);
        window->bar = &player("bar", true);
        auto& fill = scene.create("bar_fill", &window_object->transform());
        // The width is a start value the window replaces, while the height of 40 has to survive,
        // since set_points_to_bar changes x alone.
        fill.transform().rect.size_delta = {123.0f, 40.0f};
        window->bar_fill = &fill.transform();
        window->full_fill_value = full_width;
        auto& end = scene.create("bar_end");
        end.transform().set_position({3.0f, -2.0f, 0.0f});
        window->bar_fill_particle_target = &end.transform();
        auto& effect = scene.create("fill_effect");
        // Depth 5 differs from the bar end's 0, so a test can tell whether the effect moved in x
        // and y without taking over z.
        effect.transform().set_position({0.0f, 0.0f, 5.0f});
        window->fill_bar_effect = &effect.add<platform::Particle_system>();
        window->fill_bar_effect->play_on_awake = false;

        window->chest_image = &pop_object("chest");
        window->new_chest_counter = &pop_object("chest_counter");
        // The number hangs from the counter's transform, so new_chest_counter must be assigned
        // before this line.
        window->new_chest_counter_number =
            &scene.create("number", &window->new_chest_counter->transform()).add<platform::Text>();

        auto& buttons = scene.create("buttons", &window_object->transform());
        buttons.add<platform::Canvas_group>();
        window->buttons = &buttons.add<Fade_in_button>();
        window->buttons->group = buttons.get<platform::Canvas_group>();
        auto& chest_button_object = scene.create("chest_button_object", &buttons.transform());
        chest_button_object.add<platform::Image>();
        auto& chest_button = chest_button_object.add<Button_state>();
        window->chest_screen_button = &chest_button_object.add<Press_button>();
        window->chest_screen_button->button = &chest_button;
        marker = &chest_button_object.add<New_chests_marker>();
        auto& marker_object = scene.create("new_chests", &chest_button_object.transform());
        scene.create("count", &marker_object.transform()).add<platform::Text>();
        marker_object.set_active(false);
        marker->new_chests = &marker_object.transform();
        auto& symbol = scene.create("symbol", &chest_button_object.transform());
        marker->symbol = &symbol.add<Child_image_blink>();
        marker->symbol->start_on_enable = false;
        marker->symbol->animation.keyframe_times = {2, 2, 2, 2};
        buttons.set_active(false);

        auto& reward = scene.create("reward", &window_object->transform());
        reward.add<platform::Canvas_group>();
        window->reward = &reward.add<Fade_in_button>();
        window->reward->group = reward.get<platform::Canvas_group>();
        reward.add<platform::Image>();
        window->reward_button = &reward.add<Button_state>();
        reward.set_active(false);

        // Each segment lasts two frames, so a part begins to count in the fourth frame of its
        // wait. Tests derive their frame numbers from wait_frames.
        window->wait.keyframe_times = {wait_frames, wait_frames};
        window->chest_pop.keyframe_times = {pop_frames, pop_frames};
    }

    /// Runs authored frames, the window's update in each as the match controller does it.
    void count_frames(int count) {
        for (int i = 0; i < count; ++i) {
            h->frames(1, frame_seconds);
            // The update follows the scene's frame, so checks made after count_frames(n) see
            // exactly n updates.
            window->do_update();
        }
    }
    /// Counts until the window reads finished (at most limit frames); the frames taken.
    int count_to_end(int limit = 2000) {
        // Frames are numbered from 1, so a success is above zero even when the window finishes in
        // the first frame.
        for (int i = 1; i <= limit; ++i) {
            count_frames(1);
            if (window->finished()) return i;
        }
        // Means the limit ran out with the window still unfinished; callers check for a result
        // above 0.
        return -1;
    }

    /// Queues parts of the given types and points.
    void queue(std::initializer_list<std::pair<int, int>> parts) {
        // The parts land in window->queue, the window's own list, in the order given here, which
        // is also the order they are counted in.
        for (const auto& [type, points] : parts)
            window->add_chest_points_line(type, static_cast<float>(points));
    }

    // Returns a reference into the live text, so a kept result changes with the count. The index
    // is not checked; type must be 0 to part_count - 1.
    const std::string& label(int type) { return window->score_board[type]->points_display->text; }
    bool part_shown(int type) { return window->score_board[type]->game_object().active_self(); }
    float bar_width() const { return window->bar_fill->rect.size_delta.x; }
    float bar_pitch() const { return window->bar->audio->pitch; }

    platform::Audio_clip* clip = nullptr;
    platform::Game_object* canvas = nullptr;
    platform::Game_object* window_object = nullptr;
    Chest_progress_window* window = nullptr;
    New_chests_marker* marker = nullptr;

private:
    // The source gets its clip and loop flag before the Sound_player joins the same object.
    Sound_player& player(const char* name, bool loop) {
        auto& object = h->scene->create(name);
        auto& source = object.add<platform::Audio_source>();
        source.clip = clip;
        source.loop = loop;
        return object.add<Sound_player>();
    }
    Pop& pop_object(const char* name) {
        auto& object = h->scene->create(name, &window_object->transform());
        object.add<platform::Image>();
        auto& pop = object.add<Pop>();
        pop.limited_time = false;
        // Starts hidden, so that an active object later proves the window showed it.
        object.set_active(false);
        return pop;
    }
};

}  // namespace test
