#pragma once
// The wave source of the endless modes. It replays the level's NORMAL waves
// once, then joins random endless templates into each wave, keeping every
// wave's raw health within a quarter of the previous one's (by counts first,
// then by a health factor on the wave). Once the first loop is well past,
// every fifth wave is a boss wave with more bosses as the run goes on.
//
// All draws come from one generator seeded from the level's string id, so
// every run of a level meets the same waves, and ENDLESS and
// UNRESTRICTED_ENDLESS meet the same waves with different health.
//
// Health factors grow exponentially in deep waves; both multipliers saturate
// at MAX_HEALTH_MULTIPLIER so enemy health stays finite and fits in 64 bits.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/random/rng.h"
#include "entities/enemy/enemies.h"
#include "levels/endless_spawn_site.h"
#include "levels/health_curve.h"
#include "levels/level_config.h"
#include "levels/level_ids.h"
#include "levels/template_info.h"
#include "levels/wave.h"
#include "levels/wave_templates.h"

class Levels;

class WaveGenerator {
public:
    static constexpr int START_OF_EXPONENTIAL_GROWTH_WAVE = 20;
    static constexpr int BOSS_EVERY_N_WAVES = 5;
    /// Ceiling of the health modifier and the boss health multiplier. The largest
    /// base health (2,500) or boss max_health in the tables (3,500,000) times this
    /// stays below 2^62, so an enemy's health is finite and a whole 64-bit number.
    /// The modifier reaches it near wave 140.
    static constexpr double MAX_HEALTH_MULTIPLIER = 1.0e12;
    static constexpr const char* LOOP_HEALTH_CURVE = "gameplay/level/loop_health_multiplier";
    static constexpr std::array<Enemies::Types, 6> boss_order = {
        Enemies::Types::GRUNT_BOSS, Enemies::Types::RUNNER_BOSS,  Enemies::Types::TWIN_BOSS,
        Enemies::Types::LEAPER_BOSS, Enemies::Types::SLIME_BOSS, Enemies::Types::CENTIPEDE_BOSS,
    };

    /// For a run of `level` in an endless `mode`. The site defaults to the
    /// level row's spawn layout; the running level passes its spawn manager's.
    /// Curves are read from `content_dir`/curves.
    WaveGenerator(const Levels& levels, LevelType level, Mode mode,
                  std::optional<EndlessSpawnSite> site = std::nullopt, const std::string& content_dir = {});

    /// The wave to start at `wave_index`. Ask once per index, in order from 0:
    /// the health history and the draws follow that order.
    Wave get_next_wave(int wave_index);
    /// Health factor of the enemies of a wave (what the level's base health
    /// multiplier is in both endless modes).
    double get_health_modifier(int wave_index) const;
    /// Extra factor on every boss of a wave, in either endless mode.
    double get_boss_health_multiplier(int wave_index) const;
    /// The seed: the stable hash of get_seed_text().
    std::uint64_t get_level_seed() const;
    /// "endless_<level id>_<seed suffix>".
    std::string get_seed_text() const;

    /// Record of the first template of the latest template wave that passed its gates.
    const std::optional<TemplateInfo>& last_template_info() const { return last_template_info_; }
    /// Raw health of every wave handed out, after the band.
    const std::vector<std::int64_t>& wave_hp_history() const { return wave_hp_history_; }

    // The steps, public for tests and tools.
    /// Sum of count x catalogue base health; props and multipliers ignored.
    std::int64_t get_wave_hp(const Wave& wave) const;
    std::int64_t calculate_average_normal_wave_hp() const;
    /// Copies of the entries with counts moved towards `target`, each at most a
    /// quarter of its range per call and never out of its range.
    Wave adjust_enemy_counts_in_range(const Wave& wave, std::int64_t target, std::int64_t current) const;
    /// Brings a wave's raw health `hp` into [0.75, 1.25] x `last`: counts first,
    /// then an endless_hp_adjustment on every entry. Returns the raw health to record.
    std::int64_t fit_to_band(Wave& wave, std::int64_t hp, std::int64_t last) const;
    Wave get_boss_wave(int wave_index) const;
    Wave get_next_template_wave(int wave_index);
    /// S: the multiple of 5 nearest to n + 5. Boss waves are the w > S with w + 1 a multiple of 5.
    int boss_wave_threshold() const;
    static int get_current_loop(int wave_index, int length);
    /// How many templates a template wave joins: one up to wave index 10, then one more every 10.
    static int templates_in_wave(int wave_index);

    int normal_wave_count() const { return static_cast<int>(normal_waves_.size()); }
    const HealthCurve& health_curve() const { return health_curve_; }
    /// A generator that lacks its ENDLESS block or NORMAL waves hands out empty waves.
    bool is_valid() const { return valid_; }
    LevelType level() const { return level_; }
    Mode mode() const { return mode_; }

    /// Developer lines to the debug log (off by default: they cost more than the waves).
    void set_verbose(bool verbose);
    WaveTemplates& wave_templates() { return wave_templates_; }

private:
    double normal_multiplier(int wave_index) const;
    double unrestricted_base() const;
    void add_hp_modifier_to_wave(Wave& wave, double modifier) const;

    LevelType level_;
    Mode mode_;
    std::vector<Wave> normal_waves_;
    ModeConfig normal_block_;
    ModeConfig mode_config_;
    EndlessSpawnSite site_;
    WaveTemplates wave_templates_;
    engine::Rng rng_;
    HealthCurve health_curve_;
    double boss_health_base_multiplier_ = 1.0;
    double health_curve_multiplier_ = 1.0;
    std::vector<std::int64_t> wave_hp_history_;
    std::optional<TemplateInfo> last_template_info_;
    bool valid_ = true;
    bool verbose_ = false;
};
