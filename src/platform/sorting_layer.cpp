/*
 * Converts between sorting layers and their written names through one table indexed by the enum's
 * value, so the table must keep the enum's order. A value past the table's end gives "?"; names
 * match exactly, case included.
 */
#include "platform/sorting_layer.h"

#include <array>

namespace platform {

namespace {
constexpr std::array<const char*, 6> layer_names = {"floor",      "default", "ball_trail",
                                                    "characters", "effect",  "overlay"};
}

const char* sorting_layer_name(Sorting_layer layer) {
    const auto index = static_cast<std::size_t>(layer);
    return index < layer_names.size() ? layer_names[index] : "?";
}

bool sorting_layer_from_name(std::string_view name, Sorting_layer& out) {
    for (std::size_t i = 0; i < layer_names.size(); ++i) {
        if (name == layer_names[i]) {
            out = static_cast<Sorting_layer>(i);
            return true;
        }
    }
    return false;
}

}  // namespace platform
