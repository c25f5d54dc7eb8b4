// Clips rendered as a batch: the same samples as one by one, loaded by finish, and a cache
// key that changes with every field of every recipe.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/asset_cache.h"
#include "platform/audio_system.h"
#include "platform/file_test_support.h"
#include "platform/sound_batch.h"
#include "platform/synth.h"

namespace {

using platform::Synth;

// The recipe both tests start from. Its two layers differ, so swapping them is a real change, and
// it is built anew on each call, so a caller may alter its copy.
Synth::Recipe two_layers() {
    Synth::Recipe recipe;
    Synth::Layer tone;
    tone.frequency = 330.0f;
    tone.end_frequency = 440.0f;
    tone.duration = 0.05f;
    recipe.layers.push_back(tone);
    Synth::Layer hiss;
    hiss.wave = Synth::Wave::noise;
    hiss.lowpass = 3000.0f;
    hiss.start = 0.02f;
    hiss.seed = 9;
    recipe.layers.push_back(hiss);
    recipe.volume = 0.8f;
    return recipe;
}

// The key can be read as soon as a recipe is noted, so the batch is dropped without start() or
// finish().
std::uint64_t key_of(const Synth::Recipe& recipe, const char* name = "clip") {
    platform::Sound_batch batch{platform::Asset_cache{}};
    batch.note(name, recipe);
    return batch.key();
}

// Nothing lists the fields of a recipe automatically, so a new field needs a case here. Its
// changed value must differ from what two_layers() or the default gives, or the key would rightly
// stay the same.
TEST(Sound_batch, EveryFieldOfARecipeIsInTheKey) {
    struct Case {
        const char* field;
        std::function<void(Synth::Recipe&)> change;
    };
    // The reference return type matters: without it the lambda would return a copy, not the layer
    // inside the recipe.
    auto layer = [](Synth::Recipe& r) -> Synth::Layer& { return r.layers[1]; };
    const Case cases[] = {
        {"wave", [&](Synth::Recipe& r) { layer(r).wave = Synth::Wave::saw; }},
        {"duty", [&](Synth::Recipe& r) { layer(r).duty = 0.4f; }},
        {"gain", [&](Synth::Recipe& r) { layer(r).gain = 0.9f; }},
        {"start", [&](Synth::Recipe& r) { layer(r).start = 0.03f; }},
        {"duration", [&](Synth::Recipe& r) { layer(r).duration = 0.2f; }},
        {"attack", [&](Synth::Recipe& r) { layer(r).envelope.attack = 0.01f; }},
        {"decay", [&](Synth::Recipe& r) { layer(r).envelope.decay = 0.07f; }},
        {"sustain", [&](Synth::Recipe& r) { layer(r).envelope.sustain = 0.5f; }},
        {"release", [&](Synth::Recipe& r) { layer(r).envelope.release = 0.09f; }},
        {"frequency", [&](Synth::Recipe& r) { layer(r).frequency = 441.0f; }},
        {"end_frequency", [&](Synth::Recipe& r) { layer(r).end_frequency = 100.0f; }},
        {"glide_time", [&](Synth::Recipe& r) { layer(r).glide_time = 0.01f; }},
        {"glide", [&](Synth::Recipe& r) { layer(r).glide = Synth::Glide::linear; }},
        {"vibrato_rate", [&](Synth::Recipe& r) { layer(r).vibrato_rate = 5.0f; }},
        {"vibrato_depth", [&](Synth::Recipe& r) { layer(r).vibrato_depth = 0.3f; }},
        {"lowpass", [&](Synth::Recipe& r) { layer(r).lowpass = 2999.0f; }},
        {"highpass", [&](Synth::Recipe& r) { layer(r).highpass = 120.0f; }},
        {"seed", [&](Synth::Recipe& r) { layer(r).seed = 10; }},
        {"a layer more", [](Synth::Recipe& r) { r.layers.push_back(r.layers[0]); }},
        {"the layers' order", [](Synth::Recipe& r) { std::swap(r.layers[0], r.layers[1]); }},
        {"volume", [](Synth::Recipe& r) { r.volume = 0.81f; }},
        {"length", [](Synth::Recipe& r) { r.length = 1.0f; }},
        {"wrap_tail", [](Synth::Recipe& r) { r.wrap_tail = true; }},
    };
    const std::uint64_t base = key_of(two_layers());
    // Two recipes built separately must agree, so the key has to come from their contents and not
    // from addresses.
    EXPECT_EQ(key_of(two_layers()), base) << "the same recipe, the same key";
    EXPECT_NE(key_of(two_layers(), "other"), base) << "the clip's name";
    for (const Case& c : cases) {
        // Starts afresh for each case, so a changed key is due to this one change.
        Synth::Recipe changed = two_layers();
        c.change(changed);
        EXPECT_NE(key_of(changed), base) << c.field;
    }
}

TEST(Sound_batch, ClipsMadeWhileItCollectsLoadAtFinishWithTheSamplesOfARenderOfTheirOwn) {
    test::Temp_folder folder;
    std::vector<Synth::Recipe> recipes{two_layers(), two_layers()};
    recipes[1].layers[0].wave = Synth::Wave::square;
    recipes[1].length = 0.5f;
    recipes[1].wrap_tail = true;
    // The order matters: the first pass renders and fills the cache in the shared folder, the
    // second has to find it there.
    for (const bool warm : {false, true}) {
        SCOPED_TRACE(warm ? "from the cache" : "rendered");
        platform::Audio_system audio(false);
        // Construction makes this batch the collecting one until start(). Clips made in between
        // stay unloaded.
        platform::Sound_batch batch{platform::Asset_cache(folder.path())};
        EXPECT_EQ(platform::Sound_batch::collecting(), &batch);
        audio.add_clip(Synth::make_clip("a", recipes[0]));
        audio.add_clip(Synth::make_clip("b", recipes[1]));
        EXPECT_FALSE(audio.find_clip("a")->loaded()) << "left for the batch";
        batch.start();
        EXPECT_EQ(platform::Sound_batch::collecting(), nullptr);
        EXPECT_EQ(batch.from_cache(), warm);
        Synth::make_clip("c", recipes[0]);  // no longer collected
        // Loads the clips held by `audio`, so it has to get the system they were added to.
        batch.finish(audio);
        for (int i = 0; i < 2; ++i) {
            const platform::Audio_clip* clip = audio.find_clip(i == 0 ? "a" : "b");
            ASSERT_TRUE(clip->loaded());
            std::vector<float> fresh;
            // Renders again without a batch. The comparison below is exact, with no tolerance, so
            // in the second pass the cache must give back each float unchanged.
            Synth::render(recipes[static_cast<std::size_t>(i)], fresh);
            EXPECT_EQ(clip->samples(), fresh) << clip->name;
        }
    }
}

}  // namespace
