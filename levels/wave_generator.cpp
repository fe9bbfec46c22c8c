/*
 * Produces the waves of an endless run and the health multipliers that go with them. The
 * constructor copies what it needs from the level and seeds the random generator; get_next_wave
 * then gives a boss wave, one of the level's own waves or a wave built from templates. Waves past
 * the level's own that are not boss waves are fitted to within 25% of the HP of the wave before.
 * That HP history and the random generator carry over between calls, so the result depends on the
 * calls made before, not on the index alone. The multiplier functions change no state and depend
 * on the wave index and the configuration.
 */
#include "levels/wave_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/random/stable_hash.h"
#include "levels/levels.h"

namespace {
using T = Enemies::Types;

// TODO(enemies): read Enemies::get_base_max_health and Enemies::is_enemy_boss
// once the enemy catalogue lands; these are its figures.
std::int64_t base_max_health(T type) {
    // These figures weigh waves against each other and serve as a boss's health when its entry
    // sets none. A kind worth 0 adds nothing to a wave's HP, however many of it there are.
    switch (type) {
        case T::GRUNT: return 50;
        case T::GRUNT_ELITE: return 300;
        case T::GRUNT_BOSS: return 1200;
        case T::RUNNER: return 50;
        case T::RUNNER_ELITE: return 150;
        case T::RUNNER_BOSS: return 2500;
        case T::LEAPER: return 50;
        case T::LEAPER_ELITE: return 250;
        case T::LEAPER_BOSS: return 2500;
        case T::SHIELDER: return 300;
        case T::SLIME_BOSS: return 1200;
        case T::TWIN_BOSS: return 1200;
        case T::CENTIPEDE_BOSS: return 1200;
        case T::BASE: return 0;
    }
    return 0;
}

bool is_enemy_boss(T type) {
    return type == T::GRUNT_BOSS || type == T::RUNNER_BOSS || type == T::LEAPER_BOSS || type == T::SLIME_BOSS ||
           type == T::TWIN_BOSS || type == T::CENTIPEDE_BOSS;
}

double saturate(double multiplier) {
    // std::clamp would hand a NaN straight back, so it is replaced by the neutral factor first. An
    // infinite factor ends at the maximum.
    if (std::isnan(multiplier)) return 1.0;
    return std::clamp(multiplier, 0.0, WaveGenerator::MAX_HEALTH_MULTIPLIER);
}

// Whole part of a non-negative real that may be past what 64 bits hold.
std::int64_t whole(double v) {
    constexpr double LIMIT = 9.0e18;
    // Written as a negated comparison so that NaN gives 0 as well.
    if (!(v > 0.0)) return 0;
    // Converting a double that does not fit in 64 bits is undefined behaviour, so the value is
    // capped just below the limit of about 9.22e18.
    if (v >= LIMIT) return static_cast<std::int64_t>(LIMIT);
    return static_cast<std::int64_t>(v);
}

std::int64_t round_half_away(double v) {
    constexpr double LIMIT = 9.0e18;
    if (std::isnan(v)) return 0;
    v = std::clamp(v, -LIMIT, LIMIT);
    // std::round takes halves away from zero: 7.5 becomes 8 and -7.5 becomes -8.
    return static_cast<std::int64_t>(std::round(v));
}

std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    // A sum overflows only when both operands have the same sign, so the sign of `b` alone tells
    // which end to stop at.
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
    return r;
}
std::int64_t saturating_mul(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    // The sign the exact product would have picks the end: unlike signs stop at the minimum, like
    // signs at the maximum.
    if (__builtin_mul_overflow(a, b, &r)) return (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
    return r;
}

std::string text(const char* format, auto... args) {
    char buf[320];
    // Lines longer than 319 characters are cut, not overrun. The arguments are passed on as they
    // are, so their types must match the format, which is why 64-bit values go through ll() for
    // %lld.
    std::snprintf(buf, sizeof buf, format, args...);
    return buf;
}
long long ll(std::int64_t v) { return static_cast<long long>(v); }
// The pointer is printed with %s, which reads up to a terminating null, so type_name must return
// views of whole null-terminated strings.
const char* name_of(T type) { return Enemies::type_name(type).data(); }
} // namespace

