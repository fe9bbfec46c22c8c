// Slots, saving and loading of SaveSystem.
#include "utilities/save_system/save_system.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/log.h"
#include "levels/config_save_sections.h"
#include "levels/levels.h"
#include "utilities/save_system/save_file_content.h"
#include "utilities/settings.h"
#include "utilities/tokens.h"
#include "utilities/upgrades.h"
#include "utilities/user_preferences.h"

ENGINE_REGISTER_CLASS(SaveSystem)

namespace {

std::string yes_no(bool b) { return b ? "true" : "false"; }

// Clamps in 64 bits before narrowing, so 5000000000 with a high of 999 gives 999 instead of a
// wrapped number. `low` must not exceed `high`, and both must fit an int.
int clamp_to_int(std::int64_t v, std::int64_t low, std::int64_t high) {
    return static_cast<int>(std::clamp(v, low, high));
}

} // namespace

// Sets up the path of slot 0, the two autosave timers and the callbacks given to the upgrades. No
// file is read here; that waits for ready_step. The callbacks hold a handle instead of `this` and
// do nothing, or return false or 0, once the handle gives null.
SaveSystem::SaveSystem(Tokens& tokens, Upgrades& upgrades, Levels& levels, SaveSystemSetup setup)
    : Node("SaveSystem"), tokens_(tokens), upgrades_(upgrades), levels_(levels), setup_(std::move(setup)) {
    save_file_path_ = get_save_file_path(0);
    engine::Handle<SaveSystem> self(this);
    // The timers are children, so they stop while the game is paused and go with this service.
    upgrades_autosave_ = make_child<Timeout::CallbackTimer>(AUTOSAVE_DELAY, [self] {
        if (SaveSystem* s = self.get()) s->on_autosave();
    });
    tokens_autosave_ = make_child<Timeout::CallbackTimer>(AUTOSAVE_DELAY, [self] {
        if (SaveSystem* s = self.get()) s->on_autosave();
    });

    UpgradeSaveHooks hooks;
    hooks.flush_pending_save = [self] {
        if (SaveSystem* s = self.get()) s->flush_pending_saves();
    };
    hooks.load_upgrade_preset = [self](int index, bool reset_before_loading) {
        if (SaveSystem* s = self.get()) s->load_upgrade_preset(index, reset_before_loading);
    };
    hooks.save_game = [self] {
        SaveSystem* s = self.get();
        return s && s->save_game();
    };
    hooks.loaded_preset_level = [self](int index, std::string_view name) {
        SaveSystem* s = self.get();
        return s ? s->loaded_preset_level(index, name) : 0;
    };
    upgrades_.set_save_hooks(std::move(hooks));
}

SaveSystem::~SaveSystem() = default;

void SaveSystem::ready_step() {
    // A second call must not connect the signals again or look at slot 0 anew.
    if (ready_) return;
    ready_ = true;
    save_file_path_ = get_save_file_path(0);
    SaveFileStore::Read slot0 = store_.read(save_file_path_);
    // A missing and an erased slot both count as new, which lets save_game write without a load
    // first. A refused slot does not, so its file stays protected.
    new_save_file_ = slot0.state == SaveFileStore::State::MISSING || slot0.state == SaveFileStore::State::EMPTY;
    if (new_save_file_) {
        engine::log_info("No save file found at: " + save_file_path_);
        check_for_and_copy_demo_save_file_in_full_game();
    } else if (slot0.state == SaveFileStore::State::REFUSED) {
        engine::log_warning("SaveSystem: slot 0 cannot be used (" + slot0.problem + "); it is kept as it is");
    }

    // One debounce per signal: a burst of changes gives one save a quiet second later.
    engine::Handle<SaveSystem> self(this);
    upgrades_.level_changed.connect(
        [self](const Upgrades::Upgrade&) {
            if (SaveSystem* s = self.get())
                if (auto* t = s->upgrades_autosave_.get()) t->start();
        },
        this);
    tokens_.tokens_changed.connect(
        [self] {
            if (SaveSystem* s = self.get())
                if (auto* t = s->tokens_autosave_.get()) t->start();
        },
        this);
}

