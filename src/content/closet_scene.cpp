// The racket closet, laid out in units of a 540-wide phone screen.

#include "content/closet_scene.h"

#include <glm/glm.hpp>

#include "audio/sound_player.h"
#include "content/scene_basics.h"
#include "content/ui_builder.h"
#include "frontend/back_key.h"
#include "core/global_settings.h"
#include "frontend/button_state.h"
#include "frontend/child_image_blink.h"
#include "frontend/press_button.h"
#include "frontend/scroll_arrow.h"
#include "platform/audio_source.h"
#include "platform/canvas.h"
#include "platform/canvas_group.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"
#include "frontend/closet.h"
#include "progression/closet_racket.h"
#include "progression/gold_dots.h"

namespace {

using glm::vec2;
using glm::vec4;
using platform::Game_object;

// Scale from the 540-wide layout to the reference width. Ui_builder is given k and takes plain
// layout units, whereas values written straight into a rect or a component, such as the tile size
// or the belt spacing, are multiplied by k by hand.
constexpr float k = Global_settings::reference_width / 540.0f;

// Layout (540 units): title, showcase, count, the 2 x 2 tile block, buttons.
constexpr float title_y = 410.0f;
// The showcase is 250 high, so it spans 103 to 353 and clears both the title, whose box ends at
// 370, and the count chip, whose top is at 91.
constexpr float showcase_y = 228.0f;
constexpr float numbers_y = 62.0f;
constexpr float tile_size = 166.0f;
/// Column and row pitch of the tiles; a column holds a racket's two tiles.
constexpr float column_pitch = 186.0f;
// Tiles of 166 leave 16 units between rows and 20 between columns. The selection frame is 14
// larger than a tile, so it sticks out 7 on each side and still fits the row gap; keep that in
// mind before tightening the pitch.
constexpr float row_pitch = 182.0f;
// Centre of the upper row. The lower row is at -52 - 182 = -234, so the tile block runs from 31,
// just below the chip's lower edge at 33, down to -317, above the buttons' top at -352.
constexpr float first_row_y = -52.0f;
// An arrow's hit box is 84 wide and so reaches from 184 to 268: past the outer tile edge at 93 +
// 83 = 176 and inside the half screen of 270.
constexpr float arrow_x = 226.0f;
constexpr float buttons_y = -402.0f;

constexpr int dot_count = 7;
constexpr float dot_size = 19.0f;
constexpr float dot_pitch = 20.0f;

/// One tile: a panel that takes presses, the racket, its frames, lock, "new" marker and
/// gold dots. Built hidden; the closet fills and shows it.
Closet_racket& build_tile(platform::Scene& scene) {
    // The prefab's factory passes in just a scene, so the tile makes its own builder with the same
    // scale.
    Ui_builder ui(scene, k);
    Game_object& object = scene.create("tile");
    platform::Rect_data& rect = object.transform().rect;
    rect.size_delta = vec2(tile_size) * k;
    platform::Image& panel = object.add<platform::Image>();
    panel.sprite = Ui_builder::sprite("ui_panel");
    panel.type = platform::Image_type::sliced;

    auto& tile = object.add<Closet_racket>();
    tile.button = &object.add<Button_state>();
    tile.group = &object.add<platform::Canvas_group>();
    tile.racket = &ui.image("racket", object, {0.0f, 6.0f}, {124.0f, 124.0f}, "racket_0");

    tile.select_empty = &ui.image("select_empty", object, {0.0f, 0.0f}, {tile_size, tile_size},
                                  "ui_frame_owned", true)
                             .game_object();
    platform::Image& frame = ui.image("select", object, {0.0f, 0.0f},
                                      {tile_size + 14.0f, tile_size + 14.0f}, "ui_frame", true);
    tile.select = &frame.game_object();
    // The glow is a child of the frame, so hiding the frame hides the blinking glow with it.
    platform::Image& glow = ui.image("glow", frame.game_object(), {0.0f, 0.0f},
                                     {tile_size + 14.0f, tile_size + 14.0f}, "ui_frame_glow", true);
    auto& blink = glow.game_object().add<Child_image_blink>();
    blink.blink = &glow;
    blink.animation.keyframe_times = {10, 8, 6, 14};
    blink.animation.looping = true;

    tile.lock_mark =
        &ui.image("lock", object, {50.0f, 50.0f}, {50.0f, 50.0f}, "lock").game_object();
    tile.unlock =
        &ui.image("new", object, {54.0f, 54.0f}, {46.0f, 46.0f}, "ui_badge").game_object();

    Game_object& dots =
        ui.element("golddots", object, {0.0f, -63.0f}, {dot_pitch * dot_count, dot_size});
    tile.gold_dots = &dots.add<Gold_dots>();
    for (int i = 0; i < dot_count; ++i) {
        // Centres the row on its strip: with 7 dots the middle index is 3, so x runs from -60
        // through 0 to 60.
        const float x = (static_cast<float>(i) - (dot_count - 1) * 0.5f) * dot_pitch;
        tile.gold_dots->gold_dots.push_back(
            &ui.image("dot", dots, {x, 0.0f}, {dot_size, dot_size}, "gold_dot"));
    }
    object.set_active(false);
    return tile;
}

/// A scroll arrow: an invisible hit box taking the presses, the arrow picture nudging
/// outward inside it.
Scroll_arrow& build_arrow(Ui_builder& ui, Game_object& parent, const char* name, float side,
                          float y, Sound_player* sound) {
    Game_object& hit = ui.element(name, parent, {arrow_x * side, y}, {84.0f, 150.0f});
    hit.add<platform::Image>().color = vec4(0.0f);  // invisible, but takes presses
    platform::Image& picture =
        ui.image("picture", hit, {3.0f * side, 0.0f}, {70.0f, 70.0f}, "ui_arrow");
    // Both sides share one sprite; a half turn makes it point left.
    if (side < 0.0f) picture.transform().set_local_euler_angles({0.0f, 0.0f, 180.0f});
    auto& point = hit.add<Scroll_arrow>();
    // The picture and the hit box are handed over as separate transforms, so the area that takes
    // presses can stay put while the picture moves.
    point.image = &picture.transform();
    point.image_comp = &picture;
    point.hitbox = &hit.transform();
    point.button = &hit.add<Button_state>();
    point.audio = sound;
    point.value = 6.0f * k;
    point.pause_time = 30;
    point.down_scale = 0.85f;
    point.animation.keyframe_times = {26};
    point.animation.looping = true;
    return point;
}

/// A backdrop of floor tiles behind the UI; the fader keeps it dimmed.
void build_backdrop(platform::Scene& scene) {
    Game_object& floor = scene.create("backdrop");
    floor.transform().set_position({0.0f, Global_settings::camera_y, 0.0f});
    auto& renderer = floor.add<platform::Sprite_renderer>();
    renderer.sprite = Ui_builder::sprite("floor_tile");
    // Tiled drawing repeats the sprite over the 40 by 40 area, so one renderer covers the whole
    // backdrop.
    renderer.draw_mode = platform::Sprite_renderer::Draw_mode::tiled;
    renderer.size = {40.0f, 40.0f};
    renderer.sorting_layer = platform::Sorting_layer::floor;
}

}  // namespace

