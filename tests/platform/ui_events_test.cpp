// Pointer events: which element gets them, in which order, and when none are sent.

#include "platform/event_system.h"
#include "platform/hit_test_filter.h"
#include "platform/input.h"
#include "ui_support.h"

namespace {

using Strings = std::vector<std::string>;
using ui_test::box;
using ui_test::Recorder;

// Common ground for the pointer tests. Input is queued first and handed out when frame() runs; the
// recorders then add "name:event" lines to the shared log, so comparing the log checks receivers
// and order together.
class Ui_events : public ui_test::Fixture {
protected:
    platform::Event_system& events() { return ui().event_system(); }
};

// The mouse's left button is a finger too; both paths must give the same events.
struct Pointer_kind {
    const char* name;
    bool mouse;
};

// GoogleTest finds this by argument lookup and uses it to print the parameter in failure messages;
// without it the struct would appear as raw bytes.
void PrintTo(const Pointer_kind& kind, std::ostream* out) {
    *out << kind.name;
}

// Lets one test body run for touch and mouse alike. The helpers just queue input, so a test
// decides with frame() which steps share a frame.
class Ui_pointer_kinds : public Ui_events, public ::testing::WithParamInterface<Pointer_kind> {
protected:
    void down(glm::vec2 p) {
        if (GetParam().mouse) {
            // The button event carries no position, so the move has to be queued before it, or the
            // press would land where the mouse was last.
            platform::Input::queue_mouse_move(p);
            platform::Input::queue_mouse_button(0, true);
        } else {
            // The same finger id in down, move and up makes them one pointer; id() gives the
            // number the events should carry.
            touch_down(3, p);
        }
    }
    void move(glm::vec2 p) {
        if (GetParam().mouse)
            platform::Input::queue_mouse_move(p);
        else
            touch_move(3, p);
    }
    void up() {
        if (GetParam().mouse)
            platform::Input::queue_mouse_button(0, false);
        else
            touch_up(3);
    }
    int id() const { return GetParam().mouse ? platform::Event_system::mouse_pointer_id : 3; }
};

TEST_P(Ui_pointer_kinds, press_and_release_in_one_frame_gives_down_up_and_click) {
    platform::Game_object& canvas = make_canvas();
    Recorder& button = record(make_image(canvas, box(100, 100, 50, 50)).game_object(), "b");
    down({120, 120});
    up();
    frame();
    // Both halves of the press were queued before one frame, and neither may swallow the other.
    // The exit comes with the release even for the mouse, which still rests over the button:
    // hovering without a press sends nothing, as the empty log of the next frame confirms.
    EXPECT_EQ(log, (Strings{"b:enter", "b:down", "b:up", "b:click", "b:exit"}));
    ASSERT_FALSE(button.events.empty());
    // Index 1 is the down event, after enter.
    EXPECT_EQ(button.events[1].pointer_id, id());
    EXPECT_EQ(button.events[1].position, glm::vec2(120, 120));
    EXPECT_EQ(events().pointers_down(), 0);
    log.clear();
    frame();
    EXPECT_TRUE(log.empty()) << "nothing more once released";
}

TEST_P(Ui_pointer_kinds, click_needs_the_release_over_the_pressed_element) {
    platform::Game_object& canvas = make_canvas();
    record(make_image(canvas, box(100, 100, 50, 50)).game_object(), "b");
    down({120, 120});
    frame();
    move({300, 120});
    frame();
    // The pointer is off the element at x = 300, yet the drag goes to the element that was
    // pressed. The exit is sent before the drag events of the same frame.
    EXPECT_EQ(log, (Strings{"b:enter", "b:down", "b:exit", "b:begin_drag", "b:drag"}));
    log.clear();
    up();
    frame();
    EXPECT_EQ(log, (Strings{"b:up", "b:end_drag"})) << "no click off the element";

    // Sliding off and back on before the release still clicks.
    log.clear();
    down({120, 120});
    frame();
    move({300, 120});
    frame();
    move({125, 125});
    frame();
    up();
    frame();
    // A drag does not rule out a click: what counts is whether the pointer is over the pressed
    // element at release. Enter and exit follow the pointer meanwhile, so both appear twice.
    EXPECT_EQ(log, (Strings{"b:enter", "b:down", "b:exit", "b:begin_drag", "b:drag", "b:enter",
                            "b:drag", "b:up", "b:click", "b:end_drag", "b:exit"}));
}

TEST_P(Ui_pointer_kinds, drag_begins_past_the_threshold_and_reports_its_motion) {
    platform::Game_object& canvas = make_canvas();
    Recorder& knob = record(make_image(canvas, box(0, 0, 400, 300)).game_object(), "k");
    // The threshold is a share of the screen's short side, not a pixel count.
    events().drag_threshold = 10.0f / 300.0f;  // 10 pixels on this 400 x 300 screen
    down({100, 100});
    frame();
    move({106, 100});  // 6 px: still a press
    frame();
    EXPECT_EQ(log, (Strings{"k:enter", "k:down"}));
    move({112, 100});  // 12 px from the press
    frame();
    move({112, 130});
    frame();
    // A drag event needs motion since the last frame, so this frame must add nothing to the log.
    frame();  // held still: no drag event
    up();
    frame();
    EXPECT_EQ(log, (Strings{"k:enter", "k:down", "k:begin_drag", "k:drag", "k:drag", "k:up",
                            "k:click", "k:end_drag", "k:exit"}));
    // begin_drag and the first drag carry the move of that frame.
    const platform::Pointer_event& begin = knob.events[2];
    EXPECT_EQ(begin.position, glm::vec2(112, 100));
    EXPECT_EQ(begin.press_position, glm::vec2(100, 100));
    // The delta is the move since the previous frame, 112 - 106 = 6, and not the 12 pixels since
    // the press. The full distance can be had from press_position, which stays fixed for the whole
    // press.
    EXPECT_EQ(begin.delta, glm::vec2(6, 0));
    EXPECT_TRUE(begin.dragging);
    const platform::Pointer_event& second = knob.events[4];
    EXPECT_EQ(second.position, glm::vec2(112, 130));
    EXPECT_EQ(second.delta, glm::vec2(0, 30));
    EXPECT_EQ(second.press_position, glm::vec2(100, 100));
}

TEST_P(Ui_pointer_kinds, the_same_share_of_the_screen_drags_at_every_pixel_size) {
    // The default threshold, 10 pixels on a 540-pixel-wide phone: a move of 1.5% of the short
    // side is still a press, 2.5% begins a drag, whatever the screen's pixels.
    const glm::ivec2 screens[] = {{270, 480}, {540, 960}, {1080, 1920}, {1920, 1080}};
    platform::Game_object& canvas = make_canvas();
    // Large enough to cover each of the screens, so the press at the centre and the moves stay on
    // the element.
    platform::Image& area = make_image(canvas, box(0, 0, 1920, 1920));
    record(area.game_object(), "a");
    for (const glm::ivec2 screen : screens) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        ui().set_screen_size(screen.x, screen.y);
        const float short_side = static_cast<float>(std::min(screen.x, screen.y));
        const glm::vec2 press = glm::vec2(screen) * 0.5f;
        log.clear();
        down(press);
        frame();
        move(press + glm::vec2(0.015f * short_side, 0.0f));
        frame();
        EXPECT_EQ(log, (Strings{"a:enter", "a:down"}));
        move(press + glm::vec2(0.025f * short_side, 0.0f));
        frame();
        EXPECT_EQ(log, (Strings{"a:enter", "a:down", "a:begin_drag", "a:drag"}));
        // Releasing here keeps the pointer from being held while the next screen size is set.
        up();
        frame();
    }
}

