/*
 * Turns pointer position or key steps into a percent, stores it, and redraws the slider from the
 * record. Since show reads the record each update, changes made elsewhere appear too.
 */
#include "frontend/volume_bar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frontend/button_state.h"
#include "platform/engine.h"
#include "platform/text.h"
#include "platform/transform.h"
#include "progression/record.h"
#include "progression/player_settings.h"

void Volume_bar::on_enable() {
    // No percent equals -1, so the next show redraws even an unchanged value.
    shown_ = -1;
    show();
}

void Volume_bar::update() {
    int percent = record ? record->value : 0;
    if (button && record && track && button->dragging && platform::Engine::exists()) {
        glm::vec2 local{0.0f};
        if (platform::Engine::get().ui().screen_to_local(*track, button->position, local))
            percent = percent_at(local.x);
    } else if (button && record && button->step != 0) {
        percent = std::clamp(record->value + button->step * step_percent, 0, 100);
    }
    if (record && percent != record->value) {
        record->store(percent);
        Player_settings::apply_volumes();
    }
    show();
}

int Volume_bar::percent_at(float local_x) const {
    // Without a usable travel or position the stored value stands.
    if (!(travel > 0.0f) || !std::isfinite(local_x)) return record ? record->value : 0;
    // x counts from the centre: with travel 200, x = 60 gives 0.3 + 0.5 = 0.8, so 80 percent.
    const float fraction = std::clamp(local_x / travel + 0.5f, 0.0f, 1.0f);
    return static_cast<int>(std::lround(fraction * 100.0f));
}

void Volume_bar::show() {
    if (!record) return;
    const int percent = std::clamp(record->value, 0, 100);
    if (percent == shown_) return;
    shown_ = percent;
    const float fraction = static_cast<float>(percent) / 100.0f;
    if (knob) knob->rect.anchored_position.x = (fraction - 0.5f) * travel;
    if (fill) fill->rect.size_delta.x = fraction * travel;
    if (percent_label) percent_label->text = std::to_string(percent) + "%";
}
