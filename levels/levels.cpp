/*
 * Builds the level tables from one file per level and answers queries about them. The constructor
 * fills the campaign and artifact tables, and start later adds the scene ids to their rows, so it
 * must follow construction. Most queries go through get_level_config, which falls back to an empty
 * row, and then pick a mode block. On the way UNRESTRICTED_ENDLESS is read as ENDLESS, and
 * TOKEN_LIMIT mostly as NORMAL.
 */
#include "levels/levels.h"
#include "engine/io/content_folder.h"

#include <string>

#include "engine/core/log.h"
#include "levels/level_file_reader.h"

namespace {
// Relies on the enum listing the ten campaign levels first: LEVEL_10 is 9 and LEVEL_ARTIFACT_ICE
// is 10.
bool is_artifact_type(LevelType level) { return static_cast<int>(level) >= Levels::CAMPAIGN_LEVEL_COUNT; }
bool is_valid_type(LevelType level) {
    int value = static_cast<int>(level);
    return value >= 0 && value < LEVEL_TYPE_COUNT;
}
} // namespace

std::string Levels::default_content_dir() { return engine::ContentFolder::text() + "/levels"; }

void Levels::load_tables(const std::string& content_dir, Table& levels, Table& artifact_levels) {
    for (int value = 0; value < LEVEL_TYPE_COUNT; ++value) {
        auto type = static_cast<LevelType>(value);
        std::string path = content_dir + "/" + std::string(level_type_name(type)) + ".txt";
        auto config = LevelFileReader::read_file(path);
        if (!config) continue;
        // A LEVEL_2.txt that says "level LEVEL_3" is left out; storing it would put another
        // level's data under LEVEL_2.
        if (config->level != type) {
            engine::log_warning(path + " describes " + std::string(level_type_name(config->level)) + "; ignored");
            continue;
        }
        (is_artifact_type(type) ? artifact_levels : levels).emplace(type, std::move(*config));
    }
}

Levels::Levels(Edition edition, const std::string& content_dir) : edition_(edition) {
    load_tables(content_dir, levels_, artifact_levels_);
}

Levels::Levels(Edition edition, Table levels, Table artifact_levels)
    : edition_(edition), levels_(std::move(levels)), artifact_levels_(std::move(artifact_levels)) {}

void Levels::start(const SceneLoader& loader) {
    auto load = [&](const std::string& path) -> std::optional<LevelConfig::LoadedScene> {
        // An unset loader takes the same path as a failed load: a warning, and no scene in the
        // row.
        engine::ObjectId id = loader ? loader(path) : engine::INVALID_OBJECT_ID;
        if (id == engine::INVALID_OBJECT_ID) {
            engine::log_warning("Cannot load level scene " + path);
            return std::nullopt;
        }
        return LevelConfig::LoadedScene{path, id};
    };
    for (int value = 0; value < LEVEL_TYPE_COUNT; ++value) {
        auto type = static_cast<LevelType>(value);
        // Artifact rows are left to the loop below, which the demo does not reach.
        if (artifact_levels_.count(type)) continue;
        auto it = levels_.find(type);
        if (it == levels_.end()) {
            engine::log_warning("level " + std::to_string(value) + " not found");
            continue;
        }
        LevelConfig& row = it->second;
        row.scenes_set = true;
        // In the demo, LEVEL_3 has value 2 and still loads, while LEVEL_4 has value 3 and is
        // cleared. scenes_set is already true by then, so it does not mean that a scene is there.
        if (edition_.demo && value > LEVELS_IN_DEMO - 1) {
            row.scene.reset();
            row.tiles.reset();
            continue;
        }
        row.scene = load(row.scene_path);
        row.tiles = load(row.tiles_path);
    }
    if (edition_.demo) return;
    for (auto& [type, row] : artifact_levels_) {
        row.scenes_set = true;
        row.scene = load(row.scene_path);
        row.tiles = load(row.tiles_path);
    }
}

void Levels::ready_step() {
    if (scene_loader_) start(scene_loader_);
}

bool Levels::is_any_endless_mode(Mode mode) { return mode == Mode::ENDLESS || mode == Mode::UNRESTRICTED_ENDLESS; }

bool Levels::is_unrestricted_endless_mode(Mode mode) { return mode == Mode::UNRESTRICTED_ENDLESS; }

Levels::Mode Levels::get_config_mode(Mode mode) {
    return mode == Mode::UNRESTRICTED_ENDLESS ? Mode::ENDLESS : mode;
}

const LevelConfig& Levels::get_level_config(LevelType level) const {
    if (auto it = artifact_levels_.find(level); it != artifact_levels_.end()) return it->second;
    if (auto it = levels_.find(level); it != levels_.end()) return it->second;
    engine::log_warning("level " + std::to_string(static_cast<int>(level)) + " not found");
    // Static, because the caller gets a reference that has to outlive this call.
    static const LevelConfig EMPTY;
    return EMPTY;
}

bool Levels::is_artifact_level(LevelType level) const { return artifact_levels_.count(level) != 0; }

bool Levels::has_level_endless_mode(LevelType level) const {
    return get_level_config(level).has_mode(Mode::ENDLESS);
}