// --- Paths --------------------------------------------------------------------------

std::string SaveSystem::file_name(bool full_names, int slot) const {
    std::string name(SAVE_FILE_NAME);
    if (full_names) name += "_full";
    // Slot 0 carries no number: with full names, slot 0 ends in "_full.cfg" and slot 2 in
    // "_full_2.cfg".
    if (slot > 0) name += "_" + std::to_string(slot);
    return name + ".cfg";
}

std::string SaveSystem::folder_for(bool release_folder) const {
    const std::string& folder = release_folder ? setup_.release_folder : setup_.development_folder;
    // An empty folder setting gives no slash either, so the path stays relative instead of
    // starting at the root.
    return folder.empty() ? std::string{} : folder + "/";
}

std::string SaveSystem::get_save_file_path(int slot) const {
    // A negative slot means the current one. It has to be resolved here, because file_name adds a
    // number only above 0 and would turn -1 into the name of slot 0.
    if (slot < 0) slot = current_save_slot_index_;
    return setup_.flags.demo_build ? get_demo_save_file_path(slot) : get_full_save_file_path(slot);
}

std::string SaveSystem::get_demo_save_file_path(int slot) const {
    return folder_for(setup_.flags.release) + file_name(false, slot);
}

std::string SaveSystem::get_full_save_file_path(int slot) const {
    // The full editions always carry "_full", on the web too: the demo's
    // files are never read or written as a full edition's own.
    bool per_user = setup_.flags.release || setup_.flags.mobile;
    // A mobile build uses the release folder even when it is not a release; the demo's path goes
    // by the release flag alone.
    return folder_for(per_user) + file_name(true, slot);
}

// --- Slots --------------------------------------------------------------------------

void SaveSystem::clear_live_progress() {
    tokens_.clear_progress();
    upgrades_.clear_progress();
    levels_.progress().clear_progress();
}

// Selects a slot without loading it. Live progress, clock, identifier and cheat flag start blank,
// and if the slot already holds a save, save_game refuses to write until load_game has succeeded.
// An index out of range changes nothing.
void SaveSystem::set_save_slot(int slot) {
    if (slot < 0 || slot >= SAVE_SLOTS) {
        engine::log_warning("SaveSystem: no save slot " + std::to_string(slot) + "; the slot stays " +
                            std::to_string(current_save_slot_index_));
        return;
    }
    // A save still waiting belongs to the slot being left.
    cancel_pending_saves();
    current_save_slot_index_ = slot;
    save_file_path_ = get_save_file_path(slot);
    // Must go with the old slot: load_game would otherwise take this copy for the new slot's
    // content, and build_save_config would carry the old slot's inactive presets into the new
    // file.
    loaded_config_.reset();
    slot_loaded_ = false;
    SaveFileStore::State state = store_.read(save_file_path_).state;
    new_save_file_ = state == SaveFileStore::State::MISSING || state == SaveFileStore::State::EMPTY;
    clear_live_progress();
    load_play_time(0);
    set_play_time_valid(true);
    save_distinct_id_.clear();
    is_cheating_ = false;
}

bool SaveSystem::has_save_file(std::string_view path) const {
    std::string p = path.empty() ? save_file_path_ : std::string(path);
    // This asks only whether a file is there. An erased slot still has one, so it counts here but
    // not in has_valid_save_file.
    bool exists = store_.exists(p);
    engine::log_info("Checking if save file exists: " + p + " - " + yes_no(exists));
    return exists;
}

bool SaveSystem::has_any_save_file() const {
    for (int slot = 0; slot < SAVE_SLOTS; ++slot)
        if (has_save_file(get_save_file_path(slot))) return true;
    return false;
}

