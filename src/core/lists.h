#pragma once

#include <cstddef>
#include <vector>

#include "platform/random.h"

/// List utilities that copy with index loops and draw from the game's random generator.
namespace Lists {

/// Appends the elements of other_list in order.
template <class Element>
void append_all(std::vector<Element>& list, const std::vector<Element>& other_list) {
    const std::size_t count = other_list.size();  // other_list may be list itself
    for (std::size_t i = 0; i < count; ++i)
        list.push_back(other_list[i]);
}

/// A uniformly random index of list, never exclude_index. -1 for an empty list; a list
/// of one element gives 0 even when 0 is excluded (there is nothing else to draw).
template <class Element>
int random_index(const std::vector<Element>& list, int exclude_index = -1) {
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
Element random_element(const std::vector<Element>& list) {
    const int index = random_index(list);
    return index < 0 ? Element{} : list[static_cast<std::size_t>(index)];
}

}  // namespace Lists
