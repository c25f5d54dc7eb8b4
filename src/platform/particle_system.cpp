/*
 * Runs a small particle simulation in one fixed buffer, where the live particles fill the front, 0
 * to count_ - 1, and the rest is spare. The emit methods append, simulate ages, moves and
 * compacts, and draw turns each survivor into a quad. late_update drives simulate, which also
 * emits at a steady rate. Positions are stored in the space that world_space names, so switching
 * it while particles are live would reinterpret them.
 */
#include "platform/particle_system.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "platform/math.h"
#include "platform/render_context.h"
#include "platform/sprite.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace platform {

Particle_system::Particle_system() {
    execution_order = 1000;
    particles_.resize(64);
}

void Particle_system::set_max_particles(int count) {
    assert(count >= 0 && "a particle buffer cannot be negative");
    // With assertions compiled out a negative count gives an empty buffer, and emit then drops
    // each particle.
    particles_.assign(static_cast<std::size_t>(std::max(0, count)), Particle{});
    count_ = 0;
}

const Particle_system::Particle& Particle_system::particle(int index) const {
    assert(index >= 0 && index < count_ && "no such live particle");
    static const Particle none{};
    if (index < 0 || index >= count_) return none;
    // The reference points into the buffer, so after the next simulate the slot may hold another
    // particle.
    return particles_[static_cast<std::size_t>(index)];
}

void Particle_system::emit(glm::vec3 velocity) {
    if (count_ >= max_particles()) return;
    Particle& p = particles_[static_cast<std::size_t>(count_++)];
    if (world_space) {
        p.position = transform().position();
        p.velocity = transform().rotation() * velocity;
    } else {
        p.position = glm::vec3(0.0f);
        p.velocity = velocity;
    }
    p.age = 0.0f;
    p.lifetime = start_lifetime;
}

void Particle_system::emit(glm::vec3 position, glm::vec3 velocity) {
    if (count_ >= max_particles()) return;
    Particle& p = particles_[static_cast<std::size_t>(count_++)];
    if (world_space) {
        p.position = position;
        p.velocity = velocity;
    } else {
        p.position = transform().inverse_transform_point(position);
        // The velocity is only turned back by the rotation; no scale is applied to it.
        p.velocity = glm::inverse(transform().rotation()) * velocity;
    }
    p.age = 0.0f;
    p.lifetime = start_lifetime;
}

void Particle_system::play() {
    playing_ = true;
}

void Particle_system::stop() {
    playing_ = false;
    // Drops the part-grown particle, so a later play starts counting from zero.
    emit_debt_ = 0.0f;
}

void Particle_system::clear() {
    count_ = 0;
}

float Particle_system::random01() {
    // xorshift32: the system's own stream, so effects never shift the game's random draws.
    random_state_ ^= random_state_ << 13;
    random_state_ ^= random_state_ >> 17;
    random_state_ ^= random_state_ << 5;
    // The top 24 bits fit a float exactly, so the result reaches 0 but stays below 1.
    return static_cast<float>(random_state_ >> 8) / static_cast<float>(1u << 24);
}

void Particle_system::simulate(float seconds) {
    // Written as a negation so that NaN returns here too.
    if (!(seconds > 0.0f)) return;
    // With drag 2 over 0.5 s the factor is e^-1, about 0.37: a speed of 10 falls to 3.7 and the
    // distance covered is 10 * 0.63 / 2, about 3.2.
    const float slow = drag > 0.0f ? std::exp(-drag * seconds) : 1.0f;
    int kept = 0;
    for (int i = 0; i < count_; ++i) {
        Particle p = particles_[static_cast<std::size_t>(i)];
        p.age += seconds;
        if (p.age >= p.lifetime) continue;
        // Exact motion under exponential drag over the step, so the path does not depend on
        // the frame rate.
        if (drag > 0.0f)
            p.position += p.velocity * ((1.0f - slow) / drag);
        else
            p.position += p.velocity * seconds;
        p.velocity *= slow;
        // kept is at most i, so copying down overwrites no unread particle and the order stays
        // oldest first.
        particles_[static_cast<std::size_t>(kept++)] = p;
    }
    count_ = kept;
    if (playing_ && emission_rate > 0.0f) {
        // A rate of 30 over 0.05 s adds 1.5: one particle now, 0.5 carried on. The debt is paid
        // even when the buffer is full, so no burst follows later.
        emit_debt_ += emission_rate * seconds;
        while (emit_debt_ >= 1.0f) {
            emit_debt_ -= 1.0f;
            const float a = random01() * 2.0f * math::pi;
            const glm::vec3 v(std::cos(a) * start_speed, std::sin(a) * start_speed, 0.0f);
            if (world_space)
                emit(transform().position(), v);
            else
                emit(v);
        }
    }
}

void Particle_system::awake() {
    random_state_ ^= static_cast<std::uint32_t>(creation_index() * 2654435761u);
    // xorshift never leaves zero, so a zero state would send all particles the same way.
    if (random_state_ == 0) random_state_ = 1;
    if (play_on_awake) play();
}

void Particle_system::late_update() {
    simulate(unscaled_time ? Time::unscaled_delta_time : Time::delta_time);
}

void Particle_system::on_disable() {
    clear();
    Drawable::on_disable();
}

void Particle_system::draw(Render_context& ctx) {
    if (count_ == 0) return;
    if (sprite && !sprite->texture) return;
    const glm::mat4& m = transform().local_to_world();
    const float aspect = sprite ? sprite->world_size.x / sprite->world_size.y : 1.0f;
    const glm::vec2 pivot = sprite ? sprite->pivot : glm::vec2(0.5f);
    SDL_Texture* texture = sprite ? sprite->texture : nullptr;
    const glm::vec2 uv0 = sprite ? sprite->page_uv({0.0f, 0.0f}) : glm::vec2(0.0f);
    const glm::vec2 uv1 = sprite ? sprite->page_uv({1.0f, 1.0f}) : glm::vec2(0.0f);
    for (int i = 0; i < count_; ++i) {
        const Particle& p = particles_[static_cast<std::size_t>(i)];
        const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        const glm::vec4 color = start_color * color_over_lifetime.evaluate(t);
        const float h = start_size * size_over_lifetime.evaluate(t);
        if (color.w <= 0.0f || h <= 0.0f) continue;
        glm::vec2 center(p.position.x, p.position.y);
        if (!world_space) {
            center = {m[0][0] * p.position.x + m[1][0] * p.position.y + m[3][0],
                      m[0][1] * p.position.x + m[1][1] * p.position.y + m[3][1]};
        }
        // Only the centre went through the matrix, so the quad stays upright and keeps its size
        // when the object turns or scales. With extent (2, 1) and pivot 0.5, lo lies (1, 0.5)
        // below and left of the centre.
        const glm::vec2 extent(h * aspect, h);
        const glm::vec2 lo = center - pivot * extent;
        const glm::vec2 hi = lo + extent;
        const SDL_Color c = Render_context::to_sdl_color(color);
        const SDL_Vertex quad[4] = {
            {ctx.to_pixels(lo), c, {uv0.x, uv0.y}},
            {ctx.to_pixels({hi.x, lo.y}), c, {uv1.x, uv0.y}},
            {ctx.to_pixels(hi), c, {uv1.x, uv1.y}},
            {ctx.to_pixels({lo.x, hi.y}), c, {uv0.x, uv1.y}},
        };
        ctx.add_polygon(texture, quad, 4);
    }
}

}  // namespace platform
