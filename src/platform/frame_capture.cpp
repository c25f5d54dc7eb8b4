/*
 * Copies a frame's batches into shared vertex and index arrays while hashing them, then plays them
 * back through its own guard. The order is begin, add for each batch, replay; the digest can be
 * read before or after replay, which empties the arrays but leaves the hash.
 */
#include "platform/frame_capture.h"

namespace platform {

Frame_capture::Frame_capture() {
    batches_.reserve(256);
    vertices_.reserve(8192);
    indices_.reserve(16384);
}

void Frame_capture::begin(SDL_Color clear, int width, int height) {
    clear_ = clear;
    batches_.clear();
    vertices_.clear();
    indices_.clear();
    hash_ = Content_hash();
    hash_.add(&clear, sizeof clear).add_number(width).add_number(height);
}

void Frame_capture::add(SDL_Texture* texture, const SDL_Vertex* vertices, int vertex_count,
                        const int* indices, int index_count) {
    if (!vertices || !indices || vertex_count <= 0 || index_count <= 0) return;
    // Offsets rather than pointers, as the arrays may move while growing. After a batch of 4
    // vertices and 6 indices, the next starts at 4 and 6, its own indices still counting from 0.
    batches_.push_back({texture, static_cast<int>(vertices_.size()), vertex_count,
                        static_cast<int>(indices_.size()), index_count});
    vertices_.insert(vertices_.end(), vertices, vertices + vertex_count);
    indices_.insert(indices_.end(), indices, indices + index_count);
    hash_.add_number(texture).add_number(vertex_count).add_number(index_count);
    hash_.add(vertices, sizeof(SDL_Vertex) * static_cast<std::size_t>(vertex_count));
    hash_.add(indices, sizeof(int) * static_cast<std::size_t>(index_count));
}

void Frame_capture::replay(SDL_Renderer* target) {
    Frame_capture* const held = Geometry_guard::capture;
    Geometry_guard::capture = nullptr;  // the batches go to SDL now
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(target, clear_.r, clear_.g, clear_.b, clear_.a);
    SDL_RenderClear(target);
    for (const Batch& b : batches_)
        guard_.draw(target, b.texture, vertices_.data() + b.first_vertex, b.vertex_count,
                    indices_.data() + b.first_index, b.index_count);
    batches_.clear();
    vertices_.clear();
    indices_.clear();
    // If this capture was the active one it stays detached; another one is put back.
    Geometry_guard::capture = held == this ? nullptr : held;
}

}  // namespace platform
