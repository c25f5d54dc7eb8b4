#include "platform/geometry_guard.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/frame_capture.h"

namespace platform {

namespace {

constexpr long long int_max = INT32_MAX;
// The rasteriser keeps positions with one fractional bit. Below 8000 pixels each way, a
// fixed-point coordinate stays under 16000 and an edge function (the difference of two
// products of coordinate differences) under 2 × 32000², which fits an int.
constexpr float position_limit = 8000.0f;

bool positions_fit(const SDL_Vertex& v, float scale_x, float scale_y) {
    return std::fabs(v.position.x * scale_x) < position_limit &&
           std::fabs(v.position.y * scale_y) < position_limit;
}

/// The texel coordinate SDL's software renderer takes for a texture coordinate: truncated,
/// and never more than the texture's size (SDL refuses coordinates outside 0..1).
long long texel(float coordinate, int size) {
    if (!(coordinate >= 0.0f)) return 0;
    if (!(coordinate <= 1.0f)) return size;
    return static_cast<long long>(coordinate * static_cast<float>(size));
}

bool same_color(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

Geometry_guard::Geometry_guard() {
    vertices_.reserve(8192);
    indices_.reserve(16384);
    polygon_.reserve(16);
    cut_.reserve(16);
    replaced_.reserve(8192);
}

bool Geometry_guard::rasterises_safely(const SDL_Vertex& a, const SDL_Vertex& b,
                                       const SDL_Vertex& c, int texture_width, int texture_height,
                                       float scale_x, float scale_y) {
    const SDL_Vertex* corners[3] = {&a, &b, &c};
    long long x[3], y[3], largest_texel = 0;
    for (int i = 0; i < 3; ++i) {
        const SDL_Vertex& v = *corners[i];
        if (!positions_fit(v, scale_x, scale_y)) return false;
        // Whole pixels, then one fractional bit, as SDL stores them.
        x[i] = 2LL * static_cast<int>(v.position.x * scale_x);
        y[i] = 2LL * static_cast<int>(v.position.y * scale_y);
        if (texture_width > 0 && texture_height > 0)
            largest_texel = std::max({largest_texel, texel(v.tex_coord.x, texture_width),
                                      texel(v.tex_coord.y, texture_height)});
    }
    long long area = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
    area = area < 0 ? -area : area;
    // A texel coordinate of a corner times this area is kept in an int.
    return area <= int_max && largest_texel * area <= int_max;
}

bool Geometry_guard::blitted_as_rectangle(const SDL_Vertex* vertices, const int* first,
                                          const int* second) {
    int shared = 0;
    for (int j = 0; j < 3; ++j)
        if (first[j] == second[0] || first[j] == second[1] || first[j] == second[2]) ++shared;
    if (shared != 2) return false;
    auto at = [vertices](int i) { return vertices[i].position; };
    const SDL_FPoint p0 = at(second[0]), p1 = at(second[1]), p2 = at(second[2]);
    // SDL's picks of the top-left and bottom-right corners, compared as it compares them.
    int top_left, bottom_right;
    if (p0.x <= p1.x && p0.y <= p1.y)
        top_left = p0.x <= p2.x && p0.y <= p2.y ? second[0] : second[2];
    else
        top_left = p1.x <= p2.x && p1.y <= p2.y ? second[1] : second[2];
    if (p0.x >= p1.x && p0.y >= p1.y)
        bottom_right = p0.x >= p2.x && p0.y >= p2.y ? second[0] : second[2];
    else
        bottom_right = p1.x >= p2.x && p1.y >= p2.y ? second[1] : second[2];
    auto third = [&](const int* t) {
        if (t[0] != top_left && t[0] != bottom_right) return t[0];
        if (t[1] != top_left && t[1] != bottom_right) return t[1];
        return t[2];
    };
    const int c = third(second), c2 = third(first);
    const SDL_FPoint a = at(top_left), b = at(bottom_right);
    auto right_angle = [&](SDL_FPoint q) {
        return (a.x == q.x && b.y == q.y) || (a.y == q.y && b.x == q.x);
    };
    if (!right_angle(at(c)) || !right_angle(at(c2))) return false;
    const SDL_Color& color = vertices[top_left].color;
    return same_color(color, vertices[bottom_right].color) &&
           same_color(color, vertices[c].color) && same_color(color, vertices[c2].color);
}

int Geometry_guard::draw(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                         int vertex_count, const int* indices, int index_count) {
    last_split_count_ = 0;
    if (capture) {
        capture->add(texture, vertices, vertex_count, indices, index_count);
        return 0;
    }
    SDL_RendererInfo info;
    const bool software = renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
                          (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    bool valid = vertices && indices && index_count >= 3 && index_count % 3 == 0;
    for (int i = 0; valid && i < index_count; ++i)
        valid = indices[i] >= 0 && indices[i] < vertex_count;
    // Anything SDL would refuse goes to it as it is, so it reports the error.
    if (!software || !valid)
        return SDL_RenderGeometry(renderer, texture, vertices, vertex_count, indices, index_count);

    texture_width_ = texture_height_ = 0;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &texture_width_, &texture_height_);
    SDL_RenderGetScale(renderer, &scale_x_, &scale_y_);
    SDL_Rect view{0, 0, 0, 0};
    SDL_RenderGetViewport(renderer, &view);
    view_width_ = static_cast<float>(view.w);
    view_height_ = static_cast<float>(view.h);
    // The largest square cell whose triangles (at most half a cell: 4 × its area in the
    // rasteriser's fixed point) times the largest texel coordinate fit an int.
    const long long largest_texel = std::max({texture_width_, texture_height_, 1});
    long long cell = static_cast<long long>(
        std::sqrt(static_cast<double>(int_max) / (4.0 * static_cast<double>(largest_texel))));
    while (cell > 1 && 4 * cell * cell * largest_texel > int_max)
        --cell;
    // In the positions handed in, which the renderer's scale (1 in this game) multiplies.
    const float scale = std::max({scale_x_, scale_y_, 1e-3f});
    cell_size_ =
        std::max(1.0f, std::floor(static_cast<float>(std::min<long long>(cell, 8192)) / scale));

    // Walk the batch as SDL does: a triangle waits for the next one; the two are blitted
    // together as a rectangle, or else the waiting one is rasterised. Only rasterised
    // triangles can overflow.
    const int triangles = index_count / 3;
    replaced_.assign(static_cast<std::size_t>(triangles), 0);
    bool any_unsafe = false;
    auto settle = [&](int t) {
        const int* k = indices + 3 * t;
        if (!rasterises_safely(vertices[k[0]], vertices[k[1]], vertices[k[2]], texture_width_,
                               texture_height_, scale_x_, scale_y_)) {
            replaced_[static_cast<std::size_t>(t)] = 1;
            any_unsafe = true;
        }
    };
    int waiting = -1;
    for (int t = 0; t < triangles; ++t) {
        if (waiting < 0) {
            waiting = t;
        } else if (blitted_as_rectangle(vertices, indices + 3 * waiting, indices + 3 * t)) {
            waiting = -1;
        } else {
            settle(waiting);
            waiting = t;
        }
    }
    if (waiting >= 0) settle(waiting);
    if (!any_unsafe)
        return SDL_RenderGeometry(renderer, texture, vertices, vertex_count, indices, index_count);

    // The batch again with each unsafe triangle replaced by its pieces. A piece shares no
    // vertex with anything, so SDL still pairs the other triangles as it did.
    vertices_.assign(vertices, vertices + vertex_count);
    indices_.clear();
    for (int t = 0; t < triangles; ++t) {
        const int* k = indices + 3 * t;
        if (replaced_[static_cast<std::size_t>(t)]) {
            add_pieces(vertices[k[0]], vertices[k[1]], vertices[k[2]]);
            ++last_split_count_;
        } else {
            indices_.insert(indices_.end(), k, k + 3);
        }
    }
    if (indices_.empty()) return 0;
    return SDL_RenderGeometry(renderer, texture, vertices_.data(),
                              static_cast<int>(vertices_.size()), indices_.data(),
                              static_cast<int>(indices_.size()));
}

void Geometry_guard::add_pieces(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    // The part inside the viewport, cut along a grid shared by the whole batch: two
    // triangles that share an edge cut it at the same points, and the pieces of one triangle
    // meet corner to corner, so the rasteriser's fill rule leaves neither a gap nor a doubly
    // blended seam. Nothing outside the viewport is seen, and a cell is small enough that
    // any triangle inside it fits the rasteriser's arithmetic.
    const SDL_Vertex corners[3] = {a, b, c};
    float lo_x = std::min({a.position.x, b.position.x, c.position.x});
    float hi_x = std::max({a.position.x, b.position.x, c.position.x});
    float lo_y = std::min({a.position.y, b.position.y, c.position.y});
    float hi_y = std::max({a.position.y, b.position.y, c.position.y});
    lo_x = std::max(lo_x, 0.0f);
    lo_y = std::max(lo_y, 0.0f);
    hi_x = std::min(hi_x, view_width_);
    hi_y = std::min(hi_y, view_height_);
    if (!(lo_x < hi_x && lo_y < hi_y)) return;
    const float cell = cell_size_;
    const int first_column = static_cast<int>(lo_x / cell),
              last_column = static_cast<int>(hi_x / cell);
    const int first_row = static_cast<int>(lo_y / cell), last_row = static_cast<int>(hi_y / cell);
    for (int row = first_row; row <= last_row; ++row) {
        for (int column = first_column; column <= last_column; ++column) {
            const float x0 = static_cast<float>(column) * cell, y0 = static_cast<float>(row) * cell;
            const float x1 = std::min(x0 + cell, view_width_),
                        y1 = std::min(y0 + cell, view_height_);
            if (!(x0 < x1 && y0 < y1)) continue;
            clip_to_cell(corners, x0, x1, y0, y1);
            for (std::size_t i = 1; i + 1 < polygon_.size(); ++i)
                add_piece(corners, polygon_[0], polygon_[i], polygon_[i + 1]);
        }
    }
}

void Geometry_guard::clip_to_cell(const SDL_Vertex (&corners)[3], float x0, float x1, float y0,
                                  float y1) {
    // Sutherland-Hodgman, keeping for each point the line its outgoing edge runs along, so
    // that every cut point is worked out from that whole line (a triangle edge taken in one
    // fixed direction, or a grid line) and comes out the same for every cell and triangle.
    polygon_.clear();
    for (int k = 0; k < 3; ++k)
        polygon_.push_back({corners[k].position, k});
    struct Bound {
        int line;
        float value;
        bool keep_above;
    };
    const Bound bounds[4] = {{vertical_line, x0, true},
                             {vertical_line, x1, false},
                             {horizontal_line, y0, true},
                             {horizontal_line, y1, false}};
    for (const Bound& bound : bounds) {
        if (polygon_.size() < 3) break;
        auto distance = [&](SDL_FPoint p) {
            const float d = (bound.line == vertical_line ? p.x : p.y) - bound.value;
            return bound.keep_above ? d : -d;
        };
        cut_.clear();
        const std::size_t n = polygon_.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Cut_point& p = polygon_[i];
            const Cut_point& q = polygon_[(i + 1) % n];
            const bool p_in = distance(p.position) >= 0.0f, q_in = distance(q.position) >= 0.0f;
            if (p_in) cut_.push_back(p);
            if (p_in == q_in) continue;
            const SDL_FPoint at = crossing(corners, p, bound.line, bound.value);
            // Leaving: the edge from here runs along the bound; entering: along p's line.
            cut_.push_back({at, p_in ? bound.line : p.line});
        }
        polygon_.swap(cut_);
    }
}

SDL_FPoint Geometry_guard::crossing(const SDL_Vertex (&corners)[3], const Cut_point& from, int line,
                                    float value) {
    const bool vertical = line == vertical_line;
    if (from.line == vertical_line || from.line == horizontal_line) {
        // Two grid lines (never parallel here) meet at a grid point.
        return vertical ? SDL_FPoint{value, from.position.y} : SDL_FPoint{from.position.x, value};
    }
    SDL_FPoint p = corners[from.line].position, q = corners[(from.line + 1) % 3].position;
    if (q.x < p.x || (q.x == p.x && q.y < p.y)) std::swap(p, q);
    const float span = vertical ? q.x - p.x : q.y - p.y;
    if (span == 0.0f) return from.position;  // along the line: it never crosses
    const float t = ((vertical ? value - p.x : value - p.y)) / span;
    return vertical ? SDL_FPoint{value, p.y + (q.y - p.y) * t}
                    : SDL_FPoint{p.x + (q.x - p.x) * t, value};
}

void Geometry_guard::add_piece(const SDL_Vertex (&corners)[3], const Cut_point& p,
                               const Cut_point& q, const Cut_point& r) {
    // Texture coordinates and colours where the triangle has them at those points.
    const SDL_FPoint a = corners[0].position, b = corners[1].position, c = corners[2].position;
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (area == 0.0f || !std::isfinite(area)) return;
    auto vertex = [&](SDL_FPoint at) {
        const float wb = ((at.x - a.x) * (c.y - a.y) - (at.y - a.y) * (c.x - a.x)) / area;
        const float wc = ((b.x - a.x) * (at.y - a.y) - (b.y - a.y) * (at.x - a.x)) / area;
        const float wa = 1.0f - wb - wc;
        auto mix = [&](float x, float y, float z) { return wa * x + wb * y + wc * z; };
        auto mix8 = [&](Uint8 x, Uint8 y, Uint8 z) {
            const float v =
                mix(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
            return static_cast<Uint8>(std::clamp(std::lround(v), 0L, 255L));
        };
        const SDL_Vertex &va = corners[0], &vb = corners[1], &vc = corners[2];
        SDL_Vertex v;
        v.position = at;
        // Kept inside 0..1: SDL refuses a whole batch for one coordinate outside.
        v.tex_coord = {std::clamp(mix(va.tex_coord.x, vb.tex_coord.x, vc.tex_coord.x), 0.0f, 1.0f),
                       std::clamp(mix(va.tex_coord.y, vb.tex_coord.y, vc.tex_coord.y), 0.0f, 1.0f)};
        v.color = {
            mix8(va.color.r, vb.color.r, vc.color.r), mix8(va.color.g, vb.color.g, vc.color.g),
            mix8(va.color.b, vb.color.b, vc.color.b), mix8(va.color.a, vb.color.a, vc.color.a)};
        return v;
    };
    const SDL_Vertex piece[3] = {vertex(p.position), vertex(q.position), vertex(r.position)};
    // Cells are sized to fit; a viewport too large for the rasteriser leaves pieces that
    // do not, and those are left out rather than drawn from wild memory.
    if (!rasterises_safely(piece[0], piece[1], piece[2], texture_width_, texture_height_, scale_x_,
                           scale_y_))
        return;
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), piece, piece + 3);
    for (int i = 0; i < 3; ++i)
        indices_.push_back(base + i);
}

}  // namespace platform