// Runs each TEST_P above once per pointer kind. The last argument puts the kind's name into the
// test name in place of an index; GoogleTest accepts just letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Pointers, Ui_pointer_kinds,
                         ::testing::Values(Pointer_kind{"touch", false},
                                           Pointer_kind{"mouse", true}),
                         [](const ::testing::TestParamInfo<Pointer_kind>& kind) {
                             return std::string(kind.param.name);
                         });

TEST_F(Ui_events, topmost_element_wins) {
    // Draw order: later siblings over earlier ones, children over their parent, higher
    // canvas sort order over lower, whatever the creation order.
    platform::Game_object& upper_canvas = make_canvas(1);
    platform::Game_object& lower_canvas = make_canvas(0);
    record(make_image(upper_canvas, box(0, 0, 100, 100)).game_object(), "upper");
    platform::Game_object& first = make_image(lower_canvas, box(100, 0, 100, 100)).game_object();
    record(first, "first");
    // Boxes are relative to the parent, so the child covers 150 to 200 across and 0 to 50 up on
    // the screen, all of it under "second", which starts at 150.
    record(make_image(first, box(50, 0, 50, 50)).game_object(), "child");
    record(make_image(lower_canvas, box(150, 0, 100, 100)).game_object(), "second");
    record(make_image(lower_canvas, box(0, 0, 100, 100)).game_object(), "under_upper");

    struct Probe {
        glm::vec2 at;
        const char* expected;
    };
    const Probe probes[] = {
        {{50, 50}, "upper"},   {{120, 80}, "first"},  {{160, 20}, "second"},
        {{160, 80}, "second"}, {{225, 50}, "second"}, {{300, 50}, nullptr},
    };
    for (const Probe& probe : probes) {
        frame();  // lays out
        // handler_at is a plain query: it names the receiver without sending events, so the log
        // plays no part here.
        platform::Game_object* hit = events().handler_at(ui(), probe.at);
        if (!probe.expected) {
            EXPECT_EQ(hit, nullptr) << probe.at.x;
            continue;
        }
        ASSERT_NE(hit, nullptr) << probe.at.x;
        EXPECT_EQ(hit->get<Recorder>()->name, probe.expected) << probe.at.x << "," << probe.at.y;
    }
    // The child, over its parent but under the later sibling, shows where the sibling ends.
    auto& second = *lower_canvas.transform().child(1);
    second.rect.anchored_position = {300, 0};
    // The moved rect takes effect for hits after a layout, so a frame has to run before asking
    // again.
    frame();
    ASSERT_NE(events().handler_at(ui(), {160, 20}), nullptr);
    EXPECT_EQ(events().handler_at(ui(), {160, 20})->get<Recorder>()->name, "child");
}