WaveGenerator::WaveGenerator(const Levels& levels, LevelType level, Mode mode, std::optional<EndlessSpawnSite> site,
                             const std::string& content_dir)
    : level_(level), mode_(mode) {
    // Later checks tell only the unrestricted mode from the rest, so a mode that is not endless
    // has to be settled here.
    if (!Levels::is_any_endless_mode(mode_)) {
        engine::log_warning("Wave generator made for a mode that is not endless; playing it as ENDLESS");
        mode_ = Mode::ENDLESS;
    }
    const LevelConfig& config = levels.get_level(level);
    auto normal = config.mode.find(Mode::NORMAL);
    auto endless = config.mode.find(Mode::ENDLESS);
    // Both blocks are needed: NORMAL supplies the first waves and the base factors, ENDLESS the
    // settings. Without them construction still finishes, and `valid_` makes get_next_wave return
    // empty waves.
    if (normal == config.mode.end() || normal->second.waves.empty() || endless == config.mode.end()) {
        engine::log_warning("Level " + std::string(Levels::get_level_string_id(level)) +
                            " has no ENDLESS block or no NORMAL waves; endless waves will be empty");
        valid_ = false;
    }
    if (normal != config.mode.end()) {
        normal_block_ = normal->second;
        normal_waves_ = normal->second.waves;
    }
    if (endless != config.mode.end()) mode_config_ = endless->second;
    site_ = site ? std::move(*site) : EndlessSpawnSite::from_config(config);

    boss_health_base_multiplier_ = mode_config_.boss_multiplier;
    health_curve_multiplier_ = mode_config_.health_curve_multiplier;
    std::string curve = mode_config_.health_curve.empty() ? std::string(LOOP_HEALTH_CURVE) : mode_config_.health_curve;
    health_curve_ = HealthCurve::load(curve, content_dir.empty() ? HealthCurve::default_content_dir() : content_dir);

    // Has to follow the copy of `mode_config_`, because the seed text contains its suffix.
    rng_.seed(get_level_seed());
}

void WaveGenerator::set_verbose(bool verbose) {
    verbose_ = verbose;
    wave_templates_.set_verbose(verbose);
}

std::string WaveGenerator::get_seed_text() const {
    // The same level and suffix give the same text and so the same seed. Changing this format
    // changes the random sequence of every endless level.
    return "endless_" + std::string(Levels::get_level_string_id(level_)) + "_" + mode_config_.seed_suffix;
}

std::uint64_t WaveGenerator::get_level_seed() const { return engine::stable_hash(get_seed_text()); }

int WaveGenerator::get_current_loop(int wave_index, int length) {
    if (length <= 0) return 1;
    // Loops count from 1: with 30 level waves, indices 0 to 29 are loop 1 and index 30 starts loop
    // 2. For a valid generator, loop 1 therefore means the wave comes from the level itself.
    return wave_index / length + 1;
}

// One more template every ten waves: indices 0 to 10 give 1, 11 to 20 give 2 and 21 to 30 give 3.
int WaveGenerator::templates_in_wave(int wave_index) { return std::max(0, wave_index - 1) / 10 + 1; }

int WaveGenerator::boss_wave_threshold() const {
    int x = normal_wave_count() + 5;
    // Rounds to the nearest multiple of 5: 32 level waves give 37 and so 35, while 33 give 38 and
    // so 40.
    return (x + 2) / 5 * 5;  // never a tie: an integer is never half-way between multiples of 5
}

double WaveGenerator::normal_multiplier(int wave_index) const {
    if (!normal_block_.base_health_multiplier) return 1.0;
    const auto& m = *normal_block_.base_health_multiplier;
    // Handled here so that a missing factor is quietly 1.0. Only the per-wave case goes through
    // the block's own lookup, which warns when the list is too short.
    if (!m.per_wave) return m.values.empty() ? 1.0 : m.values.front();
    return normal_block_.health_multiplier_for_wave(wave_index);
}

double WaveGenerator::unrestricted_base() const {
    // The fallback is evaluated even when the setting is present, so a short per-wave list can log
    // its warning either way.
    return mode_config_.unrestricted_base_health_multiplier.value_or(normal_multiplier(0));
}

