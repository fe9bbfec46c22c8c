/*
 * Reads and writes save files so that a damaged file falls back to its backup and a good one
 * becomes the backup before it is replaced. Reading and writing share one classification, which
 * gives both a state for the content and a separate mark for damage. The only state held between
 * calls is the newest version accepted, so every call looks at the disk afresh.
 */
#include "utilities/save_system/save_file_store.h"

#include "engine/core/log.h"
#include "engine/io/user_files.h"
#include "utilities/save_system/save_file_content.h"

namespace {

struct Sorted {
    SaveFileStore::Read read;
    bool damaged = false;  ///< cut short or with lines that do not read
    std::string damage;    ///< what is wrong with a damaged file
};

// Damage and state are judged separately: a file that lacks its end line but parses can still come
// out VALID with `damaged` set, which lets the reader prefer a backup and yet fall back on what is
// left. Lines that do not read make it REFUSED at once.
Sorted classify(std::string_view text, std::string_view source_name, std::int64_t newest_version) {
    SaveFileContent content = SaveFileContent::parse(text, source_name);
    Sorted out;
    out.damaged = !content.complete || content.parse_errors > 0;
    if (content.parse_errors > 0) out.damage = std::to_string(content.parse_errors) + " line(s) do not read";
    else if (!content.complete) out.damage = "it is cut short";
    SaveFileStore::Read& r = out.read;
    r.config = std::move(content.config);
    if (content.parse_errors > 0) {
        r.state = SaveFileStore::State::REFUSED;
        r.error = SaveFileStore::Error::CORRUPT;
        r.problem = std::to_string(content.parse_errors) + " line(s) do not read";
        return out;
    }
    // An erased file holds just the end line, so it is EMPTY and undamaged. A file of zero bytes
    // is EMPTY too, but damaged, and so the reader tries its backup.
    if (r.config.empty()) {
        r.state = SaveFileStore::State::EMPTY;
        return out;
    }
    std::optional<std::int64_t> version = SaveFileContent::save_version(r.config);
    if (!version || *version < 1) {
        r.state = SaveFileStore::State::REFUSED;
        r.error = SaveFileStore::Error::CORRUPT;
        r.problem = "its save_version is not a version number";
    } else if (*version > newest_version) {
        r.state = SaveFileStore::State::REFUSED;
        r.error = SaveFileStore::Error::NEWER_VERSION;
        r.problem = "it was made by a newer version of the game (save version " + std::to_string(*version) +
                    ", this one reads up to " + std::to_string(newest_version) + ")";
    } else {
        r.state = SaveFileStore::State::VALID;
        r.save_version = *version;
    }
    return out;
}

bool is_good_save(const Sorted& s) { return !s.damaged && s.read.state == SaveFileStore::State::VALID; }

} // namespace

bool SaveFileStore::exists(std::string_view path) const { return engine::user_files::exists(path); }

SaveFileStore::Read SaveFileStore::read(std::string_view path) const {
    // A missing file is reported as MISSING without a look at the backup.
    if (!exists(path)) return {};
    std::optional<std::string> text = engine::user_files::read_file(path);
    Sorted main;
    if (text) {
        main = classify(*text, path, save_version_);
    } else {
        main.damaged = true;
        main.damage = "it cannot be read";
        main.read.state = State::REFUSED;
        main.read.error = Error::CANT_READ;
        main.read.problem = "it cannot be read";
    }
    // An undamaged file is final, whatever its state: an erased slot is not brought back from its
    // backup, and a save from a newer version is not replaced by an older one.
    if (!main.damaged) {
        if (main.read.state == State::REFUSED)
            engine::log_warning("Save file " + std::string(path) + " is not used: " + main.read.problem);
        return std::move(main.read);
    }

    // The file is damaged: cut short, or with lines that do not read.
    const std::string& damage = main.damage;
    std::string bak = backup_path(path);
    if (std::optional<std::string> bak_text = engine::user_files::read_file(bak)) {
        Sorted backup = classify(*bak_text, bak, save_version_);
        // The backup must be whole and VALID itself; a cut short or empty one is passed over.
        if (is_good_save(backup)) {
            engine::log_warning("Save file " + std::string(path) + " is damaged (" + damage +
                                "); reading its backup " + bak + " instead");
            backup.read.from_backup = true;
            backup.read.problem = damage;
            return std::move(backup.read);
        }
    }
    if (main.read.state == State::REFUSED) {
        engine::log_warning("Save file " + std::string(path) + " is damaged (" + damage +
                            ") and has no usable backup; it is left as it is");
        if (main.read.error == Error::NONE) main.read.error = Error::CORRUPT;
        // Joins two different reasons but does not repeat one: a cut short file with a bad version
        // gives "its save_version is not a version number; it is cut short".
        main.read.problem = main.read.problem.empty() || main.read.problem == damage
                                ? damage
                                : main.read.problem + "; " + damage;
        return std::move(main.read);
    }
    if (main.read.state == State::VALID)
        engine::log_warning("Save file " + std::string(path) +
                            " is cut short and has no usable backup; using what it holds");
    return std::move(main.read);
}

SaveFileStore::Error SaveFileStore::write(std::string_view path, const engine::ConfigText& config) const {
    // Keep the present file as the backup, but only a good one: a damaged
    // file must never push the last good save out of the backup.
    if (std::optional<std::string> present = engine::user_files::read_file(path)) {
        // The raw text is copied, not a rewritten form. An erased file is not VALID, so the first
        // save after an erase leaves the older backup in place. A failed backup is only logged and
        // does not stop the save.
        if (is_good_save(classify(*present, path, save_version_)) &&
            !engine::user_files::write_file(backup_path(path), *present))
            engine::log_warning("Save file " + std::string(path) + ": the backup could not be written; saving anyway");
    }
    if (!engine::user_files::write_file(path, SaveFileContent::to_file_text(config))) return Error::CANT_WRITE;
    return Error::NONE;
}
