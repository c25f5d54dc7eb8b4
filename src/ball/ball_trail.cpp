/*
 * Turns sampled ball positions into a fading ribbon mesh. add_point takes a spare or stored node,
 * works out its corners from the direction of travel and appends it to nodes; do_update moves
 * expired nodes to the spares and writes the rest through the buffers into the mesh. The end flag
 * links the two: pause sets it on the newest node, after which add_point starts a new segment and
 * do_update draws no quad across the gap.
 */
#include "ball/ball_trail.h"

#include <algorithm>

#include "core/easing.h"
#include "core/timers.h"
#include "platform/math.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/random.h"
#include "platform/transform.h"

namespace {

/// Fade value at both ends of a segment, so the ribbon's cut ends are soft.
constexpr float end_fade = 0.2f;

}  // namespace

void Ball_trail::awake() {
    if (!meshf && render) meshf = &render->mesh;
    transform().set_position(glm::vec3(0.0f));
    if (render) render->sorting_layer = platform::Sorting_layer::ball_trail;
    // A node gives two vertices and at most six indices, so 64 nodes take 128 vertices and 384
    // index slots.
    const std::size_t vertex_count = static_cast<std::size_t>(reserved_nodes) * 2;
    newVertices.reserve(vertex_count);
    newUV.reserve(vertex_count);
    newUV2.reserve(vertex_count);
    colors.reserve(vertex_count);
    newTriangles.reserve(static_cast<std::size_t>(reserved_nodes) * 6);
    nodes.reserve(reserved_nodes);
    inactive_nodes.reserve(reserved_nodes);
    // The nodes themselves: handed out fresh, in order, before any node is made in play.
    while (storage_.size() < static_cast<std::size_t>(reserved_nodes))
        storage_.emplace_back();
    if (meshf) {
        meshf->vertices.reserve(vertex_count);
        meshf->uv.reserve(vertex_count);
        meshf->uv2.reserve(vertex_count);
        meshf->colors.reserve(vertex_count);
        meshf->indices.reserve(static_cast<std::size_t>(reserved_nodes) * 6);
    }
}

void Ball_trail::add_point(glm::vec2 point, int color_index, glm::vec2 factors) {
    if (Timers::instance && Timers::instance->frozen) return;
    if (!stop_timer.elapsed() || !active) return;

    Node* node = nullptr;
    // A reused node still holds its old corners; they are replaced once it has a neighbour in its
    // segment, and no triangle uses them before that.
    if (!inactive_nodes.empty()) {
        node = inactive_nodes.front();
        inactive_nodes.erase(inactive_nodes.begin());
    } else {
        if (fresh_nodes_used_ == storage_.size()) storage_.emplace_back();
        node = &storage_[fresh_nodes_used_++];
    }
    node->middle = point;
    node->timer.start(time);
    node->end = false;

    // Defaults of a new segment; a continuing node takes its segment's flips below.
    node->flip_h = platform::Random::value() > 0.5f;
    const float r = platform::Random::value();
    node->flip_v = r > 0.5f;
    node->v_value = node->flip_v ? 1.0f : 0.0f;

    if (color_index >= 0 && color_index < static_cast<int>(color_array.size()))
        node->color = color_array[static_cast<std::size_t>(color_index)];
    else
        node->color = glm::vec4(1.0f);

    if (!nodes.empty() && !nodes.back()->end) {
        Node& previous = *nodes.back();
        glm::vec2 d = point - previous.middle;
        const float length = glm::length(d);
        d = platform::math::normalized(d);

        node->flip_h = previous.flip_h;
        node->flip_v = previous.flip_v;
        // A larger factors.y stretches the texture, and it must not be zero. With v_factor 0.25
        // and factor 1, a step of 0.2 units advances 0.05: from 0 to 0.05, or from 1 to 0.95 when
        // flipped.
        const float advance = length * v_factor / factors.y;
        node->v_value = previous.v_value + (node->flip_v ? -advance : advance);

        // Points to the right of travel: moving up, d is (0, 1) and side is (width * factors.x,
        // 0).
        const glm::vec2 side = glm::vec2(d.y, -d.x) * width * factors.x;
        node->point1 = point + side;
        node->point2 = point - side;

        // The segment's first node gets its corners from its successor's direction.
        const bool previous_starts = nodes.size() == 1 || nodes[nodes.size() - 2]->end;
        if (previous_starts) {
            previous.point1 = previous.middle + side;
            previous.point2 = previous.middle - side;
        }
    }
    nodes.push_back(node);
    // The node that passes the range, say at 1.02, still closes its own segment; the next one
    // starts again at 0 or 1.
    if (node->v_value < 0.0f || node->v_value > 1.0f) pause();
}

void Ball_trail::pause() {
    if (!nodes.empty()) nodes.back()->end = true;
    stop_timer.start(0.0f);
}

void Ball_trail::do_update() {
    // Cleared before the early return below, so a trail with fewer than two nodes leaves no old
    // ribbon on screen.
    if (meshf) meshf->clear();
    newVertices.clear();
    newUV.clear();
    newUV2.clear();
    colors.clear();
    newTriangles.clear();

    std::size_t aged = 0;
    while (aged < nodes.size() && nodes[aged]->timer.elapsed()) {
        inactive_nodes.push_back(nodes[aged]);
        ++aged;
    }
    if (aged > 0) nodes.erase(nodes.begin(), nodes.begin() + static_cast<std::ptrdiff_t>(aged));
    if (nodes.size() < 2) return;

    bool previous_ends = true;  // the first node starts a segment
    for (const Node* node : nodes) {
        float w = Easing::Sin::Out(node->timer.normalized_time_left());
        // A cap, not a fixed value: an end node that has already faded below 0.2 goes on fading.
        if (node->end || previous_ends) w = std::min(w, end_fade);

        newVertices.emplace_back(node->point1, 0.0f);
        newVertices.emplace_back(node->point2, 0.0f);
        newUV.emplace_back(node->v_value, node->flip_h ? 1.0f : 0.0f);
        newUV.emplace_back(node->v_value, node->flip_h ? 0.0f : 1.0f);
        newUV2.emplace_back(w, 0.0f);
        newUV2.emplace_back(w, 0.0f);
        colors.push_back(node->color);
        colors.push_back(node->color);

        if (!previous_ends) {
            // With n = 4, vertices 0 and 1 belong to the previous node and 2 and 3 to this one,
            // giving triangles 3-2-1 and 2-1-0. They wind opposite ways, so back-face culling
            // would hide one.
            const int n = static_cast<int>(newVertices.size());
            newTriangles.insert(newTriangles.end(), {n - 1, n - 2, n - 3, n - 2, n - 3, n - 4});
        }
        previous_ends = node->end;
    }

    if (meshf) {
        meshf->vertices = newVertices;
        meshf->uv = newUV;
        meshf->uv2 = newUV2;
        meshf->colors = colors;
        meshf->indices = newTriangles;
    }
}
