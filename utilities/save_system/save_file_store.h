#pragma once
// Save slot files on disk, in the per-user data folder. Each file has a
// backup beside it ("<file>.bak"): before a save replaces a good file, that
// file is copied to the backup, and both writes are atomic (temporary file,
// flush, rename), so a crash or a kill at any moment leaves the last good
// save in place. A file that is cut short or has lines that do not read is
// taken from its backup, with a warning.
//
// Reading also says what a file is: missing, empty (an erased slot), a save
// this build can use (its own version, or an older one it migrates), or one
// it refuses (a newer version, or unreadable without a usable backup). A
// refused file is never shown as an empty slot and never overwritten, except
// by an explicit erase.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/io/config_text.h"

class SaveFileStore {
public:
    enum class State { MISSING, EMPTY, VALID, REFUSED };
    /// Error codes of the log lines ("Failed to save config file: %d").
    enum class Error { NONE = 0, CANT_WRITE = 1, CANT_READ = 2, CORRUPT = 3, NEWER_VERSION = 4 };

    struct Read {
        State state = State::MISSING;
        Error error = Error::NONE;
        engine::ConfigText config;
        /// The file itself was damaged and `config` comes from its backup.
        bool from_backup = false;
        /// The save version of `config` (1 when absent); 0 when not VALID.
        std::int64_t save_version = 0;
        /// Why a file is REFUSED, or what was wrong with a file read from its backup.
        std::string problem;
    };

    /// `save_version`: the version this build writes; files of an older one
    /// (down to 1) read as VALID, newer ones are refused.
    explicit SaveFileStore(std::int64_t save_version) : save_version_(save_version) {}

    /// The backup's path for a file's path.
    static std::string backup_path(std::string_view path) { return std::string(path) + ".bak"; }

    /// Reads and sorts out a file (relative to the data folder).
    Read read(std::string_view path) const;
    /// Writes `config` as the file, first keeping the present file as the
    /// backup when it is a good save. NONE on success.
    Error write(std::string_view path, const engine::ConfigText& config) const;
    /// A regular file is at the path (whatever it holds).
    bool exists(std::string_view path) const;

private:
    std::int64_t save_version_;
};
