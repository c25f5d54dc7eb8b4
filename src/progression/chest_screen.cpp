/*
 * Runs the chest window: it draws a racket prize, records it and plays the reveal. A press on the
 * chest leads to open_chest, which changes and saves the records first and then starts the
 * animations. These hand over to each other in their end callbacks: the opening leads to hovering
 * for a new racket or to the gold dot steps for an owned one, and both end in reset_animation,
 * which calls check_status and brings the chest back. The animations share current_racket and the
 * poses taken in start, and advance only through update.
 */
#include "progression/chest_screen.h"

#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "audio/sound_player.h"
#include "core/easing.h"
#include "core/global_settings.h"
#include "core/curves.h"
#include "core/lists.h"
#include "core/tint.h"
#include "core/transforms.h"
#include "effects/hit_effect.h"
#include "frontend/sparkle.h"
#include "frontend/button_state.h"
#include "frontend/fade_in.h"
#include "frontend/fade_in_button.h"
#include "frontend/fader.h"
#include "frontend/new_rackets_marker.h"
#include "frontend/pop.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/particle_system.h"
#include "platform/random.h"
#include "platform/rect_layout.h"
#include "platform/text.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "progression/records.h"
#include "progression/record.h"
#include "progression/gold_dots.h"
#include "progression/racket_item.h"

namespace {

/// A z angle as the transform reports it (0..360) turned into (−180, 180], so that turning
/// from one angle to another takes the short way.
float signed_degrees(float degrees) {
    // A scene angle of 350 becomes −10, so a turn from there to 20 covers 30 degrees instead of
    // 330 the other way. Exactly −180 comes out as 180.
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}

/// The colour's red, green and blue from tint, its alpha kept (a running fade owns it).
void tint(platform::Image& image, glm::vec4 tint_color) {
    image.color = glm::vec4(glm::vec3(tint_color), image.color.w);
}

// White, the fallback without global settings, leaves the sprite's own colours unchanged.
glm::vec4 locked_color() {
    return Global_settings::instance ? Global_settings::instance->racket_locked_color
                                     : glm::vec4(1.0f);
}

// A racket has two records, plain and gold, and both must be full; a full plain record with six
// gold dots still counts as unfinished.
bool complete(const Racket_prize& c) {
    return c.record->value >= Records::gold_number && c.gold_record->value >= Records::gold_number;
}

}  // namespace

void Chest_screen::start() {
    if (racket) {
        racket_image_ = racket->game_object().get<platform::Image>();
        racket_fade_ = racket->game_object().get<Fade_in>();
        racket_pop_ = racket->game_object().get<Pop>();
    }
    if (chest) chest_fade_ = chest->game_object().get<Fade_in>();
    if (unlock_parent) unlock_fade_ = unlock_parent->get<Fade_in_button>();

    // The scene poses are read before anything moves them. The animations work from these stored
    // starts and not from the current pose, so a second chest opens from the same place as the
    // first.
    if (chest_open_rect) {
        open_chest_scale = chest_open_rect->local_scale();
        chest_start_position = chest_open_rect->rect.anchored_position;
    }
    if (racket) {
        racket_start_position = glm::vec3(racket->rect.anchored_position, 0.0f);
        racket_start_angle = signed_degrees(racket->local_euler_angles().z);
    }
    if (second_racket_pos)
        racket_end_angle = signed_degrees(second_racket_pos->local_euler_angles().z);

    // check_status may start wiggle, so the animation steps have to exist by then.
    generate_animations();
    check_status();
    if (fader) fader->tutorial_switch();
}