std::int64_t WaveGenerator::get_wave_hp(const Wave& wave) const {
    std::int64_t hp = 0;
    for (const SpawnEntry& e : wave.entries)
        hp = saturating_add(hp, saturating_mul(e.count, base_max_health(e.type)));
    if (verbose_) {
        // The number logged is the length of the history, which matches the wave being built only
        // while its HP has not been pushed yet.
        std::string line = "wave: " + std::to_string(wave_hp_history_.size());
        for (const SpawnEntry& e : wave.entries)
            line += text(" enemy: %d count: %lld hp: %lld", static_cast<int>(e.type), ll(e.count),
                         ll(saturating_mul(e.count, base_max_health(e.type))));
        engine::log_debug(line);
    }
    return hp;
}

std::int64_t WaveGenerator::calculate_average_normal_wave_hp() const {
    if (normal_waves_.empty()) return 0;
    std::int64_t total = 0;
    for (const Wave& w : normal_waves_) total = saturating_add(total, get_wave_hp(w));
    return total / static_cast<std::int64_t>(normal_waves_.size());
}

Wave WaveGenerator::get_next_wave(int wave_index) {
    const int w = wave_index;
    const int n = normal_wave_count();
    if (!valid_ || w < 0) {
        if (w < 0) engine::log_warning("Endless wave index " + std::to_string(w) + " asked; giving an empty wave");
        // This early return leaves the history and the random generator untouched.
        return {};
    }
    const int loop = get_current_loop(w, n);

    // The threshold itself is excluded. Adding 1 turns the 0-based index into the wave's ordinal
    // number, so it is every Nth wave counted from 1 that qualifies.
    if (w > boss_wave_threshold() && (w + 1) % BOSS_EVERY_N_WAVES == 0) {
        Wave boss = get_boss_wave(w);
        // When the level has no boss to copy, control falls through and the index gets an ordinary
        // wave.
        if (!boss.entries.empty()) {
            if (verbose_) engine::log_debug(text("[WaveGenerator] Wave %d (Loop %d) - BOSS WAVE!", w, loop));
            // Boss waves skip the fitting, but their HP is recorded and becomes the baseline for
            // the next wave.
            wave_hp_history_.push_back(get_wave_hp(boss));
            return boss;
        }
    }

    Wave wave;
    if (w < n) {
        if (verbose_)
            engine::log_debug(text("[WaveGenerator] Wave %d (Loop %d) - Using predefined wave from level config", w, loop));
        wave = normal_waves_[static_cast<size_t>(w)];
    } else {
        if (verbose_) engine::log_debug(text("[WaveGenerator] Wave %d (Loop %d) - Generating template wave...", w, loop));
        wave = get_next_template_wave(w);
    }

    std::int64_t hp = get_wave_hp(wave);
    std::int64_t last = wave_hp_history_.empty() ? 0 : wave_hp_history_.back();
    const bool first_loop = loop == 1;
    // Reached when generation starts past the level's own waves, with no history, or when the
    // previous wave had 0 HP. Normally the last level wave is the baseline for the first template
    // wave.
    if (last == 0 && !first_loop) {
        last = calculate_average_normal_wave_hp();
        if (verbose_)
            engine::log_debug(text("[WaveGenerator] First template wave - using average normal wave HP as baseline: %lld",
                                   ll(last)));
    }
    // The level's own waves are never altered; only their HP is recorded.
    if (last > 0 && !first_loop) {
        if (verbose_)
            engine::log_debug(text("[WaveGenerator] Wave %d (Loop %d) - Original HP: %lld, Last wave HP: %lld, "
                                   "Acceptable range: [%lld, %lld]",
                                   w, loop, ll(hp), ll(last), ll(whole(0.75 * static_cast<double>(last))),
                                   ll(whole(1.25 * static_cast<double>(last)))));
        hp = fit_to_band(wave, hp, last);
    }
    // Exactly one value is pushed for each wave returned, on this path and on the boss path.
    wave_hp_history_.push_back(hp);
    return wave;
}

