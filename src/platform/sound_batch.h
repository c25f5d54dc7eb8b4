#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/asset_cache.h"
#include "platform/synth.h"

namespace platform {

class Audio_system;

/// Renders many synthesised clips at once, for start-up. While a batch collects (from its
/// making until start(), on the thread that made it), Synth::make_clip leaves its clips
/// unloaded and notes their recipes here. start() then takes every sample from the cache
/// when it holds this very set of recipes, or else renders the clips on worker threads while
/// the caller goes on loading; finish() waits for them, loads each noted clip still in the
/// library and stores what it rendered in the cache. The samples are the ones make_clip
/// would have rendered itself, bit for bit: the cache's key covers every field of every
/// recipe and a digest of the synthesiser's own output, so a changed recipe or a changed
/// synthesiser never finds a stale entry.
class Sound_batch final {
public:
    explicit Sound_batch(Asset_cache cache);
    /// Waits for the workers; clips not yet loaded stay unloaded (they load on demand).
    ~Sound_batch();
    Sound_batch(const Sound_batch&) = delete;
    Sound_batch& operator=(const Sound_batch&) = delete;

    /// The batch collecting on this thread, or nullptr.
    static Sound_batch* collecting();
    /// Called by Synth::make_clip while this batch collects.
    void note(const std::string& name, const Synth::Recipe& recipe);

    /// Stops collecting and starts rendering what no cache entry holds.
    void start();
    /// Waits for the rendering and loads every noted clip that audio's library holds.
    void finish(Audio_system& audio);

    /// The cache entry's key for these clips (names and recipes in order).
    std::uint64_t key() const;
    /// After start(): whether the samples came from the cache.
    bool from_cache() const { return from_cache_; }
    std::size_t size() const { return clips_.size(); }

    /// The kind of the cache's entries of sounds.
    static constexpr const char* cache_kind = "sounds";

private:
    struct Clip {
        std::string name;
        Synth::Recipe recipe;
        std::vector<float> samples;
    };
    bool read_cache();
    void write_cache() const;
    void join();

    Asset_cache cache_;
    std::vector<Clip> clips_;
    std::vector<std::thread> workers_;
    std::atomic<std::size_t> next_job_{0};
    std::vector<std::size_t> jobs_;  // clip indices, the longest first
    bool started_ = false;
    bool from_cache_ = false;
    Sound_batch* outer_ = nullptr;
};

}  // namespace platform