TEST_F(Ui_events, hits_go_to_the_nearest_handler_above_and_an_unhandled_cover_blocks) {
    platform::Game_object& canvas = make_canvas();
    platform::Game_object& button = make_image(canvas, box(0, 0, 200, 200)).game_object();
    record(button, "button");
    // A label on the button has no handler: the button gets its hits.
    make_image(button, box(10, 10, 50, 50), {1, 1, 1, 1}, "label");
    // A panel without a handler over the right half swallows hits there.
    make_image(canvas, box(100, 0, 100, 200), {1, 1, 1, 1}, "panel");
    // Finger 1 lands on the label, whose hits climb to the button above it in the tree. Finger 2
    // lands on the panel, a sibling of the button; climbing from there leads to the canvas, which
    // has no handler, so the press is lost and does not fall through to the button behind.
    touch_down(1, {20, 20});
    touch_up(1);
    touch_down(2, {150, 150});
    touch_up(2);
    frame();
    EXPECT_EQ(log,
              (Strings{"button:enter", "button:down", "button:up", "button:click", "button:exit"}));
}

TEST_F(Ui_events, canvas_groups_and_raycast_targets_decide_what_takes_hits) {
    platform::Game_object& canvas = make_canvas();
    record(make_image(canvas, box(0, 0, 200, 200)).game_object(), "back");
    platform::Image& front = make_image(canvas, box(0, 0, 200, 200));
    record(front.game_object(), "front");
    // The group sits on the front image's own object, so a group governs its own element and not
    // just its children.
    auto& group = front.game_object().add<platform::Canvas_group>();

    struct Setting {
        const char* what;
        bool blocks, interactable, raycast_target, group_enabled;
        const char* expected;
    };
    // Blocking and interactable answer different questions: a group that doesn't block is
    // transparent to hits, while one that blocks but isn't interactable still takes the hit and
    // passes it to nobody.
    const Setting settings[] = {
        {"plain", true, true, true, true, "front"},
        {"group lets hits through", false, true, true, true, "back"},
        {"disabled group has no say", false, true, true, false, "front"},
        {"not interactable: blocks, gets nothing", true, false, true, true, nullptr},
        {"no raycast target", true, true, false, true, "back"},
    };
    for (const Setting& s : settings) {
        // Each row sets all four switches, so nothing carries over from the row before.
        group.blocks_raycasts = s.blocks;
        group.interactable = s.interactable;
        group.set_enabled(s.group_enabled);
        front.raycast_target = s.raycast_target;
        log.clear();
        // A full tap per row ends with the finger up, which leaves the next row free to use the
        // same id.
        touch_down(1, {50, 50});
        touch_up(1);
        frame();
        if (s.expected) {
            const std::string who = s.expected;
            EXPECT_EQ(log, (Strings{who + ":enter", who + ":down", who + ":up", who + ":click",
                                    who + ":exit"}))
                << s.what;
        } else {
            EXPECT_TRUE(log.empty()) << s.what;
        }
    }
}

