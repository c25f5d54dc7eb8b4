#include "core/timers.h"

#include "core/singleton.h"
#include "platform/math.h"
#include "platform/time.h"

Timers* Timers::instance = nullptr;

Timers::Timers() {
    execution_order = clock_execution_order;
}

void Timers::awake() {
    instance = Singleton::check(this, instance);
    instance->frozen = false;
    platform::Time::time_scale = 1.0f;
}

void Timers::update() {
    // A losing second instance lives on until the end of the frame; it must not tick too.
    if (instance != this) return;
    advance(platform::Time::unscaled_delta_time);
}

void Timers::on_destroy() {
    if (instance == this) instance = nullptr;
}

void Timers::advance(float unscaled_seconds) {
    last_time_data = time_data;
    last_unscaled_time_data = unscaled_time_data;
    delta = ticks_for(unscaled_seconds);
    unscaled_time_data += delta;
    if (!frozen) time_data += delta;
}

std::int32_t Timers::ticks_for(float unscaled_seconds) {
    const float ticks = unscaled_seconds / 0.016666668f;
    // Decide the ends in float first: converting a huge or NaN float to int is undefined.
    if (!(ticks > 1.0f)) return 1;
    if (ticks >= 3.0f) return 3;
    const int rounded = platform::math::round_to_int(ticks);
    return rounded < 1 ? 1 : (rounded > 3 ? 3 : rounded);
}
