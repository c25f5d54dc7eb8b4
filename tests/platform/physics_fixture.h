/*
 * Gives physics tests a small world to build and a record of what it reports. A test creates
 * objects through the helpers, adds a Physics_log where it wants to listen, advances with steps()
 * and then reads the stored entries. The log stores a report before running the optional callback,
 * so a handler that changes the world still finds its own report recorded.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/box_collider.h"
#include "platform/circle_collider.h"
#include "platform/collision.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/rigid_body.h"
#include "support/harness.h"

namespace physics_test {

using platform::Box_collider;
using platform::Circle_collider;
using platform::Collider;
using platform::Collision;
using platform::Game_object;
using platform::Rigid_body;

/// Notes every physics report its object receives, and what the world looked like then.
class Physics_log final : public platform::Behaviour {
public:
    struct Entry {
        std::string kind;  // "collision", "enter" or "stay"
        Collider* other = nullptr;
        Collision collision;
        bool world_locked = false;
        glm::vec3 position{0.0f};  // this object's position when the report came
    };

    void on_collision_enter(const Collision& collision) override {
        note("collision", collision.collider).collision = collision;
        if (on_collision) on_collision(collision);
    }
    void on_trigger_enter(Collider& other) override {
        note("enter", &other);
        if (on_trigger) on_trigger(other);
    }
    void on_trigger_stay(Collider& other) override {
        note("stay", &other);
        if (on_trigger) on_trigger(other);
    }

    int count(const std::string& kind) const {
        int n = 0;
        for (const Entry& e : entries)
            n += e.kind == kind;
        return n;
    }
    // Null when no such report came. The pointer goes stale once a later report grows entries or a
    // test clears them.
    const Entry* first(const std::string& kind) const {
        for (const Entry& e : entries)
            if (e.kind == kind) return &e;
        return nullptr;
    }

    std::vector<Entry> entries;
    std::function<void(const Collision&)> on_collision;
    std::function<void(Collider&)> on_trigger;

private:
    // The returned reference points into entries, so use it at once: the next push_back may move
    // the storage. on_collision_enter fills in the collision through it, while trigger entries
    // keep a default one.
    Entry& note(const char* kind, Collider* other) {
        Entry entry;
        entry.kind = kind;
        entry.other = other;
        entry.world_locked = platform::Engine::get().physics().world_locked();
        entry.position = transform().position();
        entries.push_back(entry);
        return entries.back();
    }
};

/// A headless engine with helpers that build walls, balls and triggers.
class Physics_world : public ::testing::Test {
protected:
    static constexpr float dt = 1.0f / 60.0f;

    Game_object& object(const char* name, glm::vec2 position, Game_object* parent = nullptr) {
        Game_object& o = h.scene->create(name, parent ? &parent->transform() : nullptr);
        o.transform().set_position(glm::vec3(position, 0.0f));
        return o;
    }

    /// A static box (no rigid_body body) centred at position.
    Box_collider& wall(glm::vec2 position, glm::vec2 size, int layer = 0) {
        Game_object& o = object("wall", position);
        o.layer = layer;
        auto& box = o.add<Box_collider>();
        box.set_size(size);
        return box;
    }

    /// A dynamic circle body.
    Rigid_body& ball(glm::vec2 position, glm::vec2 velocity, float radius = 0.075f, int layer = 0) {
        Game_object& o = object("ball", position);
        o.layer = layer;
        auto& body = o.add<Rigid_body>();
        // At 12 units per second a ball covers 0.2 units in a step, more than its default diameter
        // of 0.15, and could otherwise skip past a thin dynamic body.
        body.set_bullet(true);
        body.set_velocity(velocity);
        o.add<Circle_collider>().set_radius(radius);
        return body;
    }

    // Runs no engine frame, so objects marked by destroy() stay until h.frames() is called.
    void steps(int count) {
        for (int i = 0; i < count; ++i)
            physics.step(dt);
    }

    test::Harness h;
    // Must stay below h: members are initialised in declaration order, and this reference comes
    // from h's engine.
    platform::Physics& physics = h.engine.physics();
};

}  // namespace physics_test
