#pragma once

#include <vector>

#include <SDL_render.h>

namespace platform {

class Frame_capture;

/// Hands batches of triangles to SDL_RenderGeometry so that SDL's software renderer (the
/// headless target, SDL_RENDER_DRIVER=software, machines without a GPU) can draw them.
/// That renderer blits some pairs of triangles as rectangles and rasterises the others in
/// 32-bit fixed point: a corner's texel coordinate times eight times the triangle's area
/// in pixels must fit an int, and so must its edge functions. A large sprite sampled deep
/// in a big atlas page (a tall screen's chest, a 4K screen's effects) overflows that, and
/// the rasteriser reads texels far outside the texture, or past the end of memory. On the
/// software renderer such triangles are cut to the viewport and along a grid of cells
/// small enough for it; everything else goes to SDL as it came, so a frame changes only
/// where it would have been drawn wrongly. Other renderers get every batch unchanged.
/// Buffers keep their storage, so a warm frame allocates nothing.
class Geometry_guard final {
public:
    Geometry_guard();

    /// While set, every guard's draw hands its batch to this capture instead of SDL (the
    /// renderer holds a frame back to see whether it changed; see Renderer::draw).
    static inline Frame_capture* capture = nullptr;

    /// Draws indexed triangles as SDL_RenderGeometry does (every index must lie inside
    /// vertices) and returns its result.
    int draw(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
             int vertex_count, const int* indices, int index_count);

    /// Whether SDL's software rasteriser draws the triangle a, b, c without overflowing:
    /// positions in target pixels (times the renderer's scale), texture coordinates of a
    /// texture of texture_width × texture_height texels (0 × 0: no texture).
    static bool rasterises_safely(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                                  int texture_width, int texture_height, float scale_x = 1.0f,
                                  float scale_y = 1.0f);

    /// Whether SDL's software renderer draws the triangle second, which follows first in
    /// a batch, together with first as one rectangle blit instead of rasterising first
    /// (the same test SDL makes: two shared corners, an upright rectangle, one colour).
    static bool blitted_as_rectangle(const SDL_Vertex* vertices, const int* first,
                                     const int* second);

    /// Triangles of the last draw that were replaced by pieces (diagnostics and tests).
    int last_split_count() const { return last_split_count_; }

private:
    /// A point of a triangle cut by cell bounds, and the line its outgoing edge runs along:
    /// an edge of the triangle (0: corner 0 to 1, 1: 1 to 2, 2: 2 to 0) or a grid line.
    struct Cut_point {
        SDL_FPoint position;
        int line;
    };
    static constexpr int vertical_line = -1, horizontal_line = -2;

    /// Appends the part of the triangle inside the viewport as pieces the rasteriser can
    /// take, each with vertices of its own so that SDL never pairs a piece with a
    /// neighbour into a rectangle.
    void add_pieces(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c);
    /// Leaves in polygon_ the part of the triangle inside the cell [x0, x1] × [y0, y1].
    void clip_to_cell(const SDL_Vertex (&corners)[3], float x0, float x1, float y0, float y1);
    /// Where the edge leaving from crosses the grid line (vertical: x = value).
    static SDL_FPoint crossing(const SDL_Vertex (&corners)[3], const Cut_point& from, int line,
                               float value);
    void add_piece(const SDL_Vertex (&corners)[3], const Cut_point& p, const Cut_point& q,
                   const Cut_point& r);

    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Cut_point> polygon_, cut_;
    std::vector<char> replaced_;
    int texture_width_ = 0, texture_height_ = 0;
    float scale_x_ = 1.0f, scale_y_ = 1.0f;
    float view_width_ = 0.0f, view_height_ = 0.0f;
    float cell_size_ = 1.0f;
    int last_split_count_ = 0;
};

}  // namespace platform