TEST_F(Ui_events, group_that_lets_hits_through_covers_its_whole_subtree) {
    platform::Game_object& canvas = make_canvas();
    record(make_image(canvas, box(0, 0, 200, 200)).game_object(), "back");
    platform::Game_object& window = make_element(canvas, box(0, 0, 200, 200));
    // The window has no image of its own; its group alone makes the button below it transparent to
    // hits, although that button is in front at (50,50).
    window.add<platform::Canvas_group>().blocks_raycasts = false;
    record(make_image(window, box(0, 0, 100, 100)).game_object(), "window_button");
    frame();
    EXPECT_EQ(events().handler_at(ui(), {50, 50})->get<Recorder>()->name, "back");
}

/// Accepts hits only inside the circle inscribed in its element's rect.
class Round_hitbox final : public platform::Behaviour, public platform::Hit_test_filter {
public:
    // Fixed, not read from the rect: 50 fits the 100 × 100 element used below.
    float radius = 50.0f;
    // Local coordinates are measured from the pivot, so the circle is centred on the element only
    // when the pivot is in the middle. Comparing squares avoids a root, and the rim itself counts
    // as inside.
    bool accepts_hit(glm::vec2, glm::vec2 local) const override {
        return local.x * local.x + local.y * local.y <= radius * radius;
    }
};

TEST_F(Ui_events, hit_filter_refuses_points_outside_its_shape) {
    platform::Game_object& canvas = make_canvas();
    record(make_image(canvas, box(0, 0, 400, 300)).game_object(), "back");
    platform::Rect_data round;  // 100 × 100 around (200, 150), pivot in the middle
    round.size_delta = {100, 100};
    platform::Image& disc = make_image(canvas, round);
    record(disc.game_object(), "disc");
    auto& filter = disc.game_object().add<Round_hitbox>();
    frame();
    // Each handler in this test is a Recorder, which is why the result of get can be used without
    // a check.
    auto who = [&](glm::vec2 p) {
        platform::Game_object* hit = events().handler_at(ui(), p);
        return hit ? hit->get<Recorder>()->name : std::string("nobody");
    };
    EXPECT_EQ(who({200, 150}), "disc");
    // 40 from the centre: 1600 is within 2500.
    EXPECT_EQ(who({240, 150}), "disc");
    // (45,45) from the centre gives 4050, more than 2500, though both coordinates are inside the
    // rect. The refused hit goes on to the element behind instead of being swallowed.
    EXPECT_EQ(who({245, 195}), "back") << "in the rect's corner, outside the circle";
    // A filter on a parent clips hits on everything below it too.
    platform::Game_object& child = make_image(disc.game_object(), box(0, 0, 20, 20)).game_object();
    record(child, "corner_child");
    frame();
    EXPECT_EQ(who({155, 105}), "back");
    filter.set_enabled(false);
    // No frame runs in between: the filter's enabled flag is read at the time of the query.
    EXPECT_EQ(who({155, 105}), "corner_child") << "a disabled filter refuses nothing";
}

