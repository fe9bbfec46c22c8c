#pragma once
// The catalogue of endless wave templates: 32 rows of enemy mixes with gates
// on the level's place and the wave index. The generator draws rows with its
// seeded random generator until one passes its gates, then formats it: count
// ranges narrow towards their high end as the run goes on, and a cooldown
// pair follows the drawn count's place in its range.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/random/rng.h"
#include "entities/enemy/enemies.h"
#include "levels/endless_spawn_site.h"
#include "levels/level_ids.h"
#include "levels/spawn_entry.h"
#include "levels/template_info.h"

class WaveTemplates {
public:
    static constexpr int TEMPLATE_COUNT = 32;
    static constexpr int MAX_DRAWS = 100;
    static constexpr int DEFAULT_MIN_WAVE_INDEX = 0;
    static constexpr int DEFAULT_MAX_WAVE_INDEX = 1000;
    static constexpr int DEFAULT_MIN_LEVEL_INDEX = 1;
    static constexpr int DEFAULT_MAX_LEVEL_INDEX = 10;

    /// A whole count, or a range [low, high].
    struct Count {
        std::int64_t low = 1;
        std::int64_t high = 1;
        bool ranged() const { return high != low; }
    };
    /// Seconds, or a pair [first, second] that follows the count.
    struct Cooldown {
        double first = SpawnEntry::DEFAULT_SPAWN_COOLDOWN;
        double second = SpawnEntry::DEFAULT_SPAWN_COOLDOWN;
        bool pair = false;
    };
    struct Entry {
        Enemies::Types type = Enemies::Types::GRUNT;
        Count count;
        Cooldown cooldown;
        bool overlaps_with_previous = false;
    };
    /// Rows whose entries are built from the level's spawn points.
    enum class Function {
        NONE,
        /// GRUNT 12 then GRUNT_ELITE 1 at every regular spawn point.
        GRUNTS_AT_EVERY_SPAWN_POINT,
        /// One count c from 10 to 30; SHIELDER 1 then GRUNT c at every regular spawn point.
        SHIELDED_GRUNTS_AT_EVERY_SPAWN_POINT,
    };
    struct WaveTemplate {
        std::string id;
        std::optional<int> min_level_index;
        std::optional<int> max_level_index;
        std::optional<int> min_wave_index;
        std::optional<int> max_wave_index;
        std::vector<Entry> waves;
        Function function = Function::NONE;
        bool is_function() const { return function != Function::NONE; }
    };
    /// A template turned into spawn entries; `template_info` only for a row that passed its gates.
    struct FormattedTemplate {
        int index = 0;
        std::vector<SpawnEntry> entries;
        std::optional<TemplateInfo> template_info;
    };

    WaveTemplates();

    const std::vector<WaveTemplate>& templates() const { return templates_; }
    /// The row at an index; an index outside the table logs a warning and gives row 0.
    const WaveTemplate& get_wave_template(int template_index) const;

    /// The gate test: the wave gate always, the level gate when the row has one.
    static bool can_play_template(const WaveTemplate& row, int wave_index, int level_index);

    /// A deep copy of the row as spawn entries, counts drawn for the format index.
    FormattedTemplate format_template(const WaveTemplate& row, engine::Rng& rng, int wave_index,
                                      const EndlessSpawnSite& site) const;

    /// Draws rows until one passes its gates for `wave_index` and the level's
    /// place, and formats it with `format_wave_index` (-1: the wave index).
    /// After MAX_DRAWS failed draws the last row drawn is used without its gates
    /// and without template info. `with_info` false skips building the record
    /// (the generator keeps it for a wave's first template only); the draws are
    /// the same either way.
    FormattedTemplate get_random_wave_template(engine::Rng& rng, int wave_index, LevelType level,
                                               const EndlessSpawnSite& site, int format_wave_index = -1,
                                               bool with_info = true);

    static std::string get_template_id(const WaveTemplate& row);
    static std::string _get_template_description(const WaveTemplate& row);
    static std::string _get_wave_counts_string(const std::vector<SpawnEntry>& entries);

    /// Developer lines (selection, ranges, failed gates) go to the debug log
    /// only while this is on; formatting them costs more than the draws.
    void set_verbose(bool verbose) { verbose_ = verbose; }
    bool is_verbose() const { return verbose_; }
    /// Selections that ran out of draws so far.
    int exhausted_selections() const { return exhausted_selections_; }

private:
    std::vector<WaveTemplate> templates_;
    std::vector<std::string> ids_;           ///< per row, built once
    std::vector<std::string> descriptions_;  ///< per row, built once
    bool verbose_ = false;
    int exhausted_selections_ = 0;
};
