/*
 * Drives the ad services through a simulated engine, frame by frame, and checks what a listener
 * hears and at which frame number. Calls such as initialise and show change the service's state at
 * once, but their reports reach the Recorder in a later frame, so the timing tests act, run frames
 * and then compare the collected lines. House_ads is tested for timing, skipping, errors and
 * listener changes, No_ads for staying silent until a show fails.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/file_test_support.h"
#include "platform/house_ads.h"
#include "platform/no_ads.h"
#include "support/harness.h"

namespace {

using platform::Ad_result;
using platform::House_ads;

// Writes down every report as "frame kind argument".
struct Recorder final : platform::Ads_listener {
    void on_ready(std::string_view placement) override { add("ready", placement); }
    void on_error(std::string_view message) override { add("error", message); }
    void on_start(std::string_view placement) override { add("start", placement); }
    void on_finish(std::string_view placement, Ad_result result) override {
        // Indexed by the enum's value, so the order must follow Ad_result and a new result needs a
        // name here.
        const char* names[] = {"finished", "skipped", "failed"};
        add("finish", std::string(placement) + " " + names[static_cast<int>(result)]);
    }
    void add(const char* kind, std::string_view argument) {
        reports.push_back(std::to_string(platform::Time::frame_count) + " " + kind + " " +
                          std::string(argument));
    }
    std::vector<std::string> take() { return std::exchange(reports, {}); }
    std::vector<std::string> reports;
};

using Lines = std::vector<std::string>;

class Services_ads : public ::testing::Test {
protected:
    void SetUp() override {
        ads = dynamic_cast<House_ads*>(&h.engine.ads());
        ASSERT_NE(ads, nullptr);
        ads->add_listener(recorder);
    }
    // Asks the engine for the service instead of using `ads`, because a test may have replaced it.
    // The recorder may be unknown to that service by now, so removing it then has to be harmless.
    void TearDown() override { h.engine.ads().remove_listener(recorder); }

    // Runs frames of 1/60 s until the recorder hears something; false after `limit`.
    bool frames_until_report(int limit) {
        // Checks before the first frame too: with reports left over it returns true without
        // running one, so call take() first.
        for (int i = 0; i < limit && recorder.reports.empty(); ++i)
            h.frames(1);
        return !recorder.reports.empty();
    }

    test::Harness h;
    House_ads* ads = nullptr;
    Recorder recorder;
};

TEST_F(Services_ads, HouseAdGoesReadyStartFinishOnTime) {
    ads->initialise("1234567", true);
    EXPECT_FALSE(ads->is_ready("video"));

    // Ready half a second after initialise, reported in the frame after that.
    h.frames(29);
    EXPECT_FALSE(ads->is_ready("video"));
    EXPECT_TRUE(recorder.reports.empty());
    h.frames(1);
    EXPECT_TRUE(ads->is_ready("video"));
    EXPECT_TRUE(ads->is_ready("rewardedVideo"));
    EXPECT_FALSE(ads->is_ready("banner"));
    EXPECT_TRUE(recorder.reports.empty());
    h.frames(1);
    EXPECT_EQ(recorder.take(), (Lines{"31 ready video", "31 ready rewardedVideo"}));

    ads->show("video");
    EXPECT_TRUE(recorder.reports.empty());  // not inside the call
    // A reference, not a copy, so the later checks on `card` see it count down.
    const House_ads::Card& card = ads->card();
    EXPECT_TRUE(card.showing);
    EXPECT_TRUE(card.test);
    EXPECT_EQ(card.placement, "video");
    EXPECT_DOUBLE_EQ(card.seconds_left, ads->card_seconds);
    EXPECT_FALSE(ads->is_ready("video"));  // one card at a time
    h.frames(1);
    EXPECT_EQ(recorder.take(), (Lines{"32 start video"}));
    EXPECT_NEAR(card.seconds_left, ads->card_seconds - 1.0 / 60.0, 1e-5);

    // Five seconds of frames count the card down; the report comes the frame after.
    h.frames(298);
    EXPECT_TRUE(card.showing);
    EXPECT_NEAR(card.seconds_left, 1.0 / 60.0, 1e-5);
    h.frames(1);
    EXPECT_FALSE(card.showing);
    EXPECT_TRUE(recorder.reports.empty());
    h.frames(1);
    EXPECT_EQ(recorder.take(), (Lines{"332 finish video finished"}));

    // The next ad loads again before it is ready.
    EXPECT_FALSE(ads->is_ready("video"));
    // The card ended in frame 331; thirty frames of loading lead to 361, and the report follows in
    // 362.
    ASSERT_TRUE(frames_until_report(60));
    EXPECT_EQ(recorder.take(), (Lines{"362 ready video", "362 ready rewardedVideo"}));
}

TEST_F(Services_ads, CardRunsOnWallClockTimeAndSurvivesAHitch) {
    ads->initialise("1234567", false);
    // Loading needs half a second, so three capped steps have to add up to at least that.
    h.frames(3, 1.0);  // long frames count as max_step_seconds each
    ASSERT_TRUE(ads->is_ready("rewardedVideo"));
    ads->show("rewardedVideo");
    EXPECT_FALSE(ads->card().test);

    // Frozen game time does not stop the card; a ten-second hitch does not skip it.
    platform::Time::time_scale = 0.0f;
    h.frames(1, 10.0);
    EXPECT_TRUE(ads->card().showing);
    EXPECT_NEAR(ads->card().seconds_left, ads->card_seconds - House_ads::max_step_seconds, 1e-5);
    // Thirty frames of 1/30 s take off one whole second although the scaled game time stands
    // still.
    h.frames(30, 1.0 / 30.0);
    EXPECT_NEAR(ads->card().seconds_left, ads->card_seconds - House_ads::max_step_seconds - 1.0,
                1e-5);
    // time_scale is static and outlives this test, so it must go back to 1. The checks since it
    // was set to 0 are EXPECTs, which do not leave the test early.
    platform::Time::time_scale = 1.0f;
}

TEST_F(Services_ads, SkippingEndsTheCardWithSkipped) {
    ads->initialise("1234567", false);
    h.frames(40);
    recorder.take();
    ads->show("video");
    h.frames(10);
    // Called at frame 50: the card goes at once, the report follows in frame 51.
    ads->skip();
    EXPECT_FALSE(ads->card().showing);
    h.frames(1);
    EXPECT_EQ(recorder.take(), (Lines{"41 start video", "51 finish video skipped"}));
}

// Has a suite name of its own because googletest does not allow TEST and TEST_F in one suite; each
// case builds a fresh engine instead of using the fixture's.
TEST(Services_house_ads, ShowsThatCannotHappenReportAnErrorAtTheNextFrame) {
    struct Case {
        const char* name;
        int frames_after_initialise;  // < 0: not initialised
        bool card_showing;            // a card was started before
        const char* placement;
        const char* words;  // in the error message
    };
    const Case cases[] = {
        {"not_initialised", -1, false, "video", "not initialised"},
        {"not_loaded_yet", 6, false, "video", "not ready"},
        {"unknown_placement", 40, false, "interstitial", "unknown"},
        {"already_showing", 40, true, "rewardedVideo", "already showing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Harness local;
        auto& service = dynamic_cast<House_ads&>(local.engine.ads());
        Recorder heard;
        service.add_listener(heard);
        if (c.frames_after_initialise >= 0) {
            service.initialise("1234567", false);
            local.frames(c.frames_after_initialise);
        }
        if (c.card_showing) service.show("video");
        // Lets the setup's own reports arrive, so that after take() only the answer to the show
        // below is left. In the not_loaded_yet case this makes 7 frames, well short of the 30 that
        // loading takes.
        local.frames(1);
        heard.take();
        ASSERT_EQ(service.card().showing, c.card_showing);

        service.show(c.placement);
        EXPECT_TRUE(heard.reports.empty());
        EXPECT_EQ(service.card().showing, c.card_showing);
        // A refused show leaves the card as it was: a running video keeps its placement, and
        // without a card the placement stays empty.
        EXPECT_EQ(service.card().placement, c.card_showing ? "video" : "");
        local.frames(1);
        ASSERT_EQ(heard.reports.size(), 1u);
        const std::string& report = heard.reports[0];
        EXPECT_EQ(report.find(std::to_string(platform::Time::frame_count) + " error "), 0u)
            << report;
        EXPECT_NE(report.find(c.words), std::string::npos) << report;
        service.remove_listener(heard);
    }
}

TEST_F(Services_ads, ListenersMayLeaveDuringAReport) {
    // The first listener removes itself and the recorder while hearing "ready".
    struct Leaver final : platform::Ads_listener {
        // Changes the listener list while the service is going through it: the recorder, next in
        // line, must not be called any more, not even for this report.
        void on_ready(std::string_view) override {
            ++heard;
            service->remove_listener(*this);
            service->remove_listener(*other);
        }
        platform::Ads_service* service = nullptr;
        platform::Ads_listener* other = nullptr;
        int heard = 0;
    } leaver;
    leaver.service = ads;
    leaver.other = &recorder;
    // SetUp added the recorder first; taking it out and adding it again puts the leaver ahead of
    // it.
    ads->remove_listener(recorder);
    ads->add_listener(leaver);
    ads->add_listener(recorder);
    // Had the second add made another entry, the leaver's single removal would leave one behind
    // and the recorder would hear the report.
    ads->add_listener(recorder);  // twice is once
    ads->initialise("1234567", false);
    h.frames(40);
    EXPECT_EQ(leaver.heard, 1);  // left after the first of the two ready reports
    EXPECT_TRUE(recorder.reports.empty());
}

TEST_F(Services_ads, ReportsOfAReplacedServiceAreDropped) {
    ads->initialise("1234567", false);
    h.frames(30);  // "ready" is now queued for the next frame
    h.engine.set_ads(std::make_unique<platform::No_ads>(h.engine));
    h.frames(2);
    EXPECT_TRUE(recorder.reports.empty());
}

TEST(Services_no_ads, NeverReadyAndShowReportsAnError) {
    test::Harness h;
    h.engine.set_ads(std::make_unique<platform::No_ads>(h.engine));
    platform::Ads_service& ads = h.engine.ads();
    Recorder recorder;
    ads.add_listener(recorder);
    ads.initialise("1234567", true);
    h.frames(600);
    EXPECT_FALSE(ads.is_ready("video"));
    EXPECT_FALSE(ads.is_ready("rewardedVideo"));
    EXPECT_TRUE(recorder.reports.empty());

    ads.show("video");
    EXPECT_TRUE(recorder.reports.empty());
    h.frames(1);
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].rfind("601 error ", 0), 0u) << recorder.reports[0];
    // Another ten seconds, longer than a whole house card would run.
    h.frames(600);
    EXPECT_EQ(recorder.reports.size(), 1u);  // no start, no finish
    ads.remove_listener(recorder);
}

TEST(Services_no_ads, TheAppPicksNoAdsForTheFlag) {
    test::Temp_folder folder;
    for (const bool no_ads : {false, true}) {
        platform::Options options;
        options.headless = true;
        options.data_dir = folder.path();
        options.no_ads = no_ads;
        platform::Game_setup setup;
        setup.first_scene = "empty";
        setup.prepare = [](platform::Engine& engine, const platform::Options&, std::string&) {
            engine.scenes().register_scene("empty", [](platform::Scene&) {});
            return true;
        };
        platform::App app;
        std::string error;
        ASSERT_TRUE(app.open(options, setup, error)) << error;
        // Both casts are checked, so each flag value must give the one service and not the other.
        EXPECT_EQ(dynamic_cast<platform::No_ads*>(&app.engine().ads()) != nullptr, no_ads);
        EXPECT_EQ(dynamic_cast<House_ads*>(&app.engine().ads()) != nullptr, !no_ads);
        app.close();
    }
}

}  // namespace