bool Levels::has_level_unrestricted_endless_mode(LevelType level) const {
    const LevelConfig& row = get_level_config(level);
    // Looks up ENDLESS, since the flag for the unrestricted variant is stored in that block.
    auto it = row.mode.find(Mode::ENDLESS);
    return it != row.mode.end() && it->second.unrestricted_endless;
}

bool Levels::has_speedrun_leaderboard(LevelType level) const {
    // Needed before the comparison: an unknown level has order 0, which would pass it. In the demo
    // the limit is 3, so LEVEL_4 has no leaderboard; in the full edition artifact levels, with
    // orders from 11, are beyond the limit of 10.
    if (!is_valid_type(level)) return false;
    return get_level_order(level) <= get_level_count(false);
}

Levels::Mode Levels::get_played_mode(LevelType level, Mode mode) const {
    const LevelConfig& row = get_level_config(level);
    // Checks the block the mode reads but returns the mode asked for, so UNRESTRICTED_ENDLESS
    // stays itself on a level with an ENDLESS block.
    if (row.has_mode(get_config_mode(mode))) return mode;
    engine::log_warning("Mode " + std::string(mode_name(mode)) + " not found for level " +
                        std::to_string(static_cast<int>(level)) + ", using normal mode");
    return Mode::NORMAL;
}

const ModeConfig& Levels::get_wave_block(LevelType level, Mode mode) const {
    Mode block = mode == Mode::TOKEN_LIMIT ? Mode::NORMAL : get_config_mode(mode);
    return get_level_config(level).mode_or_normal(block);
}

// The order is the position in level_order plus one, not the enum value: LEVEL_ARTIFACT_LIGHT has
// value 12 but order 11.
int Levels::get_level_order(LevelType level) {
    for (size_t i = 0; i < level_order.size(); ++i)
        if (level_order[i] == level) return static_cast<int>(i) + 1;
    engine::log_warning("level " + std::to_string(static_cast<int>(level)) + " has no campaign order");
    return 0;
}

std::optional<LevelType> Levels::get_level_type_by_order(std::int64_t order) {
    // Tested on the 64-bit value, before the cast below would turn order 0 into a huge index.
    if (order < 1 || order > static_cast<std::int64_t>(level_order.size())) {
        engine::log_warning("No level at order " + std::to_string(order));
        return std::nullopt;
    }
    return level_order[static_cast<size_t>(order - 1)];
}

const LevelConfig* Levels::get_level_by_order(std::int64_t order) const {
    auto type = get_level_type_by_order(order);
    if (!type) return nullptr;
    if (auto it = artifact_levels_.find(*type); it != artifact_levels_.end()) return &it->second;
    if (auto it = levels_.find(*type); it != levels_.end()) return &it->second;
    engine::log_warning("level " + std::to_string(static_cast<int>(*type)) + " not found");
    return nullptr;
}

int Levels::get_level_count(bool include_artifact_levels) const {
    if (edition_.demo) return LEVELS_IN_DEMO;
    return include_artifact_levels ? static_cast<int>(level_order.size()) : CAMPAIGN_LEVEL_COUNT;
}

std::string Levels::get_level_name(LevelType level) const {
    const LevelConfig& row = get_level_config(level);
    if (row.name) return *row.name;
    std::string text = translator_ ? translator_("LEVEL_NUM") : std::string("LEVEL_NUM");
    const std::string placeholder = "{level_number}";
    std::string order = std::to_string(get_level_order(level));
    // Searching goes on behind the inserted number, so replaced text is not scanned again. For
    // order 4, "{level_number}" becomes "4"; without a translator the text has no placeholder and
    // stays "LEVEL_NUM".
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + order.size()))
        text.replace(at, placeholder.size(), order);
    return text;
}

LevelConfig::CellSettings Levels::get_tile_config(LevelType level, int x, int y) const {
    const LevelConfig& row = get_level_config(level);
    // The key has to match the cell text in the level file exactly: x = 3 and y = 4 look up "3,4".
    auto it = row.tile_config.find(std::to_string(x) + "," + std::to_string(y));
    return it == row.tile_config.end() ? LevelConfig::CellSettings{} : it->second;
}

double Levels::get_token_multiplier(LevelType level, TokenKind token_type, Mode mode) const {
    // Endless modes give 0, whatever multipliers their block holds.
    if (is_any_endless_mode(mode)) return 0.0;
    Mode block = mode == Mode::TOKEN_LIMIT ? Mode::NORMAL : mode;
    return get_level_config(level).mode_or_normal(block).token_multiplier(token_type);
}

double Levels::get_base_health_multiplier(LevelType level, int wave_index, Mode mode,
                                          const EndlessHealthModifier& endless_health_modifier) const {
    // Endless waves do not read the row at all, so the caller has to pass the modifier for them.
    // In the other modes it is ignored.
    if (is_any_endless_mode(mode)) {
        if (endless_health_modifier) return endless_health_modifier(wave_index);
        engine::log_warning("Endless health multiplier asked without a wave generator; using 1.0");
        return 1.0;
    }
    Mode block = mode == Mode::TOKEN_LIMIT ? Mode::NORMAL : mode;
    return get_level_config(level).mode_or_normal(block).health_multiplier_for_wave(wave_index);
}