// Brings a wave's HP within 75% to 125% of `last`, first by changing counts and then, if that
// falls short, by a health factor. With `last` 1000 the band is 750 to 1250. A wave of 40 GRUNT
// has 2000 HP; if the count may only drop to 30, 1500 HP remain and the factor becomes 1250 /
// 1500, about 0.83.
std::int64_t WaveGenerator::fit_to_band(Wave& wave, std::int64_t hp, std::int64_t last) const {
    const double low = 0.75 * static_cast<double>(last);
    const double high = 1.25 * static_cast<double>(last);
    auto outside = [&](std::int64_t h) {
        double d = static_cast<double>(h);
        return d < low || d > high;
    };
    auto nearer_end = [&](std::int64_t h) { return whole(static_cast<double>(h) < low ? low : high); };
    if (!outside(hp)) {
        if (verbose_) engine::log_debug("[WaveGenerator] Wave HP within acceptable range - no adjustment needed");
        return hp;
    }
    std::int64_t target = nearer_end(hp);
    if (verbose_)
        engine::log_debug(text("[WaveGenerator] Wave HP outside range! Adjusting from %lld to target %lld", ll(hp),
                               ll(target)));
    wave = adjust_enemy_counts_in_range(wave, target, hp);
    std::int64_t adjusted = get_wave_hp(wave);
    if (verbose_ && adjusted != hp)
        engine::log_debug(text("[WaveGenerator] After count adjustment: HP changed from %lld to %lld", ll(hp),
                               ll(adjusted)));
    hp = adjusted;
    if (!outside(hp)) {
        if (verbose_) engine::log_debug("[WaveGenerator] Count adjustment sufficient - no HP modifier needed");
        return hp;
    }
    // Chosen again from the adjusted HP, since the counts have moved since the first target was
    // set.
    std::int64_t final_hp = nearer_end(hp);
    // No factor can raise 0 HP, so the neutral 1.0 avoids a division by zero.
    double m = hp == 0 ? 1.0 : static_cast<double>(final_hp) / static_cast<double>(hp);
    if (verbose_)
        engine::log_debug(text("[WaveGenerator] Applying HP modifier: %f (adjusting from %lld to %lld)", m, ll(hp),
                               ll(final_hp)));
    add_hp_modifier_to_wave(wave, m);
    // Returns the HP with the factor counted in, which get_wave_hp would not show, so the next
    // wave is compared with the real strength of this one.
    return final_hp;
}

Wave WaveGenerator::get_next_template_wave(int wave_index) {
    const int w = wave_index;
    const int templates = templates_in_wave(w);
    Wave wave;
    wave.entries.reserve(static_cast<size_t>(templates) * 4);
    // Each further template is asked for with an index ten lower, so later additions come from
    // earlier stages: wave 25 combines 25, 15 and 5. From wave 1 on, the lowest index asked for
    // stays at 1 or more.
    for (int i = 0; i < templates; ++i) {
        WaveTemplates::FormattedTemplate t =
            wave_templates_.get_random_wave_template(rng_, w, level_, site_, w - 10 * i, i == 0);
        // Only the first template is recorded as the latest one, even though the wave may join
        // several.
        if (i == 0 && t.template_info) {
            last_template_info_ = std::move(t.template_info);
            last_template_info_->wave_index = w;
        }
        for (SpawnEntry& e : t.entries) wave.entries.push_back(std::move(e));
    }
    return wave;
}

