/*
 * Keeps integer records in a map that Record_file fills and writes. Setting and deleting change
 * only that map, so load() discards them unless save() ran first. New keys enter through
 * set_int(), which checks them, or through load(), which replaces the whole map.
 */
#include "platform/pref_store.h"

#include <cstdio>
#include <limits>

namespace platform {

namespace {

// A rejected key may hold anything; print it on one line.
std::string printable(std::string_view key) {
    std::string text;
    for (unsigned char c : key.substr(0, 80)) {
        // The backslash is escaped too, so output is unambiguous: a newline prints as \x0a, a real
        // backslash as \x5c.
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            text += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            text += escaped;
        }
    }
    if (key.size() > 80) text += "...";
    return text;
}

}  // namespace

Pref_store::Pref_store(std::string folder, std::string file_name)
    : file_(std::move(folder), std::move(file_name), "spookball-records",
            std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()) {
    load();
}

bool Pref_store::has_key(std::string_view key) const {
    return records_.find(key) != records_.end();
}

std::int32_t Pref_store::get_int(std::string_view key, std::int32_t default_value) const {
    const auto found = records_.find(key);
    // The narrowing loses nothing: set_int() takes 32-bit values, and file_ was given the 32-bit
    // limits, outside which a loaded line counts as bad.
    return found == records_.end() ? default_value : static_cast<std::int32_t>(found->second);
}

bool Pref_store::set_int(std::string_view key, std::int32_t value) {
    if (!is_valid_key(key)) {
        if (!bad_key_reported_) {
            bad_key_reported_ = true;
            std::fprintf(stderr,
                         "spookball: record key \"%s\" ignored (keys are 1 to 64 of A-Z a-z 0-9 "
                         "_ . -)\n",
                         printable(key).c_str());
        }
        return false;
    }
    // Looking up by view first means a std::string is built only for a new key.
    const auto found = records_.find(key);
    if (found == records_.end()) {
        records_.emplace(std::string(key), value);
    } else {
        found->second = value;
    }
    return true;
}

bool Pref_store::delete_key(std::string_view key) {
    const auto found = records_.find(key);
    if (found == records_.end()) return false;
    records_.erase(found);
    return true;
}

void Pref_store::delete_all() {
    records_.clear();
}

bool Pref_store::save() {
    return file_.save(records_);
}

void Pref_store::load() {
    records_ = file_.load();
}

}  // namespace platform
