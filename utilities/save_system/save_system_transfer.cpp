// How a save moves: the demo carry-over, the build presets inside one save,
// and the web export string with its import into slot 0.
#include "utilities/save_system/save_system.h"

#include <algorithm>
#include <climits>

#include "engine/core/log.h"
#include "levels/campaign_progress.h"
#include "utilities/save_system/save_file_content.h"
#include "utilities/save_system/web_save_codec.h"
#include "utilities/settings.h"
#include "utilities/upgrades.h"

// --- Demo carry-over ----------------------------------------------------------------

void SaveSystem::check_for_and_copy_demo_save_file_in_full_game() {
    // Demo and playtest builds leave before any file is touched. The checked flag also stops a
    // second pass once a valid demo save has been found.
    if (has_checked_demo_save_file_in_full_game_ || setup_.flags.demo_build || setup_.flags.playtest_build) return;
    const std::string demo_path = get_demo_save_file_path(0);
    SaveFileStore::Read demo = store_.read(demo_path);
    if (demo.state != SaveFileStore::State::VALID) {
        engine::log_info("Demo save file path: " + demo_path);
        engine::log_info(std::string("Has save file: ") + (store_.exists(demo_path) ? "true" : "false"));
        engine::log_info("No demo save file found in full game");
        return;
    }
    // Set only after a valid demo save was read, so a run without one leaves the flag false and a
    // later call looks again. It is set before the copy is tried, so an occupied slot or a failed
    // write also ends the attempts for this run.
    has_checked_demo_save_file_in_full_game_ = true;
    // Never over a save of the full edition: only an empty or missing slot 0 takes the copy.
    const std::string full_path = get_full_save_file_path(0);
    SaveFileStore::State full_state = store_.read(full_path).state;
    if (full_state != SaveFileStore::State::MISSING && full_state != SaveFileStore::State::EMPTY) {
        engine::log_info("SaveSystem: slot 0 of the full game is in use; the demo save is not copied");
        return;
    }
    // The copy is the demo's save unchanged, content hash included.
    SaveFileStore::Error error = store_.write(full_path, demo.config);
    if (error != SaveFileStore::Error::NONE) {
        engine::log_error("Failed to save demo save file to full game save file: " +
                          std::to_string(static_cast<int>(error)));
        return;
    }
    // If slot 0 is already the current slot, its file now holds a save, so choosing it must no
    // longer count as a new game. With another slot current, that slot's flag stays as it is.
    if (save_file_path_ == full_path) new_save_file_ = false;
    has_demo_save_file_in_full_game_ = true;
    // Kept from the demo's own config, since its upgrades may have been written under an older
    // version than UPGRADES_VERSION.
    demo_save_file_upgrades_version_ = SaveFileContent::upgrades_version(demo.config);
}

// --- Build presets ------------------------------------------------------------------

std::string SaveSystem::get_upgrade_section_key(int index) {
    return index == 0 ? "upgrades" : "upgrades_" + std::to_string(index + 1);
}

// Names are passed on exactly as stored, without migration; load_upgrade_preset hands over the
// save's upgrades version beside them. The result is true for a section that exists even when
// every entry was skipped, so an empty build and a missing section stay distinct.
bool SaveSystem::read_preset_section(int index, UpgradeBuild& build) const {
    if (!loaded_config_) return false;
    const std::string key = get_upgrade_section_key(index);
    if (!loaded_config_->has_section(key)) return false;
    for (const std::string& name : loaded_config_->keys(key)) {
        if (loaded_config_->get_kind(key, name) != engine::ConfigText::Kind::INT) {
            engine::log_warning("SaveSystem: level of " + name + " in [" + key + "] is not a whole number; skipped");
            continue;
        }
        // Clamped while still 64 bits wide, because the cast to int could otherwise change the
        // value: -3 becomes 0, and 3000000000 becomes INT_MAX.
        build.set(name, static_cast<int>(std::clamp<std::int64_t>(loaded_config_->get_int(key, name), 0, INT_MAX)));
    }
    return true;
}

// Stored names are migrated before the comparison but upgrade_name is not, so the caller must pass
// the current name. The first match wins; no loaded save or no match gives level 0.
int SaveSystem::loaded_preset_level(int index, std::string_view upgrade_name) const {
    if (!loaded_config_) return 0;
    const std::string key = get_upgrade_section_key(index);
    for (const std::string& name : loaded_config_->keys(key))
        if (Upgrades::get_migrated_upgrade_string(name) == upgrade_name)
            return static_cast<int>(std::clamp<std::int64_t>(loaded_config_->get_int(key, name), 0, INT_MAX));
    return 0;
}

void SaveSystem::load_upgrade_preset(int index, bool reset_before_loading) {
    if (index < 0 || index >= Upgrades::NUM_UPGRADE_PRESETS) {
        engine::log_warning("SaveSystem: no build preset " + std::to_string(index));
        return;
    }
    if (reset_before_loading) upgrades_.reset();
    // With no loaded save there is nothing to migrate, so the current UPGRADES_VERSION stands in.
    const std::int64_t version = loaded_config_ ? SaveFileContent::upgrades_version(*loaded_config_) : UPGRADES_VERSION;
    UpgradeBuild section;
    bool has_section = read_preset_section(index, section);
    // A null pointer tells the upgrades that the preset has no section, which differs from a
    // section without levels.
    upgrades_.load_preset_section(has_section ? &section : nullptr, static_cast<int>(version));
}