void build_closet_scene(platform::Scene& scene) {
    const Scene_basics basics = add_scene_basics(scene);
    Game_object& canvas = basics.ui->game_object();
    build_backdrop(scene);

    platform::Audio_source& press = ui_sound_source(scene, "button_sound", "button_press", 0.7f);
    ui_sound_source(scene, "second_sound", "button_release", 0.7f, &press.game_object());
    Sound_player& button_sound = press.game_object().add<Sound_player>();

    Ui_builder ui(scene, k);
    ui.button_sound = &button_sound;
    ui.symbol_rest = 3.0f;
    ui.symbol_sink = 2.0f;

    auto& closet = scene.create("closet").add<Closet>();
    closet.fader = basics.fader;
    scene.create("back_key").add<Back_key>().fader = basics.fader;

    ui.label("title", canvas, {0.0f, title_y}, {440.0f, 80.0f}, "Rackets", 64.0f, ui_colors::cream);

    platform::Image& showcase =
        ui.image("showcase", canvas, {0.0f, showcase_y}, {250.0f, 250.0f}, "ui_panel", true);
    closet.selected_racket = &ui.image("selected_racket", showcase.game_object(), {0.0f, 0.0f},
                                       {210.0f, 210.0f}, "racket_0");

    ui.image("numbers_chip", canvas, {0.0f, numbers_y}, {170.0f, 58.0f}, "ui_pill", true).color =
        ui_colors::night;
    closet.numbers = &ui.label("numbers", canvas, {0.0f, numbers_y}, {170.0f, 58.0f}, "", 34.0f,
                               ui_colors::cream);

    // The belt's view: its left column sits at the view's origin; the belt slides inside.
    Game_object& view =
        ui.element("belt_view", canvas, {-column_pitch * 0.5f, first_row_y}, {0.0f, 0.0f});
    Game_object& belt = ui.element("belt", view, {0.0f, 0.0f}, {0.0f, 0.0f});
    platform::Audio_source& pick = ui_sound_source(scene, "belt_sound", "good", 0.6f);
    pick.game_object().transform().set_parent(&belt.transform(), false);
    pick.game_object().add<Sound_player>();
    closet.belt = &belt.transform();
    // The lambda captures nothing, so the template stays usable after this function has returned
    // and its local builder is gone.
    closet.racket_template = platform::Prefab<Closet_racket>(
        [](platform::Scene& s) -> Closet_racket& { return build_tile(s); });
    // Half the column pitch, 93 units: with two rows, two tiles at this spacing add up to one
    // column of 186.
    closet.spacing = column_pitch * 0.5f * k;
    closet.rows = 2;
    closet.row_spacing = row_pitch * k;
    // About 84 units, slightly more than half a tile and less than the 93 from a column's centre
    // to the middle of the gap beside it.
    closet.fade_distance = column_pitch * 0.45f * k;
    closet.spring_interval = 16.0f;
    closet.spring_damp = 0.75f;

    // The arrows after the belt, so they lie over tiles fading out beneath them.
    const float arrows_y = first_row_y - row_pitch * 0.5f;
    // arrows_y is -52 - 91 = -143, midway between the rows at -52 and -234. The side argument, -1
    // or 1, mirrors the arrows about the screen's centre.
    closet.arrow_left = &build_arrow(ui, canvas, "arrow_left", -1.0f, arrows_y, &button_sound);
    closet.arrow_right = &build_arrow(ui, canvas, "arrow_right", 1.0f, arrows_y, &button_sound);

    // Home spans -223 to -73 and play -33 to 217, which leaves 40 units between them.
    Press_button& home = ui.button("home", canvas, {-148.0f, buttons_y}, {150.0f, 100.0f},
                                   "ui_button_purple", "ui_icon_home");
    closet.home = home.button;
    Press_button& play = ui.button("play", canvas, {92.0f, buttons_y}, {250.0f, 100.0f},
                                   "ui_button", "ui_icon_play");
    closet.play = play.button;
}

void register_closet_scene(platform::Scene_manager& scenes) {
    scenes.register_scene(closet_scene_name, build_closet_scene);
}