Wave WaveGenerator::adjust_enemy_counts_in_range(const Wave& wave, std::int64_t target, std::int64_t current) const {
    // A wave without HP has no scale factor, and dividing by 0 must be avoided.
    if (current == 0) return wave;
    const double f = static_cast<double>(target) / static_cast<double>(current);
    if (verbose_)
        engine::log_debug(text("[WaveGenerator] Count adjustment - Scale factor: %f (target: %lld, current: %lld)", f,
                               ll(target), ll(current)));
    Wave out = wave;
    bool changed = false;
    for (SpawnEntry& e : out.entries) {
        // Entries without a range, such as those from the level's tables, keep their counts.
        if (!e.original_count_range) {
            if (verbose_)
                engine::log_debug(text("[WaveGenerator]   %s: count %lld (fixed, no range adjustment)", name_of(e.type),
                                       ll(e.count)));
            continue;
        }
        const auto [lo, hi] = *e.original_count_range;
        // The step limit is a quarter of the range, fractional for most ranges;
        // a count moves by its whole part (the bound cut towards the old count).
        const double step = static_cast<double>(hi - lo) * 0.25;
        // With a range of 20 to 60 the step is 10, so 40 can reach 30 or 50 at most. A range of 1
        // to 3 gives 0.5 and so no movement at all.
        const std::int64_t whole_step = whole(step + 1e-9);
        // The desired count ignores the limits: 40 scaled by 0.625 wants 25, and the step then
        // holds it at 30.
        const std::int64_t desired = round_half_away(static_cast<double>(e.count) * f);
        std::int64_t count = e.count;
        if (desired < e.count) count = std::max(desired, e.count - whole_step);
        else if (desired > e.count) count = std::min(desired, saturating_add(e.count, whole_step));
        // Clamping needs `lo` to be no greater than `hi`. The final minimum of 1 outranks the
        // range, so no adjusted entry vanishes.
        count = std::max<std::int64_t>(std::clamp(count, lo, hi), 1);
        if (verbose_) {
            if (count != e.count)
                engine::log_debug(text("[WaveGenerator]   %s: count %lld -> %lld (%s, range: [%lld, %lld], max change: %.1f, "
                                       "desired: %lld)",
                                       name_of(e.type), ll(e.count), ll(count), count < e.count ? "reduced" : "increased",
                                       ll(lo), ll(hi), step, ll(desired)));
            else
                engine::log_debug(text("[WaveGenerator]   %s: count %lld (unchanged, range: [%lld, %lld], max change: %.1f)",
                                       name_of(e.type), ll(e.count), ll(lo), ll(hi), step));
        }
        if (count != e.count) changed = true;
        e.count = count;
    }
    if (verbose_ && !changed)
        engine::log_debug("[WaveGenerator] No count adjustments made (all counts at range limits or fixed)");
    return out;
}

void WaveGenerator::add_hp_modifier_to_wave(Wave& wave, double modifier) const {
    if (verbose_)
        engine::log_debug(text("[WaveGenerator] Adding endless_hp_adjustment modifier: %f to all enemies in wave", modifier));
    for (SpawnEntry& e : wave.entries) {
        // Every entry gets the same factor, so the proportions between the enemies stay as they
        // were.
        e.props.set("endless_hp_adjustment", PropValue{modifier});
        if (verbose_) engine::log_debug(text("[WaveGenerator]   %s: endless_hp_adjustment = %f", name_of(e.type), modifier));
    }
}

Wave WaveGenerator::get_boss_wave(int wave_index) const {
    const int w = wave_index;
    const int n = normal_wave_count();
    const SpawnEntry* found = nullptr;
    // Searches from the last wave backwards but through each wave's entries forwards, so the first
    // boss of the latest wave that has one is taken. The inner break leaves one loop only; the
    // `found` test ends the other.
    for (auto wave = normal_waves_.rbegin(); wave != normal_waves_.rend() && !found; ++wave)
        for (const SpawnEntry& e : wave->entries)
            if (is_enemy_boss(e.type)) {
                found = &e;
                break;
            }
    if (!found) {
        if (verbose_) engine::log_debug(text("[WaveGenerator] No boss found in normal waves for wave %d", w));
        return {};
    }
    SpawnEntry boss = *found;
    std::int64_t max_health = boss.props.max_health().value_or(base_max_health(boss.type));
    // Written out before the entry is copied, so the extra bosses below share this health whatever
    // their own kind. The multiplier is only logged here, not applied.
    boss.props.set("max_health", PropValue{max_health});
    if (verbose_) {
        double m = get_boss_health_multiplier(w);
        engine::log_debug(text("[WaveGenerator] Boss wave: %s with base %lld HP, will be %lld HP after multiplier (%.2fx)",
                               name_of(boss.type), ll(max_health), ll(whole(static_cast<double>(max_health) * m)), m));
    }

    std::vector<Enemies::Types> allowed;
    if (mode_config_.allowed_bosses && !mode_config_.allowed_bosses->empty()) {
        // Reversed like the default list, so the last boss configured comes first.
        allowed.assign(mode_config_.allowed_bosses->rbegin(), mode_config_.allowed_bosses->rend());
    } else {
        for (Enemies::Types t : boss_order) {
            allowed.push_back(t);
            // Stops at the level's own boss, so bosses later in the order do not appear. Reversed,
            // the list then starts with that boss and goes back to earlier ones.
            if (t == boss.type) break;
        }
        std::reverse(allowed.begin(), allowed.end());
    }

    Wave wave;
    wave.entries.push_back(boss);
    // One more boss for every five waves past the level's own: with 30 level waves, index 44 gives
    // 2.
    const int extra = std::max(0, (w - n) / 5);
    for (int j = 0; j < extra; ++j) {
        SpawnEntry e = boss;
        // Starts at the second place because the wave already holds the level's boss, and wraps
        // around when the list runs out. With three kinds, the extras take places 1, 2, 0, 1.
        e.type = allowed[static_cast<size_t>(j + 1) % allowed.size()];
        e.spawn_point_index = site_.implicit_index(e.type, w);
        if (e.type == Enemies::Types::TWIN_BOSS)
            e.props.set("other_half_spawn_point_index",
                        PropValue{static_cast<std::int64_t>(site_.implicit_index(e.type, std::int64_t{w} + 1))});
        e.count = 1;
        // Wave::schedule counts a delay from the spawn queued before, so for entries that do not
        // overlap the pauses of 3, 6 and 9 seconds add up.
        e.delay = 3.0 * (j + 1);
        wave.entries.push_back(std::move(e));
    }
    return wave;
}

