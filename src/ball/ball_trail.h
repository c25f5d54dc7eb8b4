#pragma once

#include <deque>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "core/timer.h"
#include "platform/behaviour.h"

namespace platform {
class Mesh;
class Mesh_renderer;
}  // namespace platform

/// The ball's trail: a ribbon of quads through the ball's recent positions, rebuilt as one
/// mesh every frame. Each sample (node) ages out after `time` frames. The ribbon breaks into
/// segments at every pause (a bounce or a contact) and wherever its texture coordinate has
/// run through one repeat; each segment starts with new random texture flips. Node colours
/// follow the strike count.
///
/// The match controller calls add_point with the ball's last position, its strike colour and
/// its kind's trail factors, then do_update, once per frame. The mesh holds world positions, so the
/// object sits at the origin.
class Ball_trail final : public platform::Behaviour {
public:
    /// One sample of the ball's path with its two corner points.
    struct Node {
        /// Right and left corner of the ribbon at this sample.
        glm::vec2 point1{0.0f};
        glm::vec2 point2{0.0f};
        /// The sampled ball position.
        glm::vec2 middle{0.0f};
        /// The node's age.
        Timer timer{17};
        /// This node closes its segment.
        bool end = false;
        /// Texture coordinate along the ribbon, 0..1 within a segment.
        float v_value = 0.0f;
        /// Swaps the texture across the ribbon.
        bool flip_h = false;
        /// The texture coordinate runs from 1 down to 0.
        bool flip_v = false;
        glm::vec4 color{1.0f};
    };

    /// scene: holds the ribbon mesh; the renderer's own mesh when unset.
    platform::Mesh* meshf = nullptr;
    /// scene: draws the ribbon; put on the "ball_trail" sorting layer when created.
    platform::Mesh_renderer* render = nullptr;
    /// scene: half width of the ribbon, before the ball kind's factor.
    float width = 0.1f;
    /// scene: texture advance per world unit, before the ball kind's factor.
    float v_factor = 0.25f;
    /// scene: life of a node in frames.
    int time = 10;
    /// scene: node colour by strike (combo) index.
    std::vector<glm::vec4> color_array;
    /// Mesh buffers, reused every frame.
    std::vector<glm::vec3> newVertices;
    std::vector<glm::vec2> newUV;
    std::vector<glm::vec2> newUV2;
    std::vector<glm::vec4> colors;
    std::vector<int> newTriangles;
    /// Live nodes, oldest first, and spare nodes for reuse.
    std::vector<Node*> nodes;
    std::vector<Node*> inactive_nodes;
    /// Blocks new nodes for one frame after a pause.
    Timer stop_timer{1};
    /// Nodes are added only while set.
    bool active = false;

    /// Nodes reserved at set-up, so a running trail allocates nothing.
    static constexpr int reserved_nodes = 64;

    /// Takes the renderer's mesh, moves the object to the origin, puts the renderer on the
    /// "ball_trail" layer and reserves the buffers.
    void awake() override;

    /// Samples the ball at point: a new node continuing the open segment (or starting one),
    /// coloured color_array[color_index] (white outside it), its width and texture advance
    /// scaled by factors (x: width, y: advance; the ball kind's). Nothing while the clock is
    /// frozen, right after a pause, or while not active.
    void add_point(glm::vec2 point, int color_index, glm::vec2 factors);
    /// Drops aged nodes and rebuilds the mesh from the live ones.
    void do_update();
    /// Ends the current segment; no node is taken for the next frame.
    void pause();

private:
    /// Node storage; deque keeps nodes in place as it grows. The first fresh_nodes_used_
    /// were handed out; the rest wait, made at set-up.
    std::deque<Node> storage_;
    std::size_t fresh_nodes_used_ = 0;
};
