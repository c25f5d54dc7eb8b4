#include "platform/frame_capture.h"

#include <cstring>

namespace platform {

namespace {

constexpr std::uint64_t fnv_offset = 14695981039346656037ull;
constexpr std::uint64_t fnv_prime = 1099511628211ull;

}  // namespace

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
    digest_ = fnv_offset;
    mix(&clear, sizeof clear);
    mix(&width, sizeof width);
    mix(&height, sizeof height);
}

void Frame_capture::mix(const void* bytes, std::size_t size) {
    // FNV-1a, eight bytes a step: every byte still moves the digest, at a fraction of the
    // cost of drawing them.
    const auto* p = static_cast<const unsigned char*>(bytes);
    std::uint64_t h = digest_;
    for (; size >= 8; size -= 8, p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * fnv_prime;
    }
    for (; size > 0; --size, ++p)
        h = (h ^ *p) * fnv_prime;
    digest_ = h;
}

void Frame_capture::add(SDL_Texture* texture, const SDL_Vertex* vertices, int vertex_count,
                        const int* indices, int index_count) {
    if (!vertices || !indices || vertex_count <= 0 || index_count <= 0) return;
    batches_.push_back({texture, static_cast<int>(vertices_.size()), vertex_count,
                        static_cast<int>(indices_.size()), index_count});
    vertices_.insert(vertices_.end(), vertices, vertices + vertex_count);
    indices_.insert(indices_.end(), indices, indices + index_count);
    mix(&texture, sizeof texture);
    mix(&vertex_count, sizeof vertex_count);
    mix(&index_count, sizeof index_count);
    mix(vertices, sizeof(SDL_Vertex) * static_cast<std::size_t>(vertex_count));
    mix(indices, sizeof(int) * static_cast<std::size_t>(index_count));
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
    Geometry_guard::capture = held == this ? nullptr : held;
}

}  // namespace platform