void Chest_screen::update() {
    open_animation.update();
    gold_dot_animation.update();
    gold_unlock_animation.update();
    wiggle.update();
    hover.update();
    racket_animation.update();
    reset_animation.update();
    discard_chest.update();

    // The particles follow the racket's place and tilt but keep their own depth. This comes after
    // the animations have advanced, so they use this frame's pose.
    if (particles && racket) {
        const glm::vec2 at = world_position(*racket);
        platform::Transform& p = particles->transform();
        p.set_position({at.x, at.y, p.position().z});
        p.set_euler_angles({0.0f, 0.0f, racket->local_euler_angles().z});
    }
    // While sparkle_racket is active the sparkle is moved to it each frame. This replaces the (0,
    // 0) that some animation steps pass to restart_sparkle, within the same update.
    if (sparkle && sparkle_racket && sparkle_racket->active_self())
        sparkle->transform().rect.anchored_position = ui_position(sparkle_racket->transform());

    // The flag is raised by a callback that runs inside open_animation's own update. Stopping
    // waits until here, so the sequence is not halted while it is still advancing.
    if (stop_open) {
        stop_open = false;
        open_animation.stop();
    }

    if (chest && chest->down) open_chest();

    if (fader && home && home->click) {
        fader->new_scene_name = "menu";
        fader->fade_out(true, false);
    } else if (fader && closet_button && closet_button->click) {
        fader->new_scene_name = "closet";
        fader->fade_out(true, false);
    }
}

// Draws one unfinished racket and awards it. A racket whose plain record is not yet full has it
// filled at once; one that is already owned gets one gold dot. Nothing happens before check_status
// has built the draw or when the draw is empty.
void Chest_screen::open_chest() {
    if (!possible_ids || possible_ids->empty()) return;
    const int index = Lists::random_index(*possible_ids);
    // This copy outlives the erase below, so the animations can go on reading the prize after its
    // entry has left the draw. The record pointers lead into Records, not into the draw.
    current_racket = (*possible_ids)[static_cast<std::size_t>(index)];
    Record& record = *current_racket.record;
    Record& gold = *current_racket.gold_record;

    if (record.value > Records::gold_number - 1)
        gold.add(1);
    else
        record.store(Records::gold_number);
    // A racket leaves the draw once both its variants are unlocked. On consistent records
    // that is exactly an owned racket going from six dots to seven; checking the result
    // also keeps a damaged save (dots on a locked racket) from dropping a racket early or
    // from keeping a finished one, whose gold record would then run past seven.
    if (complete(current_racket)) possible_ids->erase(possible_ids->begin() + index);

    if (chests_number) chests_number->text = std::to_string(Records::calculate_left_chests());
    // The records are stored before the reveal starts, so the award does not depend on the
    // animations reaching their end.
    Records::store_all_data();

    open_animation.start();
    racket_animation.start();
    if (racket_image_ && current_racket.item) {
        // The previous chest may have left the golden sprite in the locked tint here, so both
        // picture and colour are set anew.
        racket_image_->sprite = current_racket.item->sprite;
        tint(*racket_image_, glm::vec4(1.0f));
    }
    if (hit_effect) hit_effect->single_spawn();
    discard_chest.start();
}

// Brings the chest in line with what is left, once at the start and again after each reveal. It
// can disable the chest but does not enable it again.
void Chest_screen::check_status() {
    const int left = Records::calculate_left_chests();
    if (chests_number) chests_number->text = std::to_string(left);
    if (left <= 0) disable_chest();

    // An unset possible_ids means the draw was not built yet, while an empty one means no racket
    // is left to win. It is built once; later calls keep the list that open_chest has shortened.
    if (!possible_ids) {
        possible_ids.emplace();
        if (Global_settings::instance) {
            const std::vector<const Racket_item*>& rackets = Global_settings::instance->rackets;
            possible_ids->reserve(rackets.size());
            for (std::size_t i = 0; i < rackets.size(); ++i) {
                // Records lie in pairs, plain at 2i and gold at 2i + 1. With five records, racket
                // 2 would need index 5, so the loop ends after rackets 0 and 1.
                if (2 * i + 1 >= Records::racket_records.size()) break;
                Racket_prize c;
                c.record = &Records::racket_records[2 * i];
                c.gold_record = &Records::racket_records[2 * i + 1];
                c.item = rackets[i];
                // Entries without an item, with id 0 or already finished stay out of the draw.
                if (!c.item || c.item->id == 0 || complete(c)) continue;
                possible_ids->push_back(c);
            }
        }
    }
    if (possible_ids->empty()) {
        disable_chest();
        if (chest_lock) chest_lock->set_active(true);
    }

    // Stopping first lets the rocking begin again from its wait, and leaves a disabled chest
    // still.
    wiggle.stop();
    if (chest && chest->enabled()) wiggle.start();
    show_light_or_note();
}