double WaveGenerator::get_health_modifier(int wave_index) const {
    const int w = std::max(0, wave_index);
    const int n = normal_wave_count();
    const bool unrestricted = Levels::is_unrestricted_endless_mode(mode_);
    const double n0 = normal_multiplier(0);
    if (w < n) {
        const double nw = normal_multiplier(w);
        if (!unrestricted) return saturate(nw);
        const double u = unrestricted_base();
        // Runs from 0 on the first level wave to 1 on the last. A level of one wave would divide
        // by zero, so it stays at 0.
        const double t = n <= 1 ? 0.0 : std::clamp(static_cast<double>(w) / (n - 1), 0.0, 1.0);
        const double ramp = 0.5 * u + (u - 0.5 * u) * t;
        // The ramp goes from half the unrestricted base to all of it: a base of 4 gives 2 at first
        // and 4 at the end. Multiplying by `nw / n0` keeps the level's own rises between waves,
        // unless `n0` is 0.
        return saturate(n0 != 0.0 ? nw * ramp / n0 : ramp);
    }
    const double b = unrestricted ? unrestricted_base() : n0;
    // The curve is read at the number of waves past the level's own and held at 20, so further
    // growth comes from the exponential part.
    const double v = health_curve_.sample(std::min(20, w - n));
    double result = b * (1.0 + v * health_curve_multiplier_);
    if (w > START_OF_EXPONENTIAL_GROWTH_WAVE) {
        const int e = w - START_OF_EXPONENTIAL_GROWTH_WAVE;
        // Both base and exponent grow with `e`: at 10 it is 1.115 to the power 10, about 2.97.
        result *= std::pow(1.1 + 0.0075 / 5.0 * e, e);
    }
    return saturate(result);
}

double WaveGenerator::get_boss_health_multiplier(int wave_index) const {
    const int w = std::max(0, wave_index);
    const double l = static_cast<double>(w / 5 + 1);
    // Grows with the square of the five-wave step: wave 34 has `l` 7, giving 1 + 6 * (0.2 + 0.3) =
    // 4.0 before the level's boss factor.
    double result = 1.0 + (l - 1.0) * (0.2 + 0.05 * (l - 1.0));
    result *= boss_health_base_multiplier_;
    if (w > START_OF_EXPONENTIAL_GROWTH_WAVE) {
        const int e = w - START_OF_EXPONENTIAL_GROWTH_WAVE;
        // Unlike for ordinary enemies, the integer division raises the base only every fifth wave:
        // 1.1075 at `e` 9 and 1.115 at 10.
        result *= std::pow(1.1 + 0.0075 * (e / 5), e);
    }
    if (Levels::is_unrestricted_endless_mode(mode_)) {
        const double n0 = normal_multiplier(0);
        // Scales bosses by the ratio of the unrestricted base to the normal one; a zero normal
        // factor skips this to avoid dividing by it.
        if (n0 != 0.0) result *= unrestricted_base() / n0;
    }
    return saturate(result);
}
