#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/behaviour.h"
#include "platform/game_object.h"
#include "platform/transform.h"

/// Activity and look-up helpers for a behaviour's object and the objects below it.
namespace Objects {

/// Sets the component's whole object active or inactive.
void set_active(const platform::Behaviour& component, bool active);
/// The component's object and all its parents are active.
bool is_active(const platform::Behaviour& component);

namespace detail {
inline platform::Game_object& object_of(const platform::Behaviour& component) {
    return component.game_object();
}
inline platform::Game_object& object_of(platform::Game_object& object) {
    return object;
}
std::string_view trim(std::string_view text);

template <class T>
T* child_by_name_in(const platform::Game_object& object, std::string_view name) {
    if (trim(object.name) == name)
        if (T* found = object.get<T>()) return found;
    for (const platform::Transform* child : object.transform().children())
        if (T* found = child_by_name_in<T>(child->game_object(), name)) return found;
    return nullptr;
}
}  // namespace detail

/// Activates the object of the element at index and deactivates all others; an index
/// outside the list deactivates all. Elements are pointers to behaviours or to game objects.
template <class Element>
void activate_only(const std::vector<Element*>& list, int index) {
    for (std::size_t i = 0; i < list.size(); ++i)
        detail::object_of(*list[i]).set_active(static_cast<int>(i) == index);
}

/// The first T on component's object or below it (inactive objects included, depth first
/// in child order) whose object's name equals name, blanks around both ignored.
template <class T>
T* child_by_name(const platform::Behaviour& component, std::string_view name) {
    return detail::child_by_name_in<T>(component.game_object(), detail::trim(name));
}

}  // namespace Objects
