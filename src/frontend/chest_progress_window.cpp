/*
 * Counts queued score parts into a chest progress bar, one after another. Parts are queued first,
 * store_calculation then books the whole result in the records, and do_start begins the show. From
 * there do_update runs per frame: the wait sequence introduces the front part, its points flow
 * into the bar, and it leaves the queue, until finished() reports the end. The counting only
 * replays what is already stored, so cutting it short loses nothing.
 */
#include "frontend/chest_progress_window.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "audio/sound_player.h"
#include "core/timers.h"
#include "effects/connect_transform.h"
#include "effects/hit_effect.h"
#include "frontend/pop.h"
#include "platform/audio_source.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/particle_system.h"
#include "platform/text.h"
#include "platform/transform.h"
#include "progression/records.h"
#include "progression/chest_points_line.h"

namespace {

constexpr float bar_points = static_cast<float>(Chest_progress_window::whole_bar_fill);
/// Thousandths of a bar the progress record holds; a full bar is a chest, never stored.
constexpr int progress_scale = 1000;
/// Frames of the bar sound's fade-out when a part is done.
constexpr int bar_fade_frames = 3;

}  // namespace

Chest_progress_window::Chest_progress_window() {
    // Here, not in awake: the match queues its lines at game over, before the window first
    // shows (and wakes).
    queue.reserve(part_count);
}

void Chest_progress_window::awake() {
    wait.start_callback = [this] { started = true; };
    // The first segment's end reveals the part's row; the second's sets its number to 0 and starts
    // the bar's sound and particles. Only then does do_update count.
    wait.next_keyframe({}, [this] {
        if (queue.empty()) return;
        queue.front()->game_object().set_active(true);
        if (pop) pop->play();
    });
    wait.next_keyframe({}, [this] {
        if (queue.empty()) return;
        show_number(queue.front()->points_display, 0);
        if (bar) {
            bar->reset_volume();
            bar->play();
        }
        if (fill_bar_effect) {
            fill_bar_effect->play();
            fill_bar_effect->emit(glm::vec3(0.0f));
        }
    });

    chest_pop.start_callback = [this] {
        appear(chest_image);
        if (chest_sound) chest_sound->play();
        if (chest_effect) {
            chest_effect->single_spawn();
            if (auto* connect = chest_effect->game_object().get<Connect_transform>())
                connect->do_connect();
        }
    };
    chest_pop.next_keyframe({}, [this] {
        appear(new_chest_counter);
        // Read when the segment ends, so it includes the chest do_update counts right after
        // starting this sequence.
        show_number(new_chest_counter_number, chest_counter);
        if (counter_sound) counter_sound->play();
    });
}

void Chest_progress_window::add_chest_points_line(int type, float points, bool check_zero) {
    if (type < 0 || type >= static_cast<int>(score_board.size()) || !score_board[type]) return;
    const int rounded = platform::math::round_to_int(points);
    // Rounding comes first: 0.4 points become 0 and the part is dropped, taking no row.
    if (check_zero && rounded <= 0) return;
    Chest_points_line* part = score_board[static_cast<std::size_t>(type)];
    part->points = rounded;
    // Rows count every part shown in this window, counted or not: a part added after the
    // first count (the video's) goes under the ones already on screen.
    if (row_step != 0.0f)
        part->transform().rect.anchored_position.y =
            first_row_y - row_step * static_cast<float>(rows_taken);
    // Raised after the placement, so the first part sits at first_row_y itself and the third two
    // steps from it.
    ++rows_taken;
    queue.push_back(part);
}

// Needs the parts still in the queue, because it sums them. A second call before they are counted
// out would book them again.
void Chest_progress_window::store_calculation() {
    // A damaged save must not turn into chests that were never earned.
    const int progress = std::clamp(Records::chest_progress.value, 0, progress_scale - 1);
    points_for_double = 0;
    current_points = static_cast<float>(progress) / progress_scale * bar_points;
    for (const Chest_points_line* part : queue)
        points_for_double += part->points;

    const float total = current_points + static_cast<float>(points_for_double);
    // If a bar held 100 points, a stored 250 would be 25 points; with 190 queued the total is 215,
    // which earns 2 chests and stores 150.
    const int earned = static_cast<int>(total / bar_points);
    if (earned != 0) Records::new_chests.add(earned);
    Records::chest_progress.store(
        platform::math::round_to_int(std::fmod(total, bar_points) / bar_points * progress_scale));

    // Shows the bar at the old progress, from which the counting starts.
    set_points_to_bar(current_points, true);
    Records::store_all_data();
}

