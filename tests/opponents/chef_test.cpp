/*
 * Checks the big ghost's knife: a player in its reach zone starts a swing, the hit area is live
 * for one frame in the middle, and the sides alternate. A ball hit breaks the swing off and plays
 * the hurt animation, after which the ghost floats on and the reach zone is armed again. The
 * chef's animation, the ghost's state machine and the active flags of zone, hit area and knife
 * have to agree throughout, so most tests check them together after each change. The last test
 * covers the state in which a pooled ghost is handed out.
 */
#include "effects/plus_one.h"
#include "opponents_fixture.h"

namespace opponents_test {
namespace {

using platform::math::angle;

class Chef_knife : public Opponents_fixture {
protected:
    Chef_knife() {
        // The pool is static, so it is emptied of what an earlier test may have left before being
        // filled from this test's scene. One entry is enough for the single big ghost a test uses.
        Plus_one::pool.clear();
        Plus_one::pool.fill(platform::Prefab<Plus_one>([](platform::Scene& scene) -> Plus_one& {
                                return scene.create("plus_one").add<Plus_one>();
                            }),
                            1, h.scene);
    }
    // Runs before the base fixture is torn down, so the static pool lets go of its entries while
    // their scene still exists.
    ~Chef_knife() override { Plus_one::pool.clear(); }

    /// The big ghost, floating and standing still at the origin.
    Ghost& boss() {
        Ghost& g = floating(Ghost::big_type, {0.0f, 0.0f});
        // Without speed the ghost stays at the origin, so the player's distance and the contact
        // points below hold for the whole test.
        g.max_speed = 0.0f;
        g.lazy = true;
        return g;
    }
    static bool active(const platform::Transform* t) { return t->game_object().active_self(); }
    static bool knife_shown(const Chef& chef) {
        return chef.racket->racket->game_object().active_self();
    }
    // Tilt of the figure as a signed angle. Euler angles may come back as 350 where -10 is meant,
    // and delta_angle folds them around zero so that the sign tells the side.
    static float tilt(const Ghost& g) {
        return platform::math::delta_angle(
            0.0f, g.character->renderer->transform().parent()->local_euler_angles().z);
    }
    // Signed in the same way as tilt, so a knife at rest on the left gives a negative angle.
    static float knife_angle(const Chef& chef) {
        return platform::math::delta_angle(0.0f,
                                           chef.racket->racket->transform().local_euler_angles().z);
    }
};

TEST_F(Chef_knife, APartTheBuilderLeftOutStopsTheChefWhenItWakesNamingIt) {
    const struct {
        const char* missing;
        void (*drop)(Chef&);
    } cases[] = {
        {"Chef::match", [](Chef& c) { c.match = nullptr; }},
        {"Chef::ghost", [](Chef& c) { c.ghost = nullptr; }},
        {"Chef::swing_collider", [](Chef& c) { c.swing_collider = nullptr; }},
        {"Chef::racket->racket", [](Chef& c) { c.racket->racket = nullptr; }},
        {"Chef::trigger", [](Chef& c) { c.trigger = nullptr; }},
        {"Chef::knife_swing", [](Chef& c) { c.knife_swing = nullptr; }},
    };
    // The ghost is built asleep, loses one part and is then woken, because the check runs on
    // waking. It all happens in the death test's own process, so the rows do not affect each
    // other.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        EXPECT_DEATH(
            {
                Ghost* big = nullptr;
                {
                    platform::Scene_manager::Build_scope scope(h.engine.scenes());
                    big = &build_ghost(*h.scene, Ghost::big_type);  // built asleep
                }
                c.drop(*big->game_object().get<Chef>());
                big->game_object().set_active(true);
            },
            std::string("scene reference missing: ") + c.missing);
    }
}

