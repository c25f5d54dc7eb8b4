/*
 * Stores made data as one file per kind and key: a fixed header, then the raw payload. Writing
 * fills a temporary file, renames it to the entry's name and then prunes older entries of the same
 * kind; reading checks header, file size and checksum before it hands the payload over. The
 * payload helpers append and take values as raw bytes, so a reader must ask for the same types in
 * the order they were put.
 */
#include "platform/asset_cache.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

constexpr char magic[8] = {'S', 'P', 'K', 'C', 'A', 'C', 'H', 'E'};

// Written and read as raw memory, so field order and sizes are the file layout; changing them
// calls for a new format_version.
struct Header {
    char magic[8];
    std::uint32_t version;
    std::uint32_t reserved;
    std::uint64_t key;
    std::uint64_t size;
    std::uint64_t checksum;
};

std::uint64_t checksum_of(const void* data, std::size_t size) {
    return Content_hash().add(data, size).value();
}

}  // namespace

// A relative XDG_CACHE_HOME or HOME is passed over, so the cache never lands in whatever folder
// the run was started from.
std::string Asset_cache::default_folder() {
#ifdef __EMSCRIPTEN__
    return {};
#else
    if (const char* chosen = std::getenv("SPOOKBALL_CACHE_DIR")) return chosen;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/spookball";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::string(home) + "/.cache/spookball";
    return {};
#endif
}

std::string Asset_cache::path(std::string_view kind, std::uint64_t key) const {
    // Room for the dash, 16 hex digits, ".bin" and the terminating zero: 22 characters. Key 255
    // gives "-00000000000000ff.bin".
    char name[24];
    std::snprintf(name, sizeof name, "-%016llx.bin", static_cast<unsigned long long>(key));
    return folder_ + "/" + std::string(kind) + name;
}

bool Asset_cache::read(std::string_view kind, std::uint64_t key,
                       std::vector<std::byte>& payload) const {
    // Cleared first, so every failure leaves the caller with an empty payload.
    payload.clear();
    if (!enabled()) return false;
    std::FILE* file = std::fopen(path(kind, key).c_str(), "rb");
    if (!file) return false;
    Header header{};
    bool ok = std::fread(&header, sizeof header, 1, file) == 1 &&
              std::memcmp(header.magic, magic, sizeof magic) == 0 &&
              header.version == format_version && header.key == key;
    // The header's size must be the file's: a short or long file is not read at all.
    long end = -1;
    if (ok && std::fseek(file, 0, SEEK_END) == 0) end = std::ftell(file);
    // Comparing size with the file's length first keeps the sum below from wrapping round on a
    // damaged header. It also bounds the allocation that follows by what the file really holds.
    ok = ok && end >= 0 && header.size <= static_cast<std::uint64_t>(end) &&
         static_cast<std::uint64_t>(end) == sizeof header + header.size &&
         std::fseek(file, static_cast<long>(sizeof header), SEEK_SET) == 0;
    if (ok) {
        payload.resize(static_cast<std::size_t>(header.size));
        // An empty payload is a valid entry, but fread of zero bytes returns 0, so it is not
        // asked.
        ok = payload.empty() || std::fread(payload.data(), payload.size(), 1, file) == 1;
    }
    std::fclose(file);
    if (!ok || checksum_of(payload.data(), payload.size()) != header.checksum) {
        payload.clear();
        return false;
    }
    return true;
}

bool Asset_cache::write(std::string_view kind, std::uint64_t key, const void* payload,
                        std::size_t size, int keep_per_kind) const {
    if (!enabled()) return false;
    std::error_code code;
    // A failure here is not looked at: the fopen below then fails and reports it.
    std::filesystem::create_directories(folder_, code);
    const std::string target = path(kind, key);
    // A name of its own, so runs writing the same entry at once never share a temporary.
    static std::atomic<unsigned> serial{0};
    const std::string temporary =
        target + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(serial.fetch_add(1));
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    Header header{};
    std::memcpy(header.magic, magic, sizeof magic);
    header.version = format_version;
    header.key = key;
    header.size = size;
    header.checksum = checksum_of(payload, size);
    bool ok = std::fwrite(&header, sizeof header, 1, file) == 1 &&
              (size == 0 || std::fwrite(payload, size, 1, file) == 1);
    // Buffered bytes may reach the disk only at fclose, so its result counts too. It stands before
    // ok so that the file is closed even after a failed write.
    ok = std::fclose(file) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        std::remove(temporary.c_str());
        return false;
    }
    // The entry is already in place, so trouble while pruning does not change the result.
    prune(kind, target, keep_per_kind);
    return true;
}

void Asset_cache::prune(std::string_view kind, const std::string& kept, int keep) const {
    namespace fs = std::filesystem;
    // The dash keeps a kind from matching a longer one: "sound-" does not match "sounds-...".
    const std::string prefix = std::string(kind) + "-";
    std::vector<std::pair<fs::file_time_type, fs::path>> entries;
    const auto now = fs::file_time_type::clock::now();
    std::error_code code;
    for (fs::directory_iterator it(folder_, code), end; !code && it != end; it.increment(code)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0 || it->path() == fs::path(kept)) continue;
        std::error_code time_code;
        const fs::file_time_type time = fs::last_write_time(it->path(), time_code);
        // Another run may have removed the file since it was listed; it is simply passed over.
        if (time_code) continue;
        if (name.find(".tmp.") != std::string::npos) {
            // Left by a run that stopped mid-write; one still writing is far younger.
            if (now - time > std::chrono::hours(1)) fs::remove(it->path(), time_code);
        } else if (name.size() > 4 && name.compare(name.size() - 4, 4, ".bin") == 0) {
            entries.emplace_back(time, it->path());
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    // The entry just written is not in the list but counts as one of those kept. With keep 4 the
    // three newest others stay and removal starts at index 3; with keep 0 or 1 all the others go.
    for (std::size_t i = static_cast<std::size_t>(std::max(keep - 1, 0)); i < entries.size(); ++i)
        fs::remove(entries[i].second, code);
}

void Payload_writer::put_bytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::byte*>(data);
    out_.insert(out_.end(), bytes, bytes + size);
}

bool Payload_reader::skip(std::size_t size) {
    // at_ never passes the end, so the subtraction cannot wrap, while at_ + size could. With 10
    // bytes and at_ 8, a size of 4 is more than the 2 left: it fails and at_ stays 8.
    if (!ok_ || size > in_.size() - at_) {
        ok_ = false;
        return false;
    }
    at_ += size;
    return true;
}

bool Payload_reader::get_bytes(void* data, std::size_t size) {
    if (!ok_ || size > in_.size() - at_) {
        ok_ = false;
        return false;
    }
    // On failure data is left untouched; a zero size skips memcpy, as data() of an empty vector
    // may be null.
    if (size) std::memcpy(data, in_.data() + at_, size);
    at_ += size;
    return true;
}

}  // namespace platform
