/*
 * Collects triangles in one vertex and index batch and sends them to the target through guard_.
 * begin resets the batch and the view, the add functions queue geometry, and flush draws and
 * empties it. A change of texture forces a flush, so the order of queueing is the order of
 * drawing. Clipped polygons are cut in two swapped buffers and then queued like any other polygon.
 */
#include "platform/render_context.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

const std::vector<Sprite_mask*> no_masks;

// Colour channels are mixed as floats, so a falling channel gives a negative difference instead of
// wrapping; with t in 0..1 the result stays within 0..255.
SDL_Vertex lerp_vertex(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    auto mix8 = [t](Uint8 x, Uint8 y) {
        return static_cast<Uint8>(std::lround(static_cast<float>(x) +
                                              (static_cast<float>(y) - static_cast<float>(x)) * t));
    };
    SDL_Vertex v;
    v.position = {a.position.x + (b.position.x - a.position.x) * t,
                  a.position.y + (b.position.y - a.position.y) * t};
    v.tex_coord = {a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t,
                   a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t};
    v.color = {mix8(a.color.r, b.color.r), mix8(a.color.g, b.color.g), mix8(a.color.b, b.color.b),
               mix8(a.color.a, b.color.a)};
    return v;
}

}  // namespace

void Render_context::begin(SDL_Renderer* target, int width, int height, glm::vec2 camera_center,
                           float pixels_per_unit, const std::vector<Sprite_mask*>* masks) {
    target_ = target;
    width_ = width;
    height_ = height;
    half_width_ = static_cast<float>(width) * 0.5f;
    half_height_ = static_cast<float>(height) * 0.5f;
    center_ = camera_center;
    pixels_per_unit_ = pixels_per_unit;
    masks_ = masks;
    // The renderer is queried only when it differs from the last one probed. A null target leaves
    // the answer in place, so ending a frame with null and returning to the same renderer costs no
    // new query.
    if (target && target != probed_) {
        probed_ = target;
        SDL_RendererInfo info;
        software_ = target && SDL_GetRendererInfo(target, &info) == 0 &&
                    (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    // Fixed here for the whole frame: a later set_copy_upright_quads takes effect at the next
    // begin.
    copy_upright_ = copy_requested_ && target && software_;
    texture_ = nullptr;
    // Triangles still queued are dropped, not drawn, so flush must come before the next begin.
    vertices_.clear();
    indices_.clear();
    draw_calls_ = 0;
}

Render_context::Render_context() {
    vertices_.reserve(8192);
    indices_.reserve(16384);
    scratch_vertices_.reserve(256);
    scratch_points_.reserve(256);
    clip_in_.reserve(64);
    clip_out_.reserve(64);
}

const std::vector<Sprite_mask*>& Render_context::masks() const {
    return masks_ ? *masks_ : no_masks;
}

SDL_Color Render_context::to_sdl_color(glm::vec4 color) {
    auto to8 = [](float c) {
        return static_cast<Uint8>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
    };
    return {to8(color.x), to8(color.y), to8(color.z), to8(color.w)};
}

void Render_context::use_texture(SDL_Texture* texture) {
    // The flush has to precede the assignment below, because it draws the queued triangles with
    // texture_.
    if (texture != texture_ && !indices_.empty()) flush();
    texture_ = texture;
}

void Render_context::add_polygon(SDL_Texture* texture, const SDL_Vertex* vertices, int count) {
    if (count < 3) return;
    use_texture(texture);
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + count);
    // Five vertices give the triangles 0 1 2, 0 2 3 and 0 3 4, each shifted by base.
    for (int i = 1; i + 1 < count; ++i) {
        indices_.push_back(base);
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
    }
}

void Render_context::add_clipped_polygon(SDL_Texture* texture, const SDL_Vertex* vertices,
                                         int count, const SDL_FPoint* clip, int clip_count) {
    if (count < 3 || clip_count < 3) return;
    // The clip polygon's winding decides which side of each edge is inside.
    float area = 0.0f;
    // The shoelace sum gives twice the signed area; its sign is the winding, and a value near zero
    // means the clip encloses nothing, so nothing is queued.
    for (int i = 0; i < clip_count; ++i) {
        const SDL_FPoint& a = clip[i];
        const SDL_FPoint& b = clip[(i + 1) % clip_count];
        area += a.x * b.y - b.x * a.y;
    }
    if (std::fabs(area) < 1e-6f) return;
    const float winding = area > 0.0f ? 1.0f : -1.0f;

    // Sutherland-Hodgman: cut the polygon by each clip edge in turn.
    clip_in_.assign(vertices, vertices + count);
    for (int e = 0; e < clip_count && clip_in_.size() >= 3; ++e) {
        const SDL_FPoint& a = clip[e];
        const SDL_FPoint& b = clip[(e + 1) % clip_count];
        // A cross product proportional to the distance from the edge; multiplying by winding makes
        // it positive inside for either direction of the clip polygon.
        auto inside = [&](const SDL_Vertex& v) {
            return winding *
                   ((b.x - a.x) * (v.position.y - a.y) - (b.y - a.y) * (v.position.x - a.x));
        };
        clip_out_.clear();
        const std::size_t n = clip_in_.size();
        for (std::size_t i = 0; i < n; ++i) {
            const SDL_Vertex& p = clip_in_[i];
            const SDL_Vertex& q = clip_in_[(i + 1) % n];
            const float dp = inside(p);
            const float dq = inside(q);
            if (dp >= 0.0f) clip_out_.push_back(p);
            // The two ends lie on different sides, so dp - dq cannot be zero. With dp = 3 and dq =
            // -1 the cut is at t = 0.75, three quarters of the way from p to q.
            if ((dp >= 0.0f) != (dq >= 0.0f))
                clip_out_.push_back(lerp_vertex(p, q, dp / (dp - dq)));
        }
        // What survives this edge is the input for the next one.
        clip_in_.swap(clip_out_);
    }
    if (clip_in_.size() >= 3)
        add_polygon(texture, clip_in_.data(), static_cast<int>(clip_in_.size()));
}

void Render_context::add_triangles(SDL_Texture* texture, const SDL_Vertex* vertices,
                                   int vertex_count, const int* indices, int index_count) {
    if (vertex_count < 3 || index_count < 3) return;
    use_texture(texture);
    const int base = static_cast<int>(vertices_.size());
    // Every vertex is copied, even those of skipped triangles, so an index needs only base added
    // to stay right.
    vertices_.insert(vertices_.end(), vertices, vertices + vertex_count);
    for (int i = 0; i + 2 < index_count; i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= vertex_count || b >= vertex_count || c >= vertex_count)
            continue;
        indices_.push_back(base + a);
        indices_.push_back(base + b);
        indices_.push_back(base + c);
    }
}

void Render_context::flush() {
    if (!target_ || indices_.empty()) {
        vertices_.clear();
        indices_.clear();
        return;
    }
    // The tint is read here and not when triangles are queued, so it colours the whole pending
    // batch. Channels are 0..255: 200 under a tint of 0.5 becomes about 0.39, stored as 100.
    if (tint_ != glm::vec4(1.0f)) {
        for (SDL_Vertex& v : vertices_) {
            const glm::vec4 c(v.color.r, v.color.g, v.color.b, v.color.a);
            v.color = to_sdl_color(c * tint_ / 255.0f);
        }
    }
    guard_.draw(target_, texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                indices_.data(), static_cast<int>(indices_.size()));
    ++draw_calls_;
    vertices_.clear();
    indices_.clear();
}

}  // namespace platform
