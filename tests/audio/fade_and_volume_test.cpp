/*
 * Checks Fade_sound and Volume_slider on a test scene stepped by frames(). The tests ask for a
 * change, run frames and then look at the audio source, because volume changes and stops take
 * effect during a frame and not at the call. Playback is the exception: fade_in starts it at once.
 */
#include <gtest/gtest.h>

#include "audio/fade_sound.h"
#include "audio/player_fixture.h"
#include "audio/volume_slider.h"
#include "core/timers.h"
#include "platform/audio_source.h"

namespace {

class Fade_sound_test : public test::Player_fixture {
protected:
    Fade_sound_test() : object(h.scene->create("loop")), source(source_on(object, 0.3f)) {
        source.loop = true;
        fade = &object.add<Fade_sound>();
    }

    // object must stay declared before source: members are initialised in this order, and source
    // is made on object.
    platform::Game_object& object;
    platform::Audio_source& source;
    Fade_sound* fade = nullptr;
};

TEST_F(Fade_sound_test, FadeInPlaysAndReachesFullVolumeAtTheEndOfTheFrame) {
    EXPECT_EQ(fade->sound, &source);
    fade->fade_in();
    EXPECT_TRUE(source.is_playing());
    EXPECT_FLOAT_EQ(source.volume, 0.3f);
    frames(1);
    EXPECT_FLOAT_EQ(source.volume, 1.0f);
}

TEST_F(Fade_sound_test, FadeOutStopsAtTheEndOfTheFrame) {
    fade->fade_in();
    // Lets the fade-in finish, so only the fade-out is under way below.
    frames(5);
    fade->fade_out();
    EXPECT_TRUE(source.is_playing());
    frames(1);
    EXPECT_FALSE(source.is_playing());
}

TEST_F(Fade_sound_test, FadeOutOfASilentSoundDoesNothing) {
    fade->fade_in();
    frames(1);
    source.stop();
    fade->fade_out();
    source.play();  // started by someone else afterwards: not stopped by the ignored call
    frames(3);
    EXPECT_TRUE(source.is_playing());
}

TEST_F(Fade_sound_test, AFadeOutDuringAFreezeIsNotLost) {
    fade->fade_in();
    frames(1);
    clock.frozen = true;
    fade->fade_out();
    frames(1);
    EXPECT_FALSE(source.is_playing());
}

TEST_F(Fade_sound_test, ALongerTimerDelaysTheChange) {
    // 3 timer frames last 6 ticks here, so the volume still has its starting 0.3 after five and
    // jumps to 1 on the sixth.
    fade->timer.set_frames(3);
    fade->fade_in();
    frames(5);  // 5 ticks of the 6 the timer lasts at 60 fps
    EXPECT_FLOAT_EQ(source.volume, 0.3f);
    frames(1);
    EXPECT_FLOAT_EQ(source.volume, 1.0f);
}

using Volume_slider_test = test::Player_fixture;

TEST_F(Volume_slider_test, SquaresItsValue) {
    platform::Game_object& object = h.scene->create("slider");
    platform::Audio_source& source = source_on(object);
    auto& slider = object.add<Volume_slider>();
    slider.volume = 0.5f;
    frames(1);
    EXPECT_EQ(slider.audio, &source);
    EXPECT_FLOAT_EQ(source.volume, 0.25f);
    slider.volume = 0.0f;
    frames(1);
    EXPECT_FLOAT_EQ(source.volume, 0.0f);
}

}  // namespace
