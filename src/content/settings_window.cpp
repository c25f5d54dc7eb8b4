#include "content/settings_window.h"

#include "content/ui_builder.h"
#include "core/global_settings.h"
#include "platform/game_object.h"

void build_settings_content(platform::Scene& scene, platform::Game_object& content) {
    // The window's controls are being built; until then it names what it is for.
    Ui_builder ui(scene, Global_settings::reference_width / 540.0f);
    ui.label("note", content, {0.0f, 0.0f}, {440.0f, 80.0f}, "Sound and screen", 32.0f);
}
