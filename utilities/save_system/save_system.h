#pragma once
// SaveSystem: the player's progress in three save slots per edition. It
// writes a slot from the live state of the token wallets, the upgrade tree,
// the campaign progress and the play timer, reads it back into them, saves by
// itself 1.0 s after the wallets or the upgrade levels last changed, and
// flags a save whose content no longer matches its content hash.
//
// Sections: slots, saving and loading (save_system.cpp) | the demo
// carry-over, build presets and the web export string
// (save_system_transfer.cpp).
//
// Safety rules the game relies on:
// - Every write is atomic and keeps the previous good file as "<file>.bak";
//   a damaged file is read from its backup (SaveFileStore).
// - A slot that holds a save which is not loaded (chosen but not loaded, or
//   refused: a newer version, damaged without a backup) is never written,
//   except by an explicit erase; save_game refuses with a warning.
// - Waiting autosaves are cancelled when the slot changes or the current
//   slot is erased, so they never land in another slot or undo an erase.
// - Erasing another slot leaves the current slot's state alone.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/config_text.h"
#include "engine/scene/node.h"
#include "utilities/save_system/save_file_info.h"
#include "utilities/save_system/save_file_store.h"
#include "utilities/save_system/save_system_setup.h"
#include "utilities/save_system/web_save_import.h"
#include "utilities/timeout.h"
#include "utilities/upgrade_build.h"

class Tokens;
class Upgrades;
class Levels;

class SaveSystem : public engine::Node {
    ENGINE_CLASS(SaveSystem, engine::Node)

public:
    static constexpr int SAVE_VERSION = 3;
    static constexpr int UPGRADES_VERSION = 6;
    static constexpr int SAVE_SLOTS = 3;
    static constexpr std::string_view SAVE_FILE_NAME = "save_data";
    static constexpr double AUTOSAVE_DELAY = 1.0;
    // Section names.
    static constexpr std::string_view METADATA = "metadata";
    static constexpr std::string_view TOKEN_TOTALS = "token_totals";
    static constexpr std::string_view DEV = "dev";
    static constexpr std::string_view ENDLESS_LEVELS_COMPLETED = "endless_level_completed";
    static constexpr std::string_view ENDLESS_LEVELS_WAVE_REACHED = "endless_level_wave_reached";
    static constexpr std::string_view UNRESTRICTED_ENDLESS_LEVELS_WAVE_REACHED =
        "unrestricted_endless_level_wave_reached";
    static constexpr std::string_view ARTIFACT_LEVELS_COMPLETED = "artifact_levels_completed";

    /// The services must outlive this one (in the game they come up before it).
    SaveSystem(Tokens& tokens, Upgrades& upgrades, Levels& levels, SaveSystemSetup setup = {});
    ~SaveSystem() override;

    /// Start-up: slot 0, the demo carry-over when slot 0 is empty, and the autosaves.
    void ready_step();

    // --- Slots ---------------------------------------------------------------------
    /// Makes `slot` (0 to 2) current: drops the cache, cancels waiting
    /// autosaves and clears the live progress and the play time.
    void set_save_slot(int slot);
    int current_save_slot_index() const { return current_save_slot_index_; }
    /// The current slot's file, relative to the data folder.
    const std::string& save_file_path() const { return save_file_path_; }
    /// A slot's file by this edition's names (-1: the current slot).
    std::string get_save_file_path(int slot = -1) const;
    /// The demo edition's file of a slot, in the folder the demo uses.
    std::string get_demo_save_file_path(int slot = 0) const;
    /// The full edition's file of a slot.
    std::string get_full_save_file_path(int slot = 0) const;

    /// A file exists at `path` ("" = the current slot), whatever it holds.
    bool has_save_file(std::string_view path = {}) const;
    /// Any of the three slot files exists (an erased slot's file counts).
    bool has_any_save_file() const;
    /// The file at `path` holds a save this build can load.
    bool has_valid_save_file(std::string_view path = {}) const;
    /// The slot's summary for its card.
    SaveFileInfo get_save_file_info(int slot) const;
    /// The current slot holds no save: choosing it starts a new game.
    bool is_new_save_file() const { return new_save_file_; }

    // --- Saving and loading ------------------------------------------------------
    /// Writes the current slot from the live state; false (logged) when the
    /// write fails or the slot holds a save that is not loaded.
    bool save_game();
    /// Reads a file into the live state. `new_game` skips the hash test and
    /// starts the clock at 0. `path` "" is the current slot.
    bool load_game(bool new_game = false, std::string_view path = {});
    /// Erases a slot (-1: the current one): its file stays, empty. The
    /// current slot's state is reset only when it is the slot erased.
    bool clear_save_file(int slot = -1);