bool SaveSystem::has_valid_save_file(std::string_view path) const {
    std::string p = path.empty() ? save_file_path_ : std::string(path);
    // A damaged file with a good backup counts as valid, since the store then returns the backup's
    // content.
    return store_.read(p).state == SaveFileStore::State::VALID;
}

// Builds the summary from the file alone and leaves the live progress untouched, so it can be
// asked for any slot while another is being played. An index out of range gives the same blank
// summary as an empty slot.
SaveFileInfo SaveSystem::get_save_file_info(int slot) const {
    SaveFileInfo info;
    if (slot < 0 || slot >= SAVE_SLOTS) return info;
    SaveFileStore::Read read = store_.read(get_save_file_path(slot));
    info.from_backup = read.from_backup;
    if (read.state == SaveFileStore::State::REFUSED) {
        info.refused = true;
        info.problem = read.problem;
        return info;
    }
    if (read.state != SaveFileStore::State::VALID) return info;
    info.exists = true;
    // Can be filled for a usable save too: when the backup was read, it says what was wrong with
    // the main file.
    info.problem = read.problem;
    ConfigSaveSections sections(read.config);
    info.completion_percentage = levels_.progress().calculate_completion_percentage_from_config(sections);
    info.play_time = std::max<std::int64_t>(0, read.config.get_int(METADATA, "play_time", 0));
    for (const std::string& key : read.config.keys(TOKEN_TOTALS)) {
        std::optional<Tokens::Types> type = Tokens::type_from_name(key);
        // Names that are no token type and values that are not whole numbers are left out, so the
        // map may hold fewer types than the file has keys.
        if (!type || read.config.get_kind(TOKEN_TOTALS, key) != engine::ConfigText::Kind::INT) continue;
        info.token_totals[*type] = read.config.get_int(TOKEN_TOTALS, key);
    }
    return info;
}

// --- Saving -------------------------------------------------------------------------

std::string SaveSystem::hash_suffix() const {
    // The setup's callback is optional, and an empty answer counts as none. Saving and loading
    // must arrive at the same suffix, or an unchanged save fails its hash test.
    std::string suffix = setup_.save_hash_suffix ? setup_.save_hash_suffix() : std::string{};
    return suffix.empty() ? std::string(Settings::DEFAULT_SAVE_HASH_SUFFIX) : suffix;
}

std::string SaveSystem::generate_content_hash(const engine::ConfigText& config) const {
    // A flagged session writes the marker where the digest belongs. As no digest equals that text,
    // the next load flags the save again, and the flag needs no key of its own.
    if (is_cheating_) return std::string(SaveFileContent::FLAGGED_MARKER);
    return SaveFileContent::content_hash(config, hash_suffix());
}