void Chest_screen::show_light_or_note() {
    const bool can_open = chest && chest->enabled();
    const bool racket_shown = racket && racket->game_object().active_self();
    // The screen counts as empty only when there is neither a chest to open nor a racket on show,
    // so the glow stays on for the last prize after the chest is disabled.
    const bool empty = !can_open && !racket_shown;
    if (glow) glow->set_active(!empty);
    if (empty_note) empty_note->set_active(empty);
    if (empty && empty_note_text)
        empty_note_text->text =
            possible_ids && possible_ids->empty() ? complete_note : no_chest_note;
}

void Chest_screen::disable_chest() {
    if (chest_open) chest_open->game_object().set_active(false);
    if (chest_image) tint(*chest_image, locked_color());
    if (chest) chest->set_enabled(false);
    if (closet_button)
        if (auto* marker = closet_button->game_object().get<New_rackets_marker>())
            marker->do_update(true);
}

void Chest_screen::restart_sparkle(glm::vec2 position) {
    if (!sparkle) return;
    sparkle->transform().rect.anchored_position = position;
    // Switching the object off and on makes it go through its enabling again, even if it was
    // already active. The position is set before that, so it reappears in the new place.
    sparkle->game_object().set_active(false);
    sparkle->game_object().set_active(true);
}

void Chest_screen::set_racket_position(glm::vec2 anchored) {
    if (racket) racket->rect.anchored_position = anchored;
}

void Chest_screen::set_chest_angle(float degrees) {
    if (chest_rect) Transforms::set_z_angle(*chest_rect, degrees);
}

// Follows the element's pivot up through its parents, turning the point into each parent's space
// until ui_space or the root is reached. It relies on fixed-size parents, since size_delta is
// taken as the whole size.
glm::vec2 Chest_screen::ui_position(const platform::Transform& element) const {
    glm::vec2 point{0.0f};
    for (const platform::Transform* t = &element; t && t != ui_space; t = t->parent()) {
        const platform::Transform* parent = t->parent();
        if (!parent) break;
        // A fixed-size parent's own rect: its size around its pivot.
        const glm::vec2 size = parent->rect.size_delta;
        // The rect is measured from the pivot: a 200 by 100 parent with its pivot at the centre
        // starts at (−100, −50).
        const platform::Rect parent_rect{-parent->rect.pivot.x * size.x,
                                         -parent->rect.pivot.y * size.y, size.x, size.y};
        const platform::Rect_placement placement =
            platform::Rect_layout::place(parent_rect, t->rect);
        point = platform::Rect_layout::apply(
            platform::Rect_layout::local_matrix(placement.pivot_position, t->local_rotation(),
                                                t->local_scale()),
            point);
    }
    return point;
}

glm::vec2 Chest_screen::world_position(const platform::Transform& element) const {
    // At 100 interface units per world unit, a point 50 units to the right lies half a world unit
    // right of ui_space_world.
    return ui_space_world + ui_position(element) / ui_units_per_world_unit;
}