void SaveSystem::copy_upgrade_preset(int from, int to) {
    if (!loaded_config_) return;
    if (from < 0 || to < 0 || from >= Upgrades::NUM_UPGRADE_PRESETS || to >= Upgrades::NUM_UPGRADE_PRESETS) {
        engine::log_warning("SaveSystem: cannot copy build preset " + std::to_string(from) + " to " +
                            std::to_string(to));
        return;
    }
    // Must come before the erase below: with equal indexes, erasing the target would delete the
    // source as well.
    if (from == to) return;
    const std::string source = get_upgrade_section_key(from);
    const std::string target = get_upgrade_section_key(to);
    // Clearing the target first makes this a replacement rather than a merge: an upgrade found
    // only in the old target does not survive. Only the cached config changes here; no file is
    // written.
    loaded_config_->erase_section(target);
    for (const std::string& name : loaded_config_->keys(source))
        loaded_config_->set_value(target, name, *loaded_config_->get_value(source, name));
}

// --- Web export and import ----------------------------------------------------------

std::string SaveSystem::export_key() const {
    // Calling an unset std::function throws, so the getter is tested first. A getter that returns
    // an empty key also falls back to the default, since an empty key would leave the exported
    // text unscrambled.
    std::string key = setup_.web_save_key ? setup_.web_save_key() : std::string{};
    return key.empty() ? std::string(Settings::DEFAULT_WEB_SAVE_KEY) : key;
}

std::string SaveSystem::encrypt_data(std::string_view text) const { return WebSaveCodec::encrypt(text, export_key()); }

std::string SaveSystem::decrypt_data(std::string_view text) const { return WebSaveCodec::decrypt(text, export_key()); }

std::string SaveSystem::generate_web_export_string() const {
    // Read afresh: the export is what is on disk, not the cache.
    SaveFileStore::Read read = store_.read(save_file_path_);
    if (read.state != SaveFileStore::State::VALID) {
        engine::log_warning("SaveSystem: the current slot holds no save to export");
        return {};
    }
    // The text is produced again from the parsed config, so a save read from its backup exports
    // like any other.
    return encrypt_data(SaveFileContent::to_file_text(read.config));
}

WebSaveImport SaveSystem::decode_web_save(std::string_view text) const {
    WebSaveImport result;
    // Records the reason, logs it and returns a copy of the result, whose ok is still false and
    // whose config is still empty.
    auto refuse = [&](std::string why) {
        result.problem = std::move(why);
        engine::log_warning("SaveSystem: web save not imported: " + result.problem);
        return result;
    };
    std::string decoded = decrypt_data(text);
    // Blank input and text that is not Base64 both arrive here as an empty string. Text scrambled
    // with a different key still decodes to bytes, so it is left to the parse, section and version
    // checks below.
    if (decoded.empty()) return refuse("the text is not an export string of this game");
    SaveFileContent content = SaveFileContent::parse(decoded, "web save");
    if (content.parse_errors > 0)
        return refuse(std::to_string(content.parse_errors) + " line(s) of the decoded save do not read");
    if (!content.config.has_section(METADATA)) return refuse("the decoded text is not a save");
    // Accepted versions run from 1 to SAVE_VERSION: with SAVE_VERSION at 3, a save of version 3
    // passes, while 0 and 4 are refused.
    std::optional<std::int64_t> version = SaveFileContent::save_version(content.config);
    if (!version || *version < 1) return refuse("the save's version is not a version number");
    if (*version > SAVE_VERSION)
        return refuse("the save was made by a newer version of the game (save version " + std::to_string(*version) +
                      ")");
    result.ok = true;
    // Has to be read before the next line moves the config away.
    result.completed_levels = content.config.get_int(CampaignProgress::PROGRESS_SECTION, "completed_levels", 0);
    result.config = std::move(content.config);
    return result;
}

bool SaveSystem::import_web_save(const WebSaveImport& save) {
    if (!save.ok) {
        engine::log_warning("SaveSystem: refused to import a web save that did not decode");
        return false;
    }
    // Done first so that save_file_path_ names slot 0 for the write below. It is skipped when slot
    // 0 is already current; the erase that follows resets the live state in that case.
    if (current_save_slot_index_ != 0) set_save_slot(0);
    if (!clear_save_file(0)) return false;
    SaveFileStore::Error error = store_.write(save_file_path_, save.config);
    if (error != SaveFileStore::Error::NONE) {
        engine::log_error("Failed to save config file: " + std::to_string(static_cast<int>(error)));
        return false;
    }
    // Loading with new_game false keeps the content-hash test for imported saves. It must also
    // precede save_game, which refuses to write a slot whose save has not been loaded and would
    // otherwise have no imported state to write.
    if (!load_game(false)) return false;
    return save_game();
}