// Gathers the live state into a fresh config, without the content hash, which save_game adds last.
// Only the active preset comes from the live upgrades; the others are copied from
// `loaded_config_`, so without one they are left out.
engine::ConfigText SaveSystem::build_save_config() const {
    engine::ConfigText config;
    const int active = std::clamp(upgrades_.current_upgrade_preset_index, 0, Upgrades::NUM_UPGRADE_PRESETS - 1);
    config.set_int(METADATA, SaveFileContent::SAVE_VERSION_KEY, SAVE_VERSION);
    config.set_int(METADATA, SaveFileContent::UPGRADES_VERSION_KEY, UPGRADES_VERSION);
    config.set_string(METADATA, "distinct_id", save_distinct_id_);
    // Whole seconds, rounded down and never negative: 125.9 is stored as 125, and -0.5 as 0.
    config.set_int(METADATA, "play_time", static_cast<std::int64_t>(std::max(0.0, std::floor(play_time()))));
    config.set_int(METADATA, "current_upgrade_preset_index", active);

    const std::string active_key = get_upgrade_section_key(active);
    for (const auto& [name, level] : upgrades_.get_preset_section()) config.set_int(active_key, name, level);
    // The other presets live only in the loaded save; they go back as they came,
    // under the present upgrade names.
    for (int i = 0; i < Upgrades::NUM_UPGRADE_PRESETS; ++i) {
        if (i == active || !loaded_config_) continue;
        const std::string key = get_upgrade_section_key(i);
        // The value is copied as it is, whatever its kind. Only the name is migrated, so that the
        // file does not mix old and present names between presets.
        for (const std::string& name : loaded_config_->keys(key))
            config.set_value(key, Upgrades::get_migrated_upgrade_string(name), *loaded_config_->get_value(key, name));
    }

    // Just the totals are stored, not each entry's `value`.
    for (Tokens::Types type : Tokens::ALL_TYPES)
        config.set_int(TOKEN_TOTALS, Tokens::type_name(type), tokens_.get_token_total(type));

    // The progress writes its own sections; they are taken over in the file's order.
    engine::ConfigText progress;
    ConfigSaveSections progress_sections(progress);
    levels_.progress().write_to(progress_sections);
    const std::string_view order[] = {
        CampaignProgress::PROGRESS_SECTION,
        CampaignProgress::TIME_CHALLENGES_COMPLETED,
        CampaignProgress::LEVEL_CHALLENGES_COMPLETED,
        CampaignProgress::TOKEN_LIMIT_CHALLENGES_COMPLETED,
        ENDLESS_LEVELS_COMPLETED,
        ENDLESS_LEVELS_WAVE_REACHED,
        UNRESTRICTED_ENDLESS_LEVELS_WAVE_REACHED,
        ARTIFACT_LEVELS_COMPLETED,
    };
    // Only the sections listed are copied from the scratch config. A new section written by the
    // progress must be added to the list as well, or it is silently missing from the file.
    for (std::string_view section : order)
        for (const std::string& key : progress.keys(section))
            config.set_value(section, key, *progress.get_value(section, key));

    // load_game reads this section under the same condition. It is hashed like any other, so
    // changing it by hand flags the save.
    if (is_development()) {
        bool meter = setup_.damage_meter_enabled && setup_.damage_meter_enabled();
        config.set_bool(DEV, "damage_meter_enabled", meter);
    }
    return config;
}

// Writes the live state to the current slot. The order matters: the identifier must exist before
// the config is built, and the hash must be taken once every other value is in. False means that
// nothing was recorded as saved.
bool SaveSystem::save_game() {
    if (!new_save_file_ && !slot_loaded_) {
        // The slot holds a save that is not loaded (or one this build refuses):
        // writing the live state over it would lose it.
        engine::log_warning("SaveSystem: slot " + std::to_string(current_save_slot_index_) +
                            " holds a save that is not loaded; it is not overwritten");
        return false;
    }
    if (save_distinct_id_.empty()) save_distinct_id_ = UserPreferences::new_distinct_id();
    engine::ConfigText config = build_save_config();
    config.set_string(METADATA, SaveFileContent::CONTENT_HASH, generate_content_hash(config));

    SaveFileStore::Error error = store_.write(save_file_path_, config);
    // On failure the slot flags and `loaded_config_` stay as they were, so a later call can try
    // again under the same conditions.
    if (error != SaveFileStore::Error::NONE) {
        engine::log_error("Failed to save config file: " + std::to_string(static_cast<int>(error)));
        engine::log_info("Save error code: " + std::to_string(static_cast<int>(error)));
        engine::log_info("Save file path: " + save_file_path_);
        engine::log_info("Is web: " + yes_no(setup_.flags.web));
        engine::log_info("Is build: " + yes_no(setup_.flags.release));
        return false;
    }
    new_save_file_ = false;
    slot_loaded_ = true;
    // From here this copy stands for the file: a reload of the slot uses it without touching the
    // disk, and the next save takes the inactive presets from it.
    loaded_config_ = std::move(config);
    return true;
}

