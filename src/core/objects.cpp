/*
 * Forwards activity calls to a component's object and supplies the blank trimming used by the name
 * search.
 */
#include "core/objects.h"

namespace Objects {

void set_active(const platform::Behaviour& component, bool active) {
    component.game_object().set_active(active);
}

bool is_active(const platform::Behaviour& component) {
    return component.game_object().active_in_hierarchy();
}

// Returns a view into text, valid only while those characters live; blank-only input gives an
// empty view.
std::string_view detail::trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\r\f\v";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

}  // namespace Objects
