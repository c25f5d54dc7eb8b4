#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

/// Sorting layers, back to front. Within a layer renderers sort by order, then creation.
enum class Sorting_layer : std::uint8_t {
    floor,
    default_,
    ball_trail,
    characters,
    effect,
    overlay,
};

/// The layer's name as scenes write it ("floor", "default", "ball_trail", ...).
const char* sorting_layer_name(Sorting_layer layer);
/// Looks a layer up by name; false (out unchanged) for an unknown name.
bool sorting_layer_from_name(std::string_view name, Sorting_layer& out);

}  // namespace platform