// --- Loading ------------------------------------------------------------------------

void SaveSystem::load_token_totals(const engine::ConfigText& config, bool carry_over) {
    for (const std::string& key : config.keys(TOKEN_TOTALS)) {
        std::optional<Tokens::Types> type = Tokens::type_from_name(key);
        if (!type) continue;
        if (config.get_kind(TOKEN_TOTALS, key) != engine::ConfigText::Kind::INT) {
            engine::log_warning("SaveSystem: token total " + key + " is not a whole number; ignored");
            continue;
        }
        TokenEntry& entry = tokens_.entry(*type);
        int total = clamp_to_int(config.get_int(TOKEN_TOTALS, key), 0, entry.max_value);
        // The carry-over cap comes on top of the normal one: a saved 900 with a maximum of 500 and
        // a carry-over limit of 50 ends as 50.
        if (carry_over) total = std::min(total, entry.max_carried_over_from_demo);
        entry.total = total;
    }
    if (!carry_over) return;
    // The demo's TIME tokens are worth its time challenges done, no more.
    int time_challenges = 0;
    for (std::string_view level : {"LEVEL_1", "LEVEL_2", "LEVEL_3"})
        if (config.get_bool(CampaignProgress::TIME_CHALLENGES_COMPLETED, level, false)) ++time_challenges;
    // Replaces whatever the loop set for this type: with LEVEL_1 and LEVEL_3 done the total is 2,
    // even if the file says 40.
    tokens_.entry(Tokens::Types::TIME).total = time_challenges;
}

// Takes the upgrades named in the preset's section back to level 0 and makes their tokens
// available again. Names are migrated first, and those that match no known upgrade are skipped.
void SaveSystem::reset_upgrades_of_preset(const engine::ConfigText& config, int index) {
    const std::string key = get_upgrade_section_key(index);
    for (const std::string& saved_name : config.keys(key)) {
        std::optional<UpgradeId> id = upgrade_from_name(Upgrades::get_migrated_upgrade_string(saved_name));
        UpgradeDefinition* row = id ? upgrades_.definition(*id) : nullptr;
        if (!row) continue;
        row->current_level = 0;
        // The level and this base state must be set before the update, which works from the row as
        // it then stands.
        row->activation_level = ActivationLevel::REVEALED;
        upgrades_.update_activation_level(*id, true);
    }
    // With the levels back at 0 nothing is spent any more, so each type's `value` returns to its
    // full total.
    for (Tokens::Types type : Tokens::ALL_TYPES) tokens_.entry(type).value = tokens_.entry(type).total;
}

