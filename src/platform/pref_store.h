#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/record_file.h"

namespace platform {

/// The player's records: 32-bit integers by key, kept in memory and written to
/// records.txt in the data folder by an explicit save() (atomic, with a backup; see
/// Record_file). Loaded when made. A damaged file never stops the game: what can be
/// recovered is loaded and the damage reported once on stderr.
class Pref_store final {
public:
    /// Loads file_name in folder. An empty folder keeps the records in memory only.
    explicit Pref_store(std::string folder, std::string file_name = "records.txt");

    /// True when a record with this key exists.
    bool has_key(std::string_view key) const;
    /// The record's value, or default_value when there is none.
    std::int32_t get_int(std::string_view key, std::int32_t default_value = 0) const;
    /// Sets a record in memory (save() writes it). A key that is_valid_key() rejects stores
    /// nothing, returns false and is reported once.
    bool set_int(std::string_view key, std::int32_t value);
    /// Removes a record in memory; false when there was none.
    bool delete_key(std::string_view key);
    /// Removes every record in memory.
    void delete_all();

    /// Writes the records if they differ from the file; an unchanged save writes nothing.
    /// False when the disk refused (reported; the last good save stays on disk and the
    /// records stay in memory for the next try), and for the whole run after a load that
    /// met a records file it could not read (reported by that load; that file is kept).
    bool save();
    /// Reads the file again (else its backup), dropping unsaved changes.
    void load();

    /// Keys are 1 to 64 characters of A-Z a-z 0-9 _ . -
    static bool is_valid_key(std::string_view key) { return Record_file::is_valid_key(key); }
    /// True when the last load found no whole records file (nor backup) and kept the valid
    /// part of a damaged one: any value in it may be a changed one.
    bool recovered() const { return file_.recovered(); }
    /// Every record, sorted by key.
    const Record_file::Records& records() const { return records_; }
    /// The records file; empty when kept in memory only.
    const std::string& path() const { return file_.path(); }
    /// Files written since construction (saves, and the repair of a damaged file at load);
    /// an unchanged save adds none.
    int files_written() const { return file_.files_written(); }

private:
    Record_file file_;
    Record_file::Records records_;
    bool bad_key_reported_ = false;
};

}  // namespace platform