TEST_F(Ui_events, rotated_element_is_hit_by_its_turned_shape) {
    platform::Game_object& canvas = make_canvas();
    platform::Rect_data bar;  // 200 × 20 centred, turned upright
    bar.size_delta = {200, 20};
    platform::Game_object& object = make_image(canvas, bar).game_object();
    record(object, "bar");
    object.transform().set_local_euler_angles({0, 0, 90});
    frame();
    // The turned bar covers x 190 to 210 and y 50 to 250. The first point is hit just because of
    // the turn, and the second would be hit just without it.
    EXPECT_NE(events().handler_at(ui(), {200, 240}), nullptr);
    EXPECT_EQ(events().handler_at(ui(), {280, 150}), nullptr);
}

TEST_F(Ui_events, switched_off_system_delivers_nothing) {
    platform::Game_object& canvas = make_canvas();
    record(make_image(canvas, box(0, 0, 400, 300)).game_object(), "b");
    // Switched off before any press, so there is nothing to cancel. A tap, a drag and a mouse
    // press follow, as each takes its own way in and none may reach the handler or be counted as
    // down.
    events().enabled = false;
    touch_down(1, {50, 50});
    touch_up(1);
    frame();
    touch_down(2, {50, 50});
    frame();
    touch_move(2, {150, 50});
    frame();
    touch_up(2);
    platform::Input::queue_mouse_move({60, 60});
    platform::Input::queue_mouse_button(0, true);
    frame();
    platform::Input::queue_mouse_button(0, false);
    frame();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(events().pointers_down(), 0);
}

TEST_F(Ui_events, switching_off_cancels_presses_and_fingers_held_across_stay_ignored) {
    platform::Game_object& canvas = make_canvas();
    record(make_image(canvas, box(0, 0, 400, 300)).game_object(), "b");
    touch_down(1, {50, 50});
    frame();
    touch_move(1, {100, 50});
    frame();
    log.clear();
    events().enabled = false;
    // The frame after the switch closes the held press: up and end_drag let the handler tidy up,
    // and exit follows. There is no click, although the finger is still over the element.
    frame();
    EXPECT_EQ(log, (Strings{"b:up", "b:end_drag", "b:exit"})) << "released without a click";
    log.clear();
    events().enabled = true;
    // Finger 1 has not been lifted since its press was cancelled, so its moves and its release
    // must not start or finish anything.
    touch_move(1, {120, 50});
    frame();
    touch_up(1);
    frame();
    EXPECT_TRUE(log.empty()) << "the finger went down while the system was off";
    touch_down(1, {50, 50});
    touch_up(1);
    frame();
    // Enter, down, up, click and exit. The same finger id works again as soon as it has gone down
    // anew.
    EXPECT_EQ(log.size(), 5u) << "a fresh press counts again";
}

TEST_F(Ui_events, two_fingers_work_two_elements_at_once) {
    platform::Game_object& canvas = make_canvas();
    Recorder& left = record(make_image(canvas, box(0, 0, 100, 100)).game_object(), "left");
    Recorder& right = record(make_image(canvas, box(200, 0, 100, 100)).game_object(), "right");
    // Both fingers go down in one frame and are handled in the order they were queued. They are
    // lifted in the other order, so each release has to find its own press by finger id.
    touch_down(7, {50, 50});
    touch_down(8, {250, 50});
    frame();
    touch_up(8);
    frame();
    touch_up(7);
    frame();
    EXPECT_EQ(log, (Strings{"left:enter", "left:down", "right:enter", "right:down", "right:up",
                            "right:click", "right:exit", "left:up", "left:click", "left:exit"}));
    // The last event of each is its exit, which still carries the finger's own id.
    EXPECT_EQ(left.events.back().pointer_id, 7);
    EXPECT_EQ(right.events.back().pointer_id, 8);
}