// Replaces the live state with a save. Whatever can fail comes first, so a false return leaves
// tokens, upgrades and progress untouched. An empty path means the current slot's file. With
// `new_game` the progress is still loaded, but the clock starts at 0 and the hash is not checked.
bool SaveSystem::load_game(bool new_game, std::string_view path_arg) {
    const std::string path = path_arg.empty() ? save_file_path_ : std::string(path_arg);
    const bool current_slot = path == save_file_path_;
    if (!store_.exists(path)) {
        engine::log_info("Save file does not exist: " + path);
        return false;
    }

    engine::ConfigText config;
    // If the current slot was loaded or saved before, its copy in memory is used. This takes the
    // live state back to that point and does not see changes made to the file since, though the
    // file must still exist.
    if (current_slot && loaded_config_) {
        config = *loaded_config_;
    } else {
        engine::log_info("Attempting to load from: " + path);
        SaveFileStore::Read read = store_.read(path);
        if (read.state != SaveFileStore::State::VALID) {
            SaveFileStore::Error code =
                read.state == SaveFileStore::State::EMPTY ? SaveFileStore::Error::CORRUPT : read.error;
            engine::log_error("Failed to load config file: " + std::to_string(static_cast<int>(code)));
            engine::log_info("Load error code: " + std::to_string(static_cast<int>(code)));
            engine::log_info("Load file path: " + path);
            engine::log_info("Is web: " + yes_no(setup_.flags.web));
            engine::log_info("Is build: " + yes_no(setup_.flags.release));
            engine::log_warning("SaveSystem: " + path + " holds no save to load" +
                                (read.problem.empty() ? std::string{} : " (" + read.problem + ")"));
            return false;
        }
        if (read.save_version < SAVE_VERSION)
            engine::log_info("SaveSystem: migrating " + path + " from save version " +
                             std::to_string(read.save_version) + " to " + std::to_string(SAVE_VERSION));
        config = std::move(read.config);
    }
    // The carry-over rules belong to the copy of the demo's save in slot 0.
    const bool carry_over = has_demo_save_file_in_full_game_ && path == get_full_save_file_path(0);

    clear_live_progress();
    set_play_time_valid(true);
    // Must be reset before the hash test below. While it is set, generate_content_hash returns the
    // marker, which would equal the marker stored in a flagged save and let that save pass.
    is_cheating_ = false;
    loaded_config_ = config;

    std::int64_t preset = config.get_int(METADATA, "current_upgrade_preset_index", 0);
    // Checked in 64 bits before the cast, so a huge number in the file cannot wrap round into a
    // valid index.
    if (preset < 0 || preset >= Upgrades::NUM_UPGRADE_PRESETS) {
        engine::log_warning("SaveSystem: preset index " + std::to_string(preset) + " out of range; using 0");
        preset = 0;
    }
    load_token_totals(config, carry_over);
    load_upgrade_preset(static_cast<int>(preset));
    upgrades_.current_upgrade_preset_index = static_cast<int>(preset);

    ConfigSaveSections sections(config);
    levels_.progress().read_from(sections);

    if (is_development() && config.has_section(DEV) && setup_.set_damage_meter_enabled)
        setup_.set_damage_meter_enabled(config.get_bool(DEV, "damage_meter_enabled", false));

    save_distinct_id_ = config.get_string(METADATA, "distinct_id", "");
    // The new identifier goes into the live state only. `config` keeps what the file held, because
    // the hash test below has to see exactly that.
    if (save_distinct_id_.empty()) save_distinct_id_ = UserPreferences::new_distinct_id();

    // Runs after the tokens and the preset are loaded, since it overwrites the levels and token
    // values they have set.
    if (carry_over && demo_save_file_upgrades_version_ != UPGRADES_VERSION) {
        engine::log_warning("SaveSystem: Demo save file upgrades version mismatch, resetting upgrades");
        reset_upgrades_of_preset(config, static_cast<int>(preset));
    }

    if (!new_game) {
        // A save without a hash gives an empty text here, which matches no digest, so it is
        // flagged like a changed one.
        std::string saved_hash = config.get_plain_text(METADATA, SaveFileContent::CONTENT_HASH).value_or("");
        if (generate_content_hash(config) != saved_hash) {
            engine::log_warning("SaveSystem: Content hash validation failed, save file may have been tampered with");
            // A failed test does not stop the load: the progress stays usable, but the time is
            // marked invalid and the next save stores the marker.
            is_cheating_ = true;
            set_play_time_valid(false);
        }
    }
    std::int64_t seconds = new_game ? 0 : config.get_int(METADATA, "play_time", 0);
    // Bounds a number that may be nonsense: -5 becomes 0, and anything above 2 to the power of 40
    // is cut to that, which a double still holds exactly.
    load_play_time(std::clamp<std::int64_t>(seconds, 0, std::int64_t(1) << 40));

    // Loading from another path does not lift save_game's guard on the current slot.
    if (current_slot) {
        slot_loaded_ = true;
        new_save_file_ = false;
    }
    // Comes after tokens, upgrades, progress and clock are set, so listeners see the loaded state
    // and not a half filled one.
    tokens_.emit_tokens_changed();
    engine::log_info("Load successful");
    if (carry_over) {
        // The carry-over rules apply to one successful load; a load that fails earlier leaves them
        // waiting for the next try.
        has_demo_save_file_in_full_game_ = false;
        demo_save_file_upgrades_version_ = UPGRADES_VERSION;
    }
    return true;
}