    /// The content hash of `config` without its "content_hash" key, or the
    /// flagged marker while the loaded save is flagged.
    std::string generate_content_hash(const engine::ConfigText& config) const;
    /// The loaded save failed its content-hash test.
    bool is_cheating() const { return is_cheating_; }
    /// The save's own id (a version-4 UUID); empty until written or loaded.
    const std::string& save_distinct_id() const { return save_distinct_id_; }
    /// What was last loaded or written for the current slot; none after a
    /// slot change or an erase of the current slot.
    const std::optional<engine::ConfigText>& loaded_config() const { return loaded_config_; }
    /// Seconds played, as the play timer (or the stand-in) has it.
    double play_time() const;
    bool is_play_time_valid() const;

    // --- Autosaves ---------------------------------------------------------------
    bool has_pending_save() const;
    /// Writes at once a save still waiting (preset switches call it).
    void flush_pending_saves();
    void cancel_pending_saves();

    // --- Demo carry-over (save_system_transfer.cpp) -------------------------------
    /// Copies the demo's slot-0 save into the full edition's slot 0, once per
    /// run, when the full slot 0 is empty.
    void check_for_and_copy_demo_save_file_in_full_game();
    /// Slot 0 holds a save copied from the demo and not loaded yet.
    bool is_converted_save_from_demo() const { return has_demo_save_file_in_full_game_; }
    bool has_checked_demo_save_file_in_full_game() const { return has_checked_demo_save_file_in_full_game_; }
    std::int64_t demo_save_file_upgrades_version() const { return demo_save_file_upgrades_version_; }

    // --- Build presets -------------------------------------------------------------
    /// "upgrades" for preset 0, "upgrades_<i + 1>" for the others.
    static std::string get_upgrade_section_key(int index);
    /// Applies a preset of the loaded save to the upgrade levels.
    void load_upgrade_preset(int index, bool reset_before_loading = false);
    /// Replaces preset `to`'s section of the loaded save by a copy of `from`'s.
    void copy_upgrade_preset(int from, int to);

    // --- Web export and import -------------------------------------------------------
    /// The current slot's file as an export string; empty when it cannot be read.
    std::string generate_web_export_string() const;
    std::string encrypt_data(std::string_view text) const;
    std::string decrypt_data(std::string_view text) const;
    /// Decodes, parses and checks a pasted export string; writes nothing.
    WebSaveImport decode_web_save(std::string_view text) const;
    /// Writes a decoded save into slot 0 (choosing it when it is not
    /// current), loads it and saves it again. The caller has already asked
    /// the player to confirm replacing a save in slot 0.
    bool import_web_save(const WebSaveImport& save);

private:
    std::string file_name(bool full_names, int slot) const;
    std::string folder_for(bool release_folder) const;
    bool is_development() const { return !setup_.flags.release; }
    std::string hash_suffix() const;
    std::string export_key() const;

    engine::ConfigText build_save_config() const;
    void load_token_totals(const engine::ConfigText& config, bool carry_over);
    void reset_upgrades_of_preset(const engine::ConfigText& config, int index);
    void clear_live_progress();
    /// The preset section of the loaded save as a build; false when absent.
    bool read_preset_section(int index, UpgradeBuild& build) const;
    int loaded_preset_level(int index, std::string_view upgrade_name) const;
    void on_autosave();

    // Play time through the hooks, or held here when there are none.
    void load_play_time(std::int64_t seconds);
    void set_play_time_valid(bool valid);

    Tokens& tokens_;
    Upgrades& upgrades_;
    Levels& levels_;
    SaveSystemSetup setup_;
    SaveFileStore store_{SAVE_VERSION};

    int current_save_slot_index_ = 0;
    std::string save_file_path_;
    bool new_save_file_ = false;
    /// The live state belongs to the current slot (loaded or written since it was chosen).
    bool slot_loaded_ = false;
    std::string save_distinct_id_;
    bool is_cheating_ = false;
    std::optional<engine::ConfigText> loaded_config_;

    bool has_checked_demo_save_file_in_full_game_ = false;
    bool has_demo_save_file_in_full_game_ = false;
    std::int64_t demo_save_file_upgrades_version_ = UPGRADES_VERSION;

    bool ready_ = false;
    engine::Handle<Timeout::CallbackTimer> upgrades_autosave_;
    engine::Handle<Timeout::CallbackTimer> tokens_autosave_;
    double held_play_time_ = 0.0;
    bool held_play_time_valid_ = true;
};
