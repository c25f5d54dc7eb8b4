#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "platform/drawable.h"
#include "platform/mesh.h"

namespace platform {

class Material;
struct Sprite;

/// Draws a Mesh in its object's space (the world matrix applies to the vertices). Vertex
/// colours multiply the texture; texture coordinates 0..1 span the texture sprite.
class Mesh_renderer final : public Drawable {
public:
    /// Filled by the owner, often every frame (Mesh::clear keeps its storage).
    Mesh mesh;
    /// Picture over the mesh; null draws the vertex colours alone.
    const Sprite* texture = nullptr;
    /// When set, every vertex's alpha is multiplied by this sprite's alpha at the vertex's
    /// uv2 (read from the atlas on the CPU): a fade along the mesh without shaders.
    const Sprite* fade_texture = nullptr;
    /// Multiplies every vertex colour (RGBA 0..1).
    glm::vec4 color{1.0f};
    /// Shared look; when set, its main colour multiplies color.
    std::shared_ptr<Material> material;

    void draw(Render_context& ctx) override;
};

}  // namespace platform