void Chest_progress_window::set_points_to_bar(float points, bool round) {
    if (bar_fill) {
        float width = points / bar_points * full_fill_value;
        // A part can end a fraction below a full bar, which do_update already rounds up to a
        // chest; the bar then has to look empty, not full.
        if (round && platform::math::round_to_int(points) == whole_bar_fill) width = 0.0f;
        bar_fill->rect.size_delta.x = width;
    }
    if (bar && bar->audio) {
        // Rises with the fill: a pitch_change of 0.2 gives 0.8 when empty, 1.0 at half and 1.2
        // when full. It must not be negative, since std::clamp needs its lower bound first.
        const float pitch = 1.0f - pitch_change + 2.0f * pitch_change * points / bar_points;
        bar->audio->pitch = std::clamp(pitch, 1.0f - pitch_change, 1.0f + pitch_change);
    }
    if (fill_bar_effect && bar_fill_particle_target) {
        platform::Transform& effect = fill_bar_effect->transform();
        const glm::vec3 target = bar_fill_particle_target->position();
        // Follows the target in x and y but keeps its own depth.
        effect.set_position({target.x, target.y, effect.position().z});
    }
}

void Chest_progress_window::do_start() {
    started = true;
    wait.start();
}

void Chest_progress_window::do_update() {
    wait.update();
    // Advanced before the early return, so a chest earned by the last part still finishes its
    // appearance.
    chest_pop.update();
    if (!wait.finished() || queue.empty() || !started) return;

    const int ticks = Timers::instance ? Timers::instance->delta : 1;
    // A whole bar takes time_factor ticks, whatever the frame rate; scaling by ticks lets a long
    // frame add more points.
    const float step = bar_points / time_factor * static_cast<float>(ticks);
    Chest_points_line* part = queue.front();
    const float remaining = static_cast<float>(part->points) - current_board_points;
    // Taken before the points are added, to detect a crossed bar below.
    const int old = platform::math::round_to_int(current_points);

    const bool done = step >= remaining;
    // The last step adds just what is left, so the part ends on its exact points; a part of 0
    // points is done at once.
    const float increment = done ? remaining : step;
    current_points += increment;
    current_board_points += increment;

    // The timer limits how often the text is rewritten, while done forces the final number
    // through.
    if (done || number_timer.elapsed()) {
        show_number(part->points_display, platform::math::round_to_int(current_board_points));
        number_timer.start();
    }
    // Whole division numbers the bars: with 100 points a bar, going from 98 to 103 changes 0 to 1
    // and starts the chest.
    if (platform::math::round_to_int(current_points) / whole_bar_fill > old / whole_bar_fill) {
        chest_pop.start();
        ++chest_counter;
    }
    set_points_to_bar(std::fmod(current_points, bar_points), done);

    if (done) {
        // Only the queue entry goes; the row's object stays active on screen. The next part starts
        // from 0 and goes through the wait sequence again.
        queue.erase(queue.begin());
        current_board_points = 0.0f;
        if (queue.empty())
            finish_timer.start();
        else
            wait.start();
        if (bar) bar->start_fade(bar_fade_frames);
        if (fill_bar_effect) fill_bar_effect->stop();
    }
}

bool Chest_progress_window::finished() const {
    // The finish timer is started as the last part leaves the queue, which keeps the result on
    // screen for a moment.
    return wait.finished() && queue.empty() && finish_timer.elapsed();
}

void Chest_progress_window::show_number(platform::Text* label, int number) {
    if (!label) return;
    // Room for a 32-bit int's longest form, 11 characters with its sign. to_chars writes no
    // terminator, so the text is assigned by range.
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    label->text.assign(digits, end);
}

void Chest_progress_window::appear(Pop* pop) {
    if (!pop) return;
    // Enabling starts the appearance; an object already showing starts it again.
    if (!pop->game_object().active_self())
        pop->game_object().set_active(true);
    else
        pop->animation.start();
}