TEST_F(Chef_knife, APlayerInReachGetsOneStrikePerSwingFromAlternateSides) {
    Ghost& g = boss();
    Chef& chef = *g.chef;
    // The first strike comes from side -1, and each strike turns the sign for the next.
    EXPECT_EQ(chef.racket->racket_sign, -1);
    EXPECT_TRUE(active(chef.trigger));
    EXPECT_FALSE(knife_shown(chef));

    Character& bob = player({1.8f, -0.4f});
    int frames = 0;
    // Waits for the physics contact to be noticed, ten frames at most, so a missed contact fails
    // the test instead of hanging it.
    while (chef.animation.finished() && frames < 10) {
        step();
        ++frames;
    }
    ASSERT_FALSE(chef.animation.finished()) << "the player in reach starts a swing";
    EXPECT_EQ(g.state_machine.state, &g.chef_state);
    EXPECT_FALSE(active(chef.trigger)) << "no second swing during this one";
    EXPECT_TRUE(knife_shown(chef));
    EXPECT_EQ(g.character->rigid_body->velocity(), glm::vec2(0.0f));
    // The player stands at x = 1.8, to the right of the ghost at the origin.
    EXPECT_TRUE(g.character->turned_right()) << "turned toward the player";

    // The player stays in reach: the zone comes back at the end of each swing and the
    // lasting contact starts the next one at once.
    const int swing = chef.animation.keyframe_times[0] + chef.animation.keyframe_times[1];
    std::vector<int> strike_frames;
    std::vector<int> strike_sides;
    float first_tilt = 0.0f, second_tilt = 0.0f;
    for (int i = 1; i <= 2 * swing; ++i) {
        // Read before the step, because the strike turns the sign; read afterwards, it would name
        // the side of the next swing.
        const int side = chef.racket->racket_sign;
        step();
        // The tilt is sampled in the second frame of each swing, before the strike, when the
        // figure already leans.
        if (i == 2) first_tilt = tilt(g);
        if (i == swing + 2) second_tilt = tilt(g);
        if (active(chef.swing_collider)) {
            strike_frames.push_back(i);
            strike_sides.push_back(side);
        }
    }
    const int reach = chef.animation.keyframe_times[0];
    // Two entries over two whole swings also show that the hit area was live in no other frame.
    EXPECT_EQ(strike_frames, (std::vector<int>{reach, swing + reach}))
        << "one frame of live hit area per swing";
    EXPECT_EQ(strike_sides, (std::vector<int>{-1, 1}));
    EXPECT_LT(first_tilt, 0.0f) << "the figure tilts toward the knife's side";
    EXPECT_GT(second_tilt, 0.0f);

    // Out of reach, the swing ends and the big ghost floats on with its knife put away.
    bob.transform().set_position({9.0f, 9.0f, 0.0f});
    // Moving the player away does not break off a swing already under way, so this waits one full
    // swing and a frame for it to end.
    step(swing + 1);
    EXPECT_EQ(g.state_machine.state, &g.floating_state);
    EXPECT_TRUE(active(chef.trigger));
    EXPECT_FALSE(knife_shown(chef));
    EXPECT_NEAR(tilt(g), 0.0f, 1e-4f);
    EXPECT_NEAR(knife_angle(chef), 0.0f, 1e-4f);
}

TEST_F(Chef_knife, ABallHitCutsASwingBeforeItsStrike) {
    Ghost& g = boss();
    Chef& chef = *g.chef;
    chef.start_swing();
    step(2);
    ASSERT_EQ(g.state_machine.state, &g.chef_state);
    ASSERT_TRUE(knife_shown(chef));

    // The contact is reported directly, without a step in between, so the checks that follow see
    // what the hit itself does and not what a later frame tidies up.
    g.on_collision_enter(ball_contact(
        g, glm::vec2(g.character->body->transform().position()) + glm::vec2(-1.0f, 0.0f)));
    EXPECT_FALSE(knife_shown(chef));
    EXPECT_FALSE(active(chef.swing_collider));
    EXPECT_FALSE(active(chef.trigger));
    EXPECT_TRUE(chef.animation.finished());
    // The rest angle is hold_angle times the side, which is still -1 here.
    EXPECT_NEAR(knife_angle(chef), chef.racket->hold_angle * -1.0f, 1e-3f) << "back at rest";
    EXPECT_NEAR(tilt(g), 0.0f, 1e-4f);
    // The hit area must stay off in the frames after the hit as well, so that the broken-off swing
    // does not strike late.
    for (int i = 0; i < 12; ++i) {
        step();
        EXPECT_FALSE(active(chef.swing_collider)) << "frame " << i;
    }
    EXPECT_EQ(chef.racket->racket_sign, -1) << "the strike never happened";
}

