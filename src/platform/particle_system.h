#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/color_gradient.h"
#include "platform/curve.h"
#include "platform/drawable.h"

namespace platform {

struct Sprite;

/// Particles in a fixed buffer: emitted one by one (or at a steady rate while playing),
/// moving at their velocity slowed by drag, sized and coloured over their life, drawn as
/// upright sprites. Simulated in late_update (execution order 1000, after the game's own
/// late updates) on the scaled frame time, so freezes stop them.
class Particle_system final : public Drawable {
public:
    struct Particle {
        glm::vec3 position{0.0f};  // world, or the system's local space without world_space
        glm::vec3 velocity{0.0f};  // units per second, in the same space
        float age = 0.0f;          // seconds
        float lifetime = 1.0f;     // seconds
    };

    Particle_system();

    /// Life of a new particle, in seconds.
    float start_lifetime = 1.0f;
    /// Height of a new particle in world units (width follows the sprite's aspect).
    float start_size = 0.25f;
    /// Multiplies the size over the normalised age 0..1.
    Curve size_over_lifetime{1.0f};
    /// Colour of a new particle (RGBA 0..1), multiplied by color_over_lifetime.
    glm::vec4 start_color{1.0f};
    Color_gradient color_over_lifetime{};
    /// Slows particles: speed falls by the factor e^(−drag × seconds).
    float drag = 0.0f;
    /// Particles stay where they were emitted when the system moves (else they move with it).
    bool world_space = true;
    /// Start emitting at emission_rate when the object wakes.
    bool play_on_awake = true;
    /// Particles per second emitted at the system's position while playing.
    float emission_rate = 0.0f;
    /// Speed of rate-emitted particles, in a random direction in the x, y plane.
    float start_speed = 0.0f;
    /// Run on the unscaled frame time (through freezes and pauses).
    bool unscaled_time = false;
    /// Picture of every particle; null draws plain squares in the particle's colour.
    const Sprite* sprite = nullptr;

    /// Resizes the fixed buffer (default 64) and clears it. Allocates: call at set-up.
    void set_max_particles(int count);
    int max_particles() const { return static_cast<int>(particles_.size()); }

    /// Emits one particle at the system's position, velocity along the system's own axes
    /// (turned with its world rotation). Dropped when the buffer is full. Works stopped too.
    void emit(glm::vec3 velocity);
    /// Emits one particle at a world position with a world velocity. Dropped when full.
    void emit(glm::vec3 position, glm::vec3 velocity);

    /// Starts rate emission; live particles keep moving either way.
    void play();
    /// Stops rate emission; live particles live on.
    void stop();
    /// Removes every live particle.
    void clear();
    bool is_playing() const { return playing_; }
    /// Has live particles, or is playing with a rate.
    bool is_alive() const { return count_ > 0 || (playing_ && emission_rate > 0.0f); }

    int particle_count() const { return count_; }
    /// A live particle, oldest first (0 .. particle_count() − 1); a blank one (assert) otherwise.
    const Particle& particle(int index) const;

    /// Advances every particle by seconds: ageing, removal of the dead, drag, motion, then
    /// rate emission. late_update calls it with the frame time.
    void simulate(float seconds);

    void awake() override;
    void late_update() override;
    /// Leaving the scene's live objects clears the particles.
    void on_disable() override;
    void draw(Render_context& ctx) override;

private:
    float random01();

    std::vector<Particle> particles_;
    int count_ = 0;
    bool playing_ = false;
    float emit_debt_ = 0.0f;
    std::uint32_t random_state_ = 0x9e3779b9u;
};

}  // namespace platform
