/*
 * Checks two small displays in the chest window's fixture: the marker that shows how many chests
 * are left and blinks on request, and the row of seven dots coloured up to a count. The marker
 * takes its number from the static Records, so these are filled and stored before each update that
 * should show something.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/global_settings.h"
#include "platform/image.h"
#include "progression/chest_window_fixture.h"
#include "progression/records.h"
#include "progression/gold_dots.h"

namespace {

using Marker = test::Chest_window_fixture;

TEST_F(Marker, ShowsTheChestsLeftAndBlinksOnlyWhenAsked) {
    static constexpr int ids[] = {0, 3, 8};
    Records::fill_racket_records(ids);
    platform::Game_object& marker_object = marker->new_chests->game_object();
    // Held by reference, so the later check sees the text that an update has written without
    // looking it up again.
    const std::string& count =
        marker->new_chests->child(0)->game_object().get<platform::Text>()->text;

    // A fresh install has nothing to open: the marker keeps the scene's state.
    marker->do_update(true);
    EXPECT_FALSE(marker_object.active_self());
    EXPECT_TRUE(marker->symbol->animation.finished());

    // Three chests earned, one of them opened into a racket.
    Records::new_chests.store(3);
    // Index 2 is the plain record of id 3. Owning it accounts for one chest, so 3 - 1 = 2 are
    // left.
    Records::racket_records[2].store(Records::gold_number);
    marker->do_update(false);
    EXPECT_TRUE(marker_object.active_self());
    EXPECT_EQ(count, "2");
    EXPECT_TRUE(marker->symbol->animation.finished());

    marker->do_update(true);
    EXPECT_FALSE(marker->symbol->animation.finished());
}

TEST_F(Marker, GoldDotsColourTheFirstCountDots) {
    Global_settings* settings = nullptr;
    Gold_dots* dots = nullptr;
    {
        platform::Scene_manager::Build_scope scope(h->engine.scenes());
        settings = &h->scene->create("settings").add<Global_settings>();
        settings->gold_dot = {1.0f, 0.76f, 0.0f, 1.0f};
        settings->empty_dot = {0.2f, 0.2f, 0.3f, 1.0f};
        dots = &h->scene->create("dots", &canvas->transform()).add<Gold_dots>();
        for (int i = 0; i < 7; ++i)
            dots->gold_dots.push_back(
                &h->scene->create("dot", &dots->transform()).add<platform::Image>());
    }
    ASSERT_EQ(Global_settings::instance, settings);

    // 9 must fill the seven dots and go no further, and -1 must fill none. As -1 follows a full
    // row, it also shows that coloured dots are set back to empty.
    for (const int count : {0, 3, 7, 9, -1}) {
        SCOPED_TRACE(count);
        dots->set_dots(count);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(dots->gold_dots[i]->color,
                      i < count ? settings->gold_dot : settings->empty_dot)
                << "dot " << i;
    }
}

}  // namespace
