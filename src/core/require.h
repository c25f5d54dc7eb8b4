#pragma once

#include <cstdio>
#include <cstdlib>

/// A reference the scene builder must give: stops the game with a line naming what is
/// missing (owner and field) rather than failing later on a null pointer.
template <class T>
T& require(T* reference, const char* what) {
    if (!reference) {
        std::fprintf(stderr, "spookball: scene reference missing: %s\n", what);
        std::abort();
    }
    return *reference;
}
