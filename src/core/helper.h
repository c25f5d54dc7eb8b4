#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/behaviour.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/transform.h"

struct Freeze_data;

namespace platform {
class Graphic;
class Sprite_renderer;
}  // namespace platform

/// Small allocation-free helpers the whole game shares: remapping, curves, a damped spring,
/// angles and directions, a pseudo-random ramp, object and list utilities, freeze frames and
/// the singleton rule. Angles are degrees, positive counter-clockwise.
class Helper final {
public:
    Helper() = delete;

    // Numbers and curves.

    /// value mapped from min_from..max_from onto min_to..max_to; with clamp, limited to the
    /// range between min_to and max_to (in either order).
    static float remap_clamp(float value, float min_from, float max_from, float min_to = 0.0f,
                             float max_to = 1.0f, bool clamp = true);
    /// value mapped from 0..1 onto min_to..max_to, clamped like remap_clamp.
    static float remap_from_01(float value, float min_to, float max_to, bool clamp = true);
    /// value mapped from min_from..max_from onto 0..1; with clamp, limited to 0..1.
    static float remap_to_01(float value, float min_from, float max_from, bool clamp = true);
    /// t full turns in radians.
    static float rad_loop(float t);
    /// One full sine (cosine) wave per unit of t.
    static float sinus_loop(float t);
    static float cosinus_loop(float t);
    /// 0 at t = 0, 1 at t = 0.5, 0 at t = 1.
    static float pingpong_010(float t);
    /// The three hops of Easing::Bounce::Out without its first fall: 0 at t = 0 and t = 1,
    /// hops of heights 0.25, 0.0625 and 0.015625 in between.
    static float pure_bounce(float t);
    /// One implicit-Euler step of a damped spring pulling value toward target_value; stable
    /// for any timestep.
    static void spring(float& value, float& velocity, float target_value, float damping,
                       float frequency, float timestep);
    /// After an event (result) current_prob drops by (1 − start_prob) × factor, after a
    /// non-event it rises by start_prob × factor. No bounds are applied.
    static void pseudo_rng(bool result, float start_prob, float& current_prob, float factor);

    // Vectors and angles.

    /// angle turned toward target by angle_speed degrees, or target itself when it is less
    /// than angle_speed away.
    static glm::vec2 rotate_angle_over_time(glm::vec2 angle, glm::vec2 target, float angle_speed);
    /// The axis direction (right, up, left, down) nearest to vector; ties at 45° go to the
    /// horizontal axis, except +135° (down-left) which goes down.
    static glm::vec2 ortho_vector(glm::vec2 vector);
    /// Midpoint, as point1 + (point2 − point1) × 0.5.
    static glm::vec3 point_between_points(glm::vec3 point1, glm::vec3 point2);
    /// Midpoint, as (vector1 − vector2) / 2 + vector2.
    static glm::vec3 vector_between(glm::vec3 vector1, glm::vec3 vector2);
    /// other lies inside the pie slice of 2 × half_angle around collider's local up axis, at
    /// any distance (positions and axis taken in 2D).
    static bool pie_collider_check(const platform::Behaviour& collider, float half_angle,
                                   const platform::Behaviour& other);

    // Objects and transforms.

    /// Sets the component's whole object active or inactive.
    static void object_set_active(const platform::Behaviour& component, bool active);
    /// The component's object and all its parents are active.
    static bool object_is_active(const platform::Behaviour& component);
    /// Colour alpha = alpha; red, green and blue kept.
    static void set_alpha(platform::Sprite_renderer& renderer, float alpha);
    /// The same for a UI image or text.
    static void set_alpha_image(platform::Graphic& graphic, float alpha);
    /// Colour = (value, value, value), alpha kept: a grey level over the picture.
    static void set_value(platform::Sprite_renderer& renderer, float value);
    /// World position = (position.x, position.y, current z).
    static void set_xy(platform::Transform& transform, glm::vec2 position);
    /// Local euler angles = (current x, current y, z).
    static void set_z_angle(platform::Transform& transform, float z);
    /// World rotation about the view axis only that turns the local up axis toward direction
    /// (identity for a zero direction).
    static void set_sprite_direction(platform::Transform& transform, glm::vec2 direction);

