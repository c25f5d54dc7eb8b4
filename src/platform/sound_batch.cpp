/*
 * Gathers the recipes of synthesised clips on one thread, then fills in their samples from a cache
 * entry or by rendering. A thread-local pointer names the batch that collects, and start() hands
 * it back before reading the cache or launching workers. The workers share the clip list and claim
 * jobs through an atomic counter, so the list must stay as it is until join() returns. finish()
 * runs start() if need be, joins, and then passes the samples to the audio library.
 */
#include "platform/sound_batch.h"

#include <algorithm>
#include <numeric>

#include "platform/audio_system.h"

namespace platform {

namespace {

// One pointer per thread, so a batch doesn't see clips made on other threads. A batch saves the
// previous value in outer_, which lets batches nest.
thread_local Sound_batch* collecting_batch = nullptr;

// Adding a field to a layer or a recipe must add it to the key below: these stop the build
// until it is.
static_assert(sizeof(Synth::Layer) == 72, "hash every field of Synth::Layer in add_recipe");
// The bare sum of the fields, before the tail padding that the check below rounds up to. With a
// 24-byte vector and 8-byte alignment it is 24 + 8 + 1 = 33, which rounds to 40.
constexpr std::size_t recipe_fields =
    sizeof(std::vector<Synth::Layer>) + 2 * sizeof(float) + sizeof(bool);
static_assert(sizeof(Synth::Recipe) == (recipe_fields + alignof(Synth::Recipe) - 1) /
                                           alignof(Synth::Recipe) * alignof(Synth::Recipe),
              "hash every field of Synth::Recipe in add_recipe");

void add_recipe(Content_hash& hash, const Synth::Recipe& recipe) {
    hash.add_number(recipe.layers.size());
    for (const Synth::Layer& l : recipe.layers) {
        hash.add_number(static_cast<int>(l.wave)).add_number(l.duty).add_number(l.gain);
        hash.add_number(l.start).add_number(l.duration);
        hash.add_number(l.envelope.attack).add_number(l.envelope.decay);
        hash.add_number(l.envelope.sustain).add_number(l.envelope.release);
        hash.add_number(l.frequency).add_number(l.end_frequency).add_number(l.glide_time);
        hash.add_number(static_cast<int>(l.glide));
        hash.add_number(l.vibrato_rate).add_number(l.vibrato_depth).add_number(l.lowpass);
        hash.add_number(l.highpass);
        hash.add_number(l.seed);
    }
    hash.add_number(recipe.volume).add_number(recipe.length).add_number(recipe.wrap_tail);
}

/// A digest of what the synthesiser makes of a short recipe using every wave, glide,
/// vibrato, filter, envelope and the looping tail: a change to how sounds are rendered
/// changes it, and so every key, even where no recipe changed.
std::uint64_t synth_digest() {
    static const std::uint64_t digest = [] {
        Synth::Recipe recipe;
        const Synth::Wave waves[] = {Synth::Wave::sine, Synth::Wave::square, Synth::Wave::triangle,
                                     Synth::Wave::saw, Synth::Wave::noise};
        // Starts are 0.008 apart and each layer lasts 0.01, so neighbours overlap and their mixing
        // counts in the digest too. The frequencies follow the starts: 300, 308, 316, 324 and 332.
        float start = 0.0f;
        for (const Synth::Wave wave : waves) {
            Synth::Layer layer;
            layer.wave = wave;
            layer.duty = 0.3f;
            layer.start = start;
            layer.duration = 0.01f;
            layer.envelope = {0.002f, 0.003f, 0.5f, 0.004f};
            layer.frequency = 300.0f + start * 1000.0f;
            layer.end_frequency = 900.0f;
            layer.glide =
                wave == Synth::Wave::saw ? Synth::Glide::linear : Synth::Glide::exponential;
            layer.vibrato_rate = 30.0f;
            layer.vibrato_depth = 0.5f;
            layer.lowpass = wave == Synth::Wave::sine ? 0.0f : 2000.0f;
            layer.highpass = wave == Synth::Wave::triangle ? 200.0f : 0.0f;
            layer.seed = 7;
            recipe.layers.push_back(layer);
            start += 0.008f;
        }
        std::vector<float> samples;
        Content_hash hash;
        Synth::render(recipe, samples);
        hash.add(samples.data(), samples.size() * sizeof(float));
        // The last layer starts at 0.032, past this length of 0.03, so the second render has sound
        // beyond the end for wrap_tail to act on.
        recipe.length = 0.03f;
        recipe.wrap_tail = true;
        recipe.volume = 3.0f;  // clamped
        Synth::render(recipe, samples);
        hash.add(samples.data(), samples.size() * sizeof(float));
        hash.add_number(Audio_clip::frequency);
        return hash.value();
    }();
    return digest;
}

}  // namespace

Sound_batch::Sound_batch(Asset_cache cache) : cache_(std::move(cache)) {
    outer_ = collecting_batch;
    collecting_batch = this;
}

Sound_batch::~Sound_batch() {
    // A batch destroyed before start() is still registered here; leaving the pointer would let
    // make_clip note recipes in a dead object.
    if (collecting_batch == this) collecting_batch = outer_;
    join();
}

Sound_batch* Sound_batch::collecting() {
    return collecting_batch;
}

void Sound_batch::note(const std::string& name, const Synth::Recipe& recipe) {
    // A clip made again under the same name replaces the earlier one, as in the library.
    for (Clip& clip : clips_) {
        if (clip.name == name) {
            clip.recipe = recipe;
            return;
        }
    }
    clips_.push_back({name, recipe, {}});
}

// Reading and writing the cache both derive the key from clips_, so the names, the recipes and
// their order must be the same at both times.
std::uint64_t Sound_batch::key() const {
    Content_hash hash;
    hash.add("synthesised clips").add_number(synth_digest()).add_number(clips_.size());
    for (const Clip& clip : clips_) {
        hash.add(clip.name);
        add_recipe(hash, clip.recipe);
    }
    return hash.value();
}

void Sound_batch::start() {
    if (started_) return;
    started_ = true;
    // Collecting ends even when the cache has the samples. From here on no clip may be added, as
    // jobs_ and the workers refer to clips_ by index.
    if (collecting_batch == this) collecting_batch = outer_;
    if (read_cache()) {
        from_cache_ = true;
        return;
    }
    // The longest clips first, so the music is not left for last on one worker.
    jobs_.resize(clips_.size());
    std::iota(jobs_.begin(), jobs_.end(), std::size_t{0});
    // Cost is estimated as samples times layers: 1000 samples with 3 layers (3000) go before 2000
    // samples with 1 layer (2000). Equal costs keep the order they were noted in.
    std::stable_sort(jobs_.begin(), jobs_.end(), [this](std::size_t a, std::size_t b) {
        return Synth::sample_count(clips_[a].recipe) * clips_[a].recipe.layers.size() >
               Synth::sample_count(clips_[b].recipe) * clips_[b].recipe.layers.size();
    });
    auto work = [this] {
        for (std::size_t job; (job = next_job_.fetch_add(1)) < jobs_.size();) {
            Clip& clip = clips_[jobs_[job]];
            Synth::render(clip.recipe, clip.samples);
        }
    };
#ifdef __EMSCRIPTEN__
    work();  // a page without threads renders here
#else
    // hardware_concurrency() may return 0 when it can't tell. With 16 cores and 5 clips the count
    // below is min(16, 8, 5) = 5 threads.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t count = std::min<std::size_t>({cores, 8, jobs_.size()});
    for (std::size_t i = 0; i < count; ++i)
        workers_.emplace_back(work);
#endif
}

void Sound_batch::join() {
    for (std::thread& worker : workers_)
        worker.join();
    workers_.clear();
}

void Sound_batch::finish(Audio_system& audio) {
    start();
    join();
    // The cache has to be written before the loop below moves the samples out of the clips.
    if (!from_cache_) write_cache();
    for (Clip& clip : clips_) {
        Audio_clip* kept = audio.find_clip(clip.name);
        if (kept && !kept->loaded()) kept->load_samples(std::move(clip.samples));
    }
    clips_.clear();
}

bool Sound_batch::read_cache() {
    std::vector<std::byte> payload;
    if (!cache_.read(cache_kind, key(), payload)) return false;
    Payload_reader in(payload);
    std::uint64_t count = 0;
    if (!in.get(count) || count != clips_.size()) return false;
    for (Clip& clip : clips_) {
        std::uint64_t samples = 0;
        const std::size_t expected = Synth::sample_count(clip.recipe);
        if (!in.get(samples) || samples != expected || in.left() < expected * sizeof(float))
            return false;
        clip.samples.resize(expected);
        in.get_bytes(clip.samples.data(), expected * sizeof(float));
    }
    if (in.at_end()) return true;
    for (Clip& clip : clips_)
        clip.samples.clear();
    return false;
}

void Sound_batch::write_cache() const {
    if (!cache_.enabled()) return;
    std::vector<std::byte> payload;
    // Size to reserve: 8 bytes for the clip count, then 8 plus 4 per sample for each clip. Clips
    // of 100 and 50 samples need 8 + 408 + 208 = 624.
    std::size_t size = sizeof(std::uint64_t);
    for (const Clip& clip : clips_)
        size += sizeof(std::uint64_t) + clip.samples.size() * sizeof(float);
    payload.reserve(size);
    Payload_writer out(payload);
    out.put(static_cast<std::uint64_t>(clips_.size()));
    for (const Clip& clip : clips_) {
        out.put(static_cast<std::uint64_t>(clip.samples.size()));
        out.put_bytes(clip.samples.data(), clip.samples.size() * sizeof(float));
    }
    cache_.write(cache_kind, key(), payload.data(), payload.size(), 2);
}

}  // namespace platform
