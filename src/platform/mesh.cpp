/*
 * Empties the five lists of a mesh together, so no index outlives its vertex.
 */
#include "platform/mesh.h"

namespace platform {

void Mesh::clear() {
    vertices.clear();
    colors.clear();
    uv.clear();
    uv2.clear();
    indices.clear();
}

}  // namespace platform