// --- Erasing ------------------------------------------------------------------------

bool SaveSystem::clear_save_file(int slot) {
    if (slot < 0) slot = current_save_slot_index_;
    if (slot >= SAVE_SLOTS) {
        engine::log_warning("SaveSystem: no save slot " + std::to_string(slot) + " to erase");
        return false;
    }
    const bool current = slot == current_save_slot_index_;
    // A waiting autosave of this slot would write the erased save back.
    if (current) cancel_pending_saves();
    const std::string path = get_save_file_path(slot);
    SaveFileStore::Error error = store_.write(path, engine::ConfigText{});
    if (error != SaveFileStore::Error::NONE) {
        engine::log_error("Failed to save config file: " + std::to_string(static_cast<int>(error)));
        engine::log_info("Save error code: " + std::to_string(static_cast<int>(error)));
        engine::log_info("Save file path: " + path);
        return false;
    }
    // The copied demo save is gone with slot 0.
    if (slot == 0 && !setup_.flags.demo_build) {
        has_demo_save_file_in_full_game_ = false;
        demo_save_file_upgrades_version_ = UPGRADES_VERSION;
    }
    // For another slot only the file changes; the flags below describe the slot in play.
    if (!current) return true;
    is_cheating_ = false;
    set_play_time_valid(true);
    loaded_config_.reset();
    // Marks the slot as free to write, so the next save_game succeeds without a load.
    new_save_file_ = true;
    slot_loaded_ = false;
    save_distinct_id_.clear();
    return true;
}

// --- Autosaves ----------------------------------------------------------------------

bool SaveSystem::has_pending_save() const {
    // A handle that gives null counts as not running.
    auto running = [](const engine::Handle<Timeout::CallbackTimer>& h) { return h.get() && !h.get()->is_stopped(); };
    return running(upgrades_autosave_) || running(tokens_autosave_);
}

void SaveSystem::cancel_pending_saves() {
    if (auto* t = upgrades_autosave_.get()) t->stop();
    if (auto* t = tokens_autosave_.get()) t->stop();
}

// Brings a waiting autosave forward and does nothing when none waits. The timers are stopped
// first, so the same change is not saved a second time when they run out.
void SaveSystem::flush_pending_saves() {
    if (!has_pending_save()) return;
    cancel_pending_saves();
    save_game();
}

// Both timers end here. The result is dropped because save_game logs its own refusals and
// failures.
void SaveSystem::on_autosave() { save_game(); }

// --- Play time ----------------------------------------------------------------------

double SaveSystem::play_time() const {
    // Without a timer hook this is the time last loaded; it does not advance by itself.
    return setup_.play_time.time ? setup_.play_time.time() : held_play_time_;
}

bool SaveSystem::is_play_time_valid() const {
    return setup_.play_time.is_valid ? setup_.play_time.is_valid() : held_play_time_valid_;
}

void SaveSystem::load_play_time(std::int64_t seconds) {
    // The held copy is set even when a hook takes the value, so both start from the same second.
    held_play_time_ = static_cast<double>(seconds);
    if (setup_.play_time.load_time) setup_.play_time.load_time(seconds);
}

void SaveSystem::set_play_time_valid(bool valid) {
    // Kept beside the hooks, since each of them may be empty on its own; is_play_time_valid reads
    // this flag when it has no hook to ask.
    held_play_time_valid_ = valid;
    if (valid && setup_.play_time.uninvalidate_time) setup_.play_time.uninvalidate_time();
    if (!valid && setup_.play_time.invalidate_time) setup_.play_time.invalidate_time();
}