    // Lists. Elements are pointers to behaviours or to game objects.

    /// Activates the object of the element at index and deactivates all others; an index
    /// outside the list deactivates all.
    template <class Element>
    static void activate_from_list(const std::vector<Element*>& list, int index) {
        for (std::size_t i = 0; i < list.size(); ++i)
            object_of(*list[i]).set_active(static_cast<int>(i) == index);
    }

    /// Appends the elements of other_list in order.
    template <class Element>
    static void append_all(std::vector<Element>& list, const std::vector<Element>& other_list) {
        const std::size_t count = other_list.size();  // other_list may be list itself
        for (std::size_t i = 0; i < count; ++i)
            list.push_back(other_list[i]);
    }

    /// A uniformly random index of list, never exclude_index. -1 for an empty list; a list
    /// of one element gives 0 even when 0 is excluded (there is nothing else to draw).
    template <class Element>
    static int random_index_from_list(const std::vector<Element>& list, int exclude_index = -1) {
        const int count = static_cast<int>(list.size());
        if (count == 0) return -1;
        if (count == 1) return 0;
        int index = platform::Random::range(0, count);
        while (index == exclude_index)
            index = platform::Random::range(0, count);
        return index;
    }

    /// A uniformly random element, or a value-initialised one for an empty list.
    template <class Element>
    static Element random_element_from_list(const std::vector<Element>& list) {
        const int index = random_index_from_list(list);
        return index < 0 ? Element{} : list[static_cast<std::size_t>(index)];
    }

    /// The first T on component's object or below it (inactive objects included, depth first
    /// in child order) whose object's name equals name, blanks around both ignored.
    template <class T>
    static T* child_by_name(const platform::Behaviour& component, std::string_view name) {
        return child_by_name_in<T>(component.game_object(), trim(name));
    }

    // Freeze frames.

    /// Requests a freeze of frames authored frames; it begins at the owner's next update_freeze.
    static void start_freeze(Freeze_data& data, int frames);
    /// Once per frame: ends a finished freeze, applies a pending request when it is longer
    /// than what remains of the running freeze, and cancels everything while paused.
    static void update_freeze(Freeze_data& data, bool paused);

    // Singletons.

    /// The singleton rule: when global is set and its object lives on (not being destroyed),
    /// current's object is destroyed at the end of the frame (debug builds log a warning) and
    /// global is returned; otherwise current is returned. Call it in awake and store the
    /// result as the singleton; clear the singleton in on_destroy only if it is this instance.
    template <class T>
    static T* singleton_check(T* current, T* global) {
        if (!global || global == current || global->game_object().destroy_pending()) return current;
        report_duplicate(*global, current->game_object());
        current->game_object().destroy();
        return global;
    }

    /// The warning logged for a duplicate singleton.
    static std::string singleton_warning(const platform::Behaviour& existing,
                                         const platform::Game_object& newcomer);
    /// The unqualified class name of a behaviour's dynamic type.
    static std::string class_name(const platform::Behaviour& behaviour);

private:
    static void report_duplicate(const platform::Behaviour& existing,
                                 const platform::Game_object& newcomer);
    static std::string_view trim(std::string_view text);

    static platform::Game_object& object_of(const platform::Behaviour& component) {
        return component.game_object();
    }
    static platform::Game_object& object_of(platform::Game_object& object) { return object; }

    template <class T>
    static T* child_by_name_in(const platform::Game_object& object, std::string_view name) {
        if (trim(object.name) == name)
            if (T* found = object.get<T>()) return found;
        for (const platform::Transform* child : object.transform().children())
            if (T* found = child_by_name_in<T>(child->game_object(), name)) return found;
        return nullptr;
    }
};
