/*
 * Turns a mesh into SDL vertices on each draw: a point goes through the object's world matrix and
 * then to pixels, while its colour and texture coordinate are worked out beside it. The result is
 * built in the context's scratch list and handed over with the mesh's own indices.
 */
#include "platform/mesh_renderer.h"

#include <SDL.h>

#include <glm/mat4x4.hpp>

#include "platform/material.h"
#include "platform/render_context.h"
#include "platform/sprite.h"
#include "platform/transform.h"

namespace platform {

void Mesh_renderer::draw(Render_context& ctx) {
    const glm::vec4 base = material ? color * material->color() : color;
    if (mesh.empty() || base.w <= 0.0f) return;
    if (texture && !texture->texture) return;  // atlas not rasterised yet
    const glm::mat4& m = transform().local_to_world();
    std::vector<SDL_Vertex>& out = ctx.scratch_vertices();
    out.clear();
    const std::size_t n = mesh.vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3& p = mesh.vertices[i];
        // Only x and y of the matrix product are needed; the point's z still shifts them when the
        // object is tilted.
        const glm::vec2 world(m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
                              m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1]);
        glm::vec4 tint = i < mesh.colors.size() ? mesh.colors[i] * base : base;
        if (fade_texture && i < mesh.uv2.size()) tint.w *= fade_texture->sample(mesh.uv2[i]).w;
        const glm::vec2 uv = i < mesh.uv.size() ? mesh.uv[i] : glm::vec2(0.0f);
        SDL_Vertex v;
        v.position = ctx.to_pixels(world);
        v.color = Render_context::to_sdl_color(tint);
        if (texture) {
            const glm::vec2 page = texture->page_uv(uv);
            v.tex_coord = {page.x, page.y};
        } else {
            v.tex_coord = {0.0f, 0.0f};
        }
        // One output vertex per mesh vertex, in the same order, keeps mesh.indices valid for this
        // list.
        out.push_back(v);
    }
    ctx.add_triangles(texture ? texture->texture : nullptr, out.data(),
                      static_cast<int>(out.size()), mesh.indices.data(),
                      static_cast<int>(mesh.indices.size()));
}

}  // namespace platform
