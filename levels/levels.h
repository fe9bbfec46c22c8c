#pragma once
// The level catalogue service: the fifteen levels, their modes and waves, the
// campaign order, the edition's limits and the queries every level-related
// subsystem asks. Campaign progress lives beside it (progress()).
//
// Edition flags come in as an Edition value so tests can build either edition;
// the start-up passes the build's flags.

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/vec2.h"
#include "levels/campaign_progress.h"
#include "levels/level_config.h"
#include "levels/level_ids.h"
#include "levels/token_kind.h"

/// The edition flags the catalogue and the progress rules read.
struct LevelEdition {
    bool demo = false;
    bool mobile = false;
    bool release = false;
};

class Levels {
public:
    using LevelType = ::LevelType;
    using Mode = ::Mode;
    using Table = std::map<LevelType, LevelConfig>;

    using Edition = LevelEdition;

    static constexpr int LEVELS_IN_DEMO = 3;
    static constexpr int CAMPAIGN_LEVEL_COUNT = 10;
    /// Campaign order: order n is element n − 1.
    static constexpr std::array<LevelType, LEVEL_TYPE_COUNT> level_order = {
        LevelType::LEVEL_1,          LevelType::LEVEL_2,           LevelType::LEVEL_3,
        LevelType::LEVEL_4,          LevelType::LEVEL_5,           LevelType::LEVEL_6,
        LevelType::LEVEL_7,          LevelType::LEVEL_8,           LevelType::LEVEL_9,
        LevelType::LEVEL_10,         LevelType::LEVEL_ARTIFACT_LIGHT, LevelType::LEVEL_ARTIFACT_FIRE,
        LevelType::LEVEL_ARTIFACT_ICE, LevelType::LEVEL_ARTIFACT_WIND, LevelType::LEVEL_ARTIFACT_EARTH,
    };

    /// Loads the scene at a path and returns its resource id (invalid on failure).
    using SceneLoader = std::function<engine::ObjectId(const std::string& path)>;
    /// Translates a key; identity until the game's translations are wired in.
    using Translator = std::function<std::string(std::string_view key)>;
    /// The endless generator's health modifier for a wave.
    using EndlessHealthModifier = std::function<double(int wave_index)>;

    /// content/levels of the source tree.
    static std::string default_content_dir();
    /// Reads the level files (one per level, named by string id) into the two
    /// tables. A missing or broken file logs a warning and leaves its level out.
    static void load_tables(const std::string& content_dir, Table& levels, Table& artifact_levels);

    explicit Levels(Edition edition = {}, const std::string& content_dir = default_content_dir());
    Levels(Edition edition, Table levels, Table artifact_levels);
    Levels(const Levels&) = delete;
    Levels& operator=(const Levels&) = delete;

    /// Loads every row's scene and map-only scene (none for the demo's levels
    /// after the third, nothing for the artifact rows in the demo).
    void start(const SceneLoader& loader);
    /// The loader the start-up uses (the level maps' reader in the game).
    void set_scene_loader(SceneLoader loader) { scene_loader_ = std::move(loader); }
    /// Start-up: loads the scenes with the loader set, when there is one.
    void ready_step();

    const Edition& edition() const { return edition_; }
    const Table& levels() const { return levels_; }
    const Table& artifact_levels() const { return artifact_levels_; }
    CampaignProgress& progress() { return progress_; }
    const CampaignProgress& progress() const { return progress_; }
    void set_translator(Translator translator) { translator_ = std::move(translator); }

    // Mode predicates.
    static bool is_any_endless_mode(Mode mode);
    static bool is_unrestricted_endless_mode(Mode mode);
    /// The mode whose block a mode reads: ENDLESS for UNRESTRICTED_ENDLESS.
    static Mode get_config_mode(Mode mode);

    // Rows and what a level offers.
    /// The level's row; an unknown or unloaded level logs a warning and gets
    /// an empty row (no modes).
    const LevelConfig& get_level_config(LevelType level) const;
    const LevelConfig& get_level(LevelType level) const { return get_level_config(level); }
    bool is_artifact_level(LevelType level) const;
    bool has_level_endless_mode(LevelType level) const;
    bool has_level_unrestricted_endless_mode(LevelType level) const;
    bool has_speedrun_leaderboard(LevelType level) const;

    /// The mode a run actually plays: a NORMAL, HARD or TOKEN_LIMIT start on a
    /// level without that block plays NORMAL (logged); endless modes fall back
    /// too when the level has no ENDLESS block.
    Mode get_played_mode(LevelType level, Mode mode) const;
    /// The block that holds a played mode's waves, multipliers and enemy token
    /// kinds: NORMAL for TOKEN_LIMIT, ENDLESS for the endless modes, else the
    /// mode's own (NORMAL when the row lacks it).
    const ModeConfig& get_wave_block(LevelType level, Mode mode) const;

    // Order, counts, ids and names.
    static int get_level_order(LevelType level);
    /// The level at an order 1..15; none (with a warning) outside that range.
    static std::optional<LevelType> get_level_type_by_order(std::int64_t order);
    /// The row at an order; null (with a warning) when the order names no level.
    const LevelConfig* get_level_by_order(std::int64_t order) const;
    int get_level_count(bool include_artifact_levels = false) const;
    static std::string_view get_level_string_id(LevelType level) { return level_type_name(level); }
    std::string get_level_name(LevelType level) const;
    /// The settings of cell (x, y); empty when it has none.
    LevelConfig::CellSettings get_tile_config(LevelType level, int x, int y) const;
    LevelConfig::CellSettings get_tile_config(LevelType level, engine::Vec2i coords) const {
        return get_tile_config(level, coords.x, coords.y);
    }

    // Multipliers.
    double get_token_multiplier(LevelType level, TokenKind token_type, Mode mode = Mode::NORMAL) const;
    /// Factor on enemy health for a wave. In the endless modes it is the
    /// generator's modifier (1.0 with a warning when none is given).
    double get_base_health_multiplier(LevelType level, int wave_index = 0, Mode mode = Mode::NORMAL,
                                      const EndlessHealthModifier& endless_health_modifier = {}) const;

private:
    Edition edition_;
    Table levels_;
    Table artifact_levels_;
    CampaignProgress progress_{*this};
    Translator translator_;
    SceneLoader scene_loader_;
};
