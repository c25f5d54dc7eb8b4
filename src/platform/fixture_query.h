#pragma once

#include <box2d/box2d.h>

namespace platform {

/// Engine-internal: adapts a callable bool(b2Fixture*) to Box2D's AABB query callback.
/// Returning false from the callable ends the query.
template <class Report>
class Fixture_query final : public b2QueryCallback {
public:
    explicit Fixture_query(Report& report) : report_(report) {}
    bool ReportFixture(b2Fixture* fixture) override { return report_(fixture); }

private:
    Report& report_;
};

}  // namespace platform
