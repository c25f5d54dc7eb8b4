#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace platform {

/// Triangles built by code, in the local space of the object that draws them. Per-vertex
/// lists may be shorter than vertices: a missing colour is white, a missing uv is (0, 0),
/// a missing uv2 means no fade. Indices are triples into vertices.
class Mesh final {
public:
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec2> uv2;
    std::vector<int> indices;

    /// Empties every list but keeps their storage, so rebuilding each frame allocates nothing.
    void clear();
    bool empty() const { return vertices.empty() || indices.size() < 3; }
};

}  // namespace platform
