#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// One file of integer records by key, saved so that no crash, kill or full disk can lose
/// the last good save. Shared by Pref_store and Local_leaderboard.
///
/// The file stays readable by hand:
///
///     #spookball-records 1       <- kind and format version
///     best_score 120             <- one "key value" line per record, keys sorted
///     #end 1 3a5f09c2            <- record count and FNV-1a checksum of all lines above
///
/// A save writes FILE.tmp (every write checked, then fsync), renames it over FILE and
/// fsyncs the folder; the file it replaces is first written the same way to FILE.bak.
/// A file that fails the checks (or is larger than 4 MiB) is moved aside to FILE.damaged-N
/// (never overwritten; the three newest copies are kept) and the backup is used instead,
/// else the larger valid part of the two (the lines before the first bad one, at most its
/// first 2 MiB); what was recovered is written back as FILE at once. No save writes more
/// than 4 MiB, so every file written loads again. A file that is there but cannot be read
/// (no permission, an I/O error, too many open files, not a regular file) is never replaced
/// or removed: the disk is left as it is and every save of that run refuses. Problems go to
/// stderr, one line per load that meets them; a failing save is reported once until a save
/// works again. Temporaries have fixed names, so a crash leaves at most two, removed by the
/// next load or save.
class Record_file final {
public:
    using Records = std::map<std::string, std::int64_t, std::less<>>;

    /// kind names the file's contents in its first line; values outside [min_value,
    /// max_value] make a line invalid. An empty folder keeps nothing on disk.
    Record_file(std::string folder, std::string file_name, std::string kind, std::int64_t min_value,
                std::int64_t max_value);

    /// Reads the records: the file, else its backup, else what is valid of either. Never
    /// fails; clears temporary files left by a crash and reports damage on stderr.
    Records load();
    /// Makes the file hold exactly these records. Writes nothing when it already does.
    /// False (reported on stderr, the old file intact) when the disk refused, or when the
    /// last load met a file it could not read (reported by that load).
    bool save(const Records& records);

    /// Keys are 1 to 64 characters of A-Z a-z 0-9 _ . - (so no key can break a line).
    static bool is_valid_key(std::string_view key);
    /// The records as the file would hold them.
    std::string serialise(const Records& records) const;
    /// The same into text, replacing what it held (its storage is reused).
    void serialise_into(const Records& records, std::string& text) const;

    /// False when there is no folder: records then live in memory only.
    bool on_disk() const { return !folder_.empty(); }
    /// True when the last load met a file it could not read: saves then write nothing.
    bool saves_blocked() const { return saves_blocked_; }
    /// True when the last load found no whole file and kept the valid part of a damaged one.
    bool recovered() const { return recovered_; }
    const std::string& path() const { return path_; }
    const std::string& backup_path() const { return backup_path_; }
    /// Files written (records, backup, repairs) since construction; an unchanged save adds
    /// none.
    int files_written() const { return files_written_; }
    static constexpr std::size_t max_key_length = 64;
    static constexpr int format_version = 1;

private:
    struct Parsed;
    Parsed read(const std::string& path) const;
    Parsed parse(std::string_view text, bool too_big) const;
    /// Writes bytes to temporary, then renames it over target.
    bool write_atomically(const std::string& target, const std::string& temporary,
                          const std::string& bytes, std::string& error);
    bool move_aside(const std::string& path, std::string& moved_to);
    /// The numbers N of the path.damaged-N copies in the folder, lowest first.
    std::vector<long> damaged_copies(const std::string& path) const;
    void remove_stale_temporaries();
    void report_write_failure(const std::string& line);
    static void report(const std::string& line);

    std::string folder_;
    std::string path_;
    std::string backup_path_;
    // Made once: a save in play (the records at the end of a match) allocates nothing once
    // the first save has sized pending_.
    std::string temporary_path_;
    std::string backup_temporary_path_;
    std::string pending_;
    std::string kind_;
    std::int64_t min_value_;
    std::int64_t max_value_;
    // The bytes of the valid file on disk; meaningful only when have_file_.
    std::string on_disk_;
    bool have_file_ = false;
    // A damaged file that could not be moved aside yet; retried before the next save.
    bool damaged_in_place_ = false;
    // A file could not be read at the last load; nothing may replace it.
    bool saves_blocked_ = false;
    bool recovered_ = false;
    bool write_failure_reported_ = false;
    int files_written_ = 0;
};

}  // namespace platform
