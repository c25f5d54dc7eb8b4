#pragma once

#include <cstdint>
#include <vector>

#include <SDL_render.h>

#include "platform/content_hash.h"
#include "platform/geometry_guard.h"

namespace platform {

/// The triangles of one frame held back from SDL, with a digest of everything they draw: the
/// frame is then drawn in one go, or not at all when it shows exactly what the frame drawn
/// before showed (a screen standing still, such as the idle menu). Buffers keep their
/// storage, so a warm frame allocates nothing.
class Frame_capture final {
public:
    Frame_capture();

    /// Starts a frame cleared to clear on a target of width × height pixels.
    void begin(SDL_Color clear, int width, int height);
    /// Holds a batch as Geometry_guard::draw would take it (copied).
    void add(SDL_Texture* texture, const SDL_Vertex* vertices, int vertex_count, const int* indices,
             int index_count);
    /// Clears the target and draws what was held, in order; empties the capture.
    void replay(SDL_Renderer* target);
    /// Of the clear colour, the size and every batch held since begin (textures by identity).
    std::uint64_t digest() const { return hash_.value(); }
    /// Batches held since begin.
    int batch_count() const { return static_cast<int>(batches_.size()); }

private:
    struct Batch {
        SDL_Texture* texture;
        int first_vertex, vertex_count, first_index, index_count;
    };
    SDL_Color clear_{0, 0, 0, 255};
    std::vector<Batch> batches_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    Geometry_guard guard_;
    Content_hash hash_;
};

}  // namespace platform