// Builds every sequence once; steps are played in the order they are added. The first function of
// a step receives its progress t from 0 to 1 and the second runs when the step ends, so a step
// with an empty first function is a pause followed by an action.
void Chest_screen::generate_animations() {
    // The opened chest is thrown aside.
    discard_chest.start_callback = [this] {
        if (chest_open) chest_open->game_object().set_active(true);
        if (chest) chest->game_object().set_active(false);
        // One sign is drawn per throw and used for both the turn and the sideways path, so the two
        // stay matched.
        discard_sign = platform::Random::value() > 0.5f ? -1 : 1;
    };
    discard_chest.next_keyframe(
        [this](float t) {
            if (chest_open) Tint::set_image_alpha(*chest_open, 1.0f - t * t);
            if (!chest_open_rect) return;
            Transforms::set_z_angle(*chest_open_rect,
                                    t * t * discard_angle * static_cast<float>(discard_sign));
            chest_open_rect->set_local_scale(
                glm::mix(open_chest_scale, glm::vec3(1.0f), Easing::Quad::InOut(t)));
            // The sideways part slows down while the vertical part speeds up, which bends the
            // path: half-way through, the chest has covered 0.75 of the x distance but only 0.25
            // of the y distance.
            chest_open_rect->rect.anchored_position = {
                chest_start_position.x -
                    (2.0f - t) * t * discard_vector.x * static_cast<float>(discard_sign),
                chest_start_position.y + t * t * discard_vector.y};
        },
        [this] {
            if (chest_open) chest_open->game_object().set_active(false);
        });

    // The closed chest rocks: a wait, a tilt, and a spring back.
    wiggle.next_keyframe({}, [this] {
        // The spring is primed here, before the tilt, with the angle at which the tilt ends and no
        // speed, so the third step takes over without a jump.
        wiggle_speed = 0.0f;
        wiggle_value = wiggle_max_angle;
    });
    wiggle.next_keyframe(
        [this](float t) { set_chest_angle(Easing::Quad::InOut(t) * wiggle_max_angle); });
    wiggle.next_keyframe(
        [this](float) {
            Curves::spring(wiggle_value, wiggle_speed, 0.0f, wiggle_damp, wiggle_interval,
                           platform::Time::delta_time);
            // The spring may not have settled when its time is up, so the end callback sets the
            // angle to exactly 0.
            set_chest_angle(wiggle_value);
        },
        [this] { set_chest_angle(0.0f); });

    // The racket comes out: a jump, then the flight to its display place.
    open_animation.start_callback = [this] {
        if (racket) racket->game_object().set_active(true);
        if (chest_open_sound) chest_open_sound->play();
        if (good_sound) good_sound->play();
        // hover writes the racket's position too and would compete with the jump.
        hover.stop();
        if (unlock_parent) unlock_parent->set_active(false);
        if (particles) particles->play();
    };
    open_animation.next_keyframe(
        [this](float t) {
            // The rise slows toward the top: 0.75 of jump_height is reached at half time.
            set_racket_position(glm::vec2(racket_start_position) +
                                glm::vec2(0.0f, jump_height * (2.0f - t) * t));
        },
        [this] {
            if (particles) particles->stop();
        });
    open_animation.next_keyframe(
        [this](float t) {
            // The flight begins exactly where the jump ended. Without a display place the target
            // is the same point, so the racket stays there.
            const glm::vec2 from = glm::vec2(racket_start_position) + glm::vec2(0.0f, jump_height);
            const glm::vec2 to =
                second_racket_pos ? second_racket_pos->rect.anchored_position : from;
            set_racket_position(glm::mix(from, to, t * t));
        },
        [this] {
            // open_chest has already counted the prize, so an empty gold record here means the
            // racket itself was just won. Any gold dots mean it was owned before, and the dot
            // steps take over from the rest of this sequence.
            if (!current_racket.gold_record || current_racket.gold_record->value <= 0) {
                hover.start();
            } else {
                gold_dot_animation.start();
                stop_open = true;
            }
        });
    open_animation.next_keyframe({}, [this] {
        restart_sparkle({0.0f, 0.0f});
        if (sparkle_racket) sparkle_racket->set_active(true);
        reset_animation.start();
    });

    // Runs beside open_animation and changes only the angle, so the turn and the flight do not
    // overwrite each other.
    racket_animation.next_keyframe([this](float t) {
        if (racket)
            Transforms::set_z_angle(
                *racket,
                racket_start_angle + (racket_end_angle - racket_start_angle) * Easing::Sin::Out(t));
    });

    // An owned racket earns a dot: it turns into its gold look, still locked, and the row
    // fills one more dot.
    gold_dot_animation.next_keyframe({}, [this] {
        if (racket_fade_) racket_fade_->start_fade_out();
    });
    gold_dot_animation.next_keyframe({}, [this] {
        // The look changes one step after the fade-out began, then fades back in. The tint leaves
        // alpha alone, so it does not disturb the fade.
        if (racket_image_ && current_racket.item) {
            racket_image_->sprite = current_racket.item->golden;
            tint(*racket_image_, locked_color());
        }
        if (racket_fade_) racket_fade_->start_fade_in();
        if (unlock_parent) {
            unlock_parent->set_active(true);
            if (unlock_fade_) unlock_fade_->start_fade_in();
        }
        // The row first shows the count before this chest, so the new dot can be seen filling in
        // the next step: for a third dot it shows 2 here and 3 there.
        if (gold_dots) gold_dots->set_dots(current_racket.gold_record->value - 1);
    });
    gold_dot_animation.next_keyframe({}, [this] {
        const int dots = current_racket.gold_record->value;
        if (gold_dots) {
            gold_dots->set_dots(dots);
            // The newest dot has index dots − 1, so the third one is at index 2. The bounds check
            // skips the sparkle when the row has no such dot.
            const int filled = dots - 1;
            if (filled >= 0 && filled < static_cast<int>(gold_dots->gold_dots.size()) &&
                gold_dots->gold_dots[static_cast<std::size_t>(filled)])
                restart_sparkle(ui_position(
                    gold_dots->gold_dots[static_cast<std::size_t>(filled)]->transform()));
        }
        // Both branches end in reset_animation, the first by way of the gold reveal; without it
        // the closed chest would not return.
        if (dots >= Records::gold_number)
            gold_unlock_animation.start();
        else
            reset_animation.start();
    });

    // The seventh dot: the gold racket pops in, in full colour.
    gold_unlock_animation.next_keyframe({}, [this] {
        if (racket_fade_) racket_fade_->start_fade_out();
        if (unlock_fade_) unlock_fade_->start_fade_out();
    });
    gold_unlock_animation.next_keyframe({}, [this] {
        if (racket_fade_) racket_fade_->start_fade_in();
        if (racket_pop_) racket_pop_->animation.start();
        // White removes the locked tint that the dot steps put on the golden sprite.
        if (racket_image_) tint(*racket_image_, glm::vec4(1.0f));
        if (second_racket_pos) set_racket_position(second_racket_pos->rect.anchored_position);
        if (good_sound) good_sound->play();
    });
    gold_unlock_animation.next_keyframe({}, [this] {
        hover.start();
        restart_sparkle({0.0f, 0.0f});
        if (sparkle_racket) sparkle_racket->set_active(true);
        reset_animation.start();
    });

    hover.next_keyframe([this](float t) {
        if (!second_racket_pos) return;
        // Each frame is computed from the display place, so no drift builds up. The offset is 0 at
        // t = 0, 0.5 and 1, which lets repeated runs join smoothly.
        set_racket_position(second_racket_pos->rect.anchored_position -
                            glm::vec2(0.0f, std::sin(2.0f * 3.14159265f * t) * hover_height));
    });

    // The closed chest comes back (or greys out when none is left).
    reset_animation.next_keyframe({}, [this] {
        // The status is checked while the closed chest is still hidden, so if none is left it
        // fades in already greyed out.
        check_status();
        if (chest_open) chest_open->game_object().set_active(false);
        set_chest_angle(0.0f);
        if (chest) {
            chest->game_object().set_active(true);
            if (chest_fade_) chest_fade_->start_fade_in();
        }
        // This also ends the per-frame following in update, leaving the sparkle free to be placed
        // on a gold dot next time.
        if (sparkle_racket) sparkle_racket->set_active(false);
    });
}