TEST_F(Ui_events, disabled_or_inactive_handlers_get_nothing) {
    platform::Game_object& canvas = make_canvas();
    platform::Image& image = make_image(canvas, box(0, 0, 100, 100));
    Recorder& r = record(image.game_object(), "b");
    // Nothing above the image handles events, so with its one handler disabled the tap has nowhere
    // to go.
    r.set_enabled(false);
    touch_down(1, {50, 50});
    touch_up(1);
    frame();
    EXPECT_TRUE(log.empty());
    r.set_enabled(true);
    image.set_enabled(false);  // a disabled image takes no hits
    touch_down(1, {50, 50});
    touch_up(1);
    frame();
    EXPECT_TRUE(log.empty());
    image.set_enabled(true);
    touch_down(1, {50, 50});
    frame();
    // Switched off between down and up. The object gets no more events, not even an up or exit, so
    // a handler that keeps state for a press can't count on a closing event here.
    image.game_object().set_active(false);
    touch_up(1);
    frame();
    EXPECT_EQ(log, (Strings{"b:enter", "b:down"})) << "deactivated while held";
}

TEST_F(Ui_events, handler_destroyed_while_held_is_forgotten) {
    platform::Game_object& canvas = make_canvas();
    platform::Game_object& doomed = make_image(canvas, box(0, 0, 100, 100)).game_object();
    record(doomed, "b");
    touch_down(1, {50, 50});
    frame();
    // Destruction waits for the end of the frame, so the object still exists when the next frame
    // starts. The move and release afterwards arrive for a receiver that is gone, and the press
    // must still end so that pointers_down returns to 0.
    doomed.destroy();
    frame();  // destroyed at the end of this frame
    touch_move(1, {80, 50});
    frame();
    touch_up(1);
    frame();
    EXPECT_EQ(log, (Strings{"b:enter", "b:down"}));
    EXPECT_EQ(events().pointers_down(), 0);
}

/// Reads its button's flags in update, as the game's screens do.
class Click_reader final : public platform::Behaviour, public platform::Pointer_handler {
public:
    bool clicked = false;
    int clicks_seen_in_update = 0;
    // Sets a flag and leaves the work to update, so the result depends on when in the frame the
    // event arrives.
    void on_pointer_click(const platform::Pointer_event&) override { clicked = true; }
    void update() override {
        if (clicked) ++clicks_seen_in_update;
    }
    // Clearing at the end of the frame gives each click one update in which it can be seen.
    void end_of_frame() override { clicked = false; }
};

TEST_F(Ui_events, events_arrive_before_the_frames_updates) {
    platform::Game_object& canvas = make_canvas();
    auto& reader = make_image(canvas, box(0, 0, 100, 100)).game_object().add<Click_reader>();
    frame();
    touch_down(1, {50, 50});
    touch_up(1);
    frame();
    // Had the click come after update, end_of_frame would have cleared the flag unseen and the
    // count would be 0. Staying at 1 after another frame shows that one click is not read twice.
    EXPECT_EQ(reader.clicks_seen_in_update, 1);
    frame();
    EXPECT_EQ(reader.clicks_seen_in_update, 1);
}

TEST_F(Ui_events, finger_lost_to_an_input_reset_is_released_without_a_click) {
    platform::Game_object& canvas = make_canvas();
    record(make_image(canvas, box(0, 0, 100, 100)).game_object(), "b");
    touch_down(1, {50, 50});
    frame();
    // The reset drops the finger without queueing a release. The next frame notices that it is
    // gone and closes the press with up and exit, but gives no click although the finger was last
    // over the element.
    platform::Input::reset();
    frame();
    EXPECT_EQ(log, (Strings{"b:enter", "b:down", "b:up", "b:exit"}));
}

}  // namespace