TEST_F(Chef_knife, TheHurtAnimationShowsThePointAndResumesFloatingInPhase) {
    Ghost& g = boss();
    Chef& chef = *g.chef;
    // The chef holds a point effect of its own from the start, hidden until it is needed and
    // marked keep.
    ASSERT_NE(chef.last_plus, nullptr);
    EXPECT_FALSE(chef.last_plus->game_object().active_self());
    EXPECT_TRUE(chef.last_plus->keep);

    // The hit comes from inside the driver's step, as a real contact would. The ball touches at
    // the lower left, (-0.6, -0.8), so the knock-back points the opposite way, to (0.6, 0.8).
    driver->contact = [this, &g] {
        g.on_collision_enter(ball_contact(
            g, glm::vec2(g.character->body->transform().position()) + glm::vec2(-0.6f, -0.8f)));
    };
    int frames = 0;
    while (match->score == 0 && frames < 20) {
        step();
        ++frames;
    }
    ASSERT_EQ(match->score, 1);
    // Thrown up-right: the display turns along the knock-back.
    EXPECT_NEAR(angle(glm::vec2(g.character->display->up()), {0.6f, 0.8f}), 0.0f, 1e-3f);
    EXPECT_TRUE(chef.last_plus->game_object().active_self());
    // The point appears at the spot marked for it on the figure, not at the ghost's origin.
    EXPECT_NEAR(glm::length(glm::vec2(chef.last_plus->transform().position()) -
                            glm::vec2(g.character->plus_one_point->position())),
                0.0f, 1e-4f);
    EXPECT_EQ(sprite_set(g), 1);

    step(5);
    // Then a quarter turn clockwise, and the normal look while it has hit points left.
    EXPECT_NEAR(angle(glm::vec2(g.character->display->up()), {0.8f, -0.6f}), 0.0f, 1e-3f);
    EXPECT_EQ(sprite_set(g), 0);
    // The last frame of the hurt animation: 5 + 9 frames after the hit the chef state still runs,
    // and the next step hands over to floating.
    step(9);
    EXPECT_EQ(g.state_machine.state, &g.chef_state);
    step();
    EXPECT_EQ(g.state_machine.state, &g.floating_state);
    // Floating picks up at the stored value, so the figure does not jump when it starts to bob
    // again.
    EXPECT_FLOAT_EQ(g.float_offset, g.current_float_value);
    EXPECT_EQ(g.hit_points, 4);
    // The zone is armed by the floating state's own step, one frame after the change of state.
    step();
    EXPECT_TRUE(active(chef.trigger)) << "floating again re-arms the reach zone";
}

TEST_F(Chef_knife, ABigGhostFromThePoolHoldsItsKnifeAtRest) {
    Ghost& g = take(Ghost::big_type);
    Chef& chef = *g.chef;
    // The side, flip, zone and knife are first set to the opposite of rest, as a used ghost might
    // leave them, so the checks below pass only if reset puts each one back.
    chef.racket->racket_sign = 1;
    chef.racket->set_flip(1.0f);
    chef.trigger->game_object().set_active(true);
    chef.racket->racket->game_object().set_active(true);
    Ghost::reset(g);
    EXPECT_EQ(chef.racket->racket_sign, -1);
    // The knife's mirroring has to match the sign; otherwise it would point to one side and strike
    // on the other.
    EXPECT_FLOAT_EQ(chef.racket->racket->transform().local_scale().x, -1.0f);
    EXPECT_NEAR(knife_angle(chef), 0.0f, 1e-4f);
    EXPECT_FALSE(knife_shown(chef));
    EXPECT_FALSE(active(chef.trigger)) << "no swing while rising";
}

}  // namespace
}  // namespace opponents_test
