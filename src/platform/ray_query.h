#pragma once

#include <box2d/box2d.h>

namespace platform {

/// Engine-internal: adapts a callable float(b2Fixture*, point, normal, fraction) to Box2D's
/// ray-cast callback (return -1 to skip a fixture, the fraction to clip the ray).
template <class Report>
class Ray_query final : public b2RayCastCallback {
public:
    explicit Ray_query(Report& report) : report_(report) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        return report_(fixture, point, normal, fraction);
    }

private:
    Report& report_;
};

}  // namespace platform
