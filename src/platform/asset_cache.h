#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/content_hash.h"

namespace platform {

/// Data the game makes at start-up (rendered sounds, rasterised sprites), kept in files so
/// the next start reads it instead of making it again. An entry is named by a kind and a key
/// the caller derives from everything the data is made from (the recipe or picture text and
/// the maker's format version), so changed content finds no entry and is made afresh.
///
/// Entries are written whole to a temporary file and renamed into place, so a reader sees an
/// old entry or a new one, never half of one. A file that is short, long, of another key or
/// version, or whose checksum fails reads as missing: the caller makes the data and writes
/// the entry again. Nothing here fails a run: a folder that cannot be made or written just
/// keeps nothing.
class Asset_cache final {
public:
    /// Bumped when the file layout changes; part of every entry's header.
    static constexpr std::uint32_t format_version = 1;

    /// No folder: reads miss and writes keep nothing.
    Asset_cache() = default;
    explicit Asset_cache(std::string folder) : folder_(std::move(folder)) {}

    /// The folder of the run's cache: $SPOOKBALL_CACHE_DIR when set (set but empty: no
    /// cache), else $XDG_CACHE_HOME/spookball, else ~/.cache/spookball; none in a browser,
    /// whose files would not outlive the page.
    static std::string default_folder();

    bool enabled() const { return !folder_.empty(); }
    const std::string& folder() const { return folder_; }
    /// The file an entry lives in.
    std::string path(std::string_view kind, std::uint64_t key) const;

    /// The payload of the entry, or false when there is none that is whole and of that key.
    bool read(std::string_view kind, std::uint64_t key, std::vector<std::byte>& payload) const;
    /// Stores the payload as the entry (replacing one of the same key) and removes older
    /// entries of that kind beyond the newest keep_per_kind. False when nothing was stored.
    bool write(std::string_view kind, std::uint64_t key, const void* payload, std::size_t size,
               int keep_per_kind = 4) const;

private:
    void prune(std::string_view kind, const std::string& kept, int keep) const;

    std::string folder_;
};

/// Appends values to a payload and reads them back in order; reading past the end fails
/// (and keeps failing), so a short or damaged payload is caught by ok().
class Payload_writer final {
public:
    explicit Payload_writer(std::vector<std::byte>& out) : out_(out) {}
    template <class T>
    void put(const T& value) {
        put_bytes(&value, sizeof value);
    }
    void put_bytes(const void* data, std::size_t size);

private:
    std::vector<std::byte>& out_;
};

class Payload_reader final {
public:
    explicit Payload_reader(const std::vector<std::byte>& in) : in_(in) {}
    template <class T>
    bool get(T& value) {
        return get_bytes(&value, sizeof value);
    }
    bool get_bytes(void* data, std::size_t size);
    /// Passes over size bytes (read in place by the caller).
    bool skip(std::size_t size);
    /// True while every read so far was within the payload.
    bool ok() const { return ok_; }
    bool at_end() const { return ok_ && at_ == in_.size(); }
    std::size_t left() const { return ok_ ? in_.size() - at_ : 0; }

private:
    const std::vector<std::byte>& in_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace platform
