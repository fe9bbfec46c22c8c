/*
 * Builds a fixed table of endless wave templates and turns drawn rows into spawn entries. The
 * constructor fills the table and, in step with it, an id and a description per row. A selection
 * draws row indices from the caller's generator until one passes the gates, then formats that row,
 * which may draw again for its counts. The result therefore depends on the order of calls on that
 * generator as well as on its seed. Between calls the object changes only its count of selections
 * that ran dry, which also silences repeated log lines, and its verbose flag.
 */
#include "levels/wave_templates.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "engine/core/log.h"
#include "levels/levels.h"

namespace {
using T = Enemies::Types;
using Entry = WaveTemplates::Entry;
using Row = WaveTemplates::WaveTemplate;

// Equal ends make ranged() false, so formatting takes the count as it stands, without a random
// draw and without scaling by wave.
WaveTemplates::Count n(std::int64_t c) { return {c, c}; }
WaveTemplates::Count n(std::int64_t low, std::int64_t high) { return {low, high}; }
WaveTemplates::Cooldown cd(double s) { return {s, s, false}; }
// The first value belongs to the low end of the count range and the second to the high end. The
// table's pairs all put the shorter wait second, so a bigger group also spawns faster.
WaveTemplates::Cooldown cd(double first, double second) { return {first, second, true}; }
Entry e(T type, WaveTemplates::Count count, WaveTemplates::Cooldown cooldown, bool overlaps = false) {
    return Entry{type, count, cooldown, overlaps};
}
constexpr bool OV = true;

// Filled by position in the table: {3, {}, 5} means level place 3 or later, no upper level gate,
// wave index 5 or later. There is no slot for a last wave, so each row built here falls back to
// DEFAULT_MAX_WAVE_INDEX.
struct Gates {
    std::optional<int> min_level, max_level, min_wave;
};
// Takes the entries and the id by value and moves them in. An empty id is allowed: get_template_id
// then derives one from the entries.
Row row(Gates g, std::vector<Entry> entries, std::string id = {}) {
    Row r;
    r.id = std::move(id);
    r.min_level_index = g.min_level;
    r.max_level_index = g.max_level;
    r.min_wave_index = g.min_wave;
    r.waves = std::move(entries);
    return r;
}
// Leaves the entry list empty, because the entries depend on the spawn site and are built at
// format time by function_entries. Code that reads `waves` has to test is_function() first.
Row function_row(Gates g, WaveTemplates::Function f) {
    Row r = row(g, {});
    r.function = f;
    return r;
}

// The position of a row is its template index. Selection draws from 0 to TEMPLATE_COUNT - 1 and
// indexes the table unchecked, so the number of rows pushed must equal that constant. Inserting,
// removing or reordering rows, or changing a gate, changes the waves a given seed produces.
std::vector<Row> build_table() {
    using F = WaveTemplates::Function;
    std::vector<Row> t;
    t.reserve(WaveTemplates::TEMPLATE_COUNT);
    // 0
    t.push_back(row({3, 10, 1}, {e(T::GRUNT, n(10, 30), cd(0.5)), e(T::SHIELDER, n(1), cd(3.0), OV),
                                 e(T::GRUNT_ELITE, n(2, 8), cd(0.5))}));
    // 1
    t.push_back(function_row({}, F::GRUNTS_AT_EVERY_SPAWN_POINT));
    // 2..4
    t.push_back(row({{}, {}, 1}, {e(T::GRUNT, n(5, 100), cd(0.75, 0.3))}));
    t.push_back(row({{}, {}, 1}, {e(T::GRUNT, n(20, 40), cd(0.5, 0.3))}));
    // A first wave of 0 equals the default, so it gates nothing; its one effect is that the
    // description shows "W0+".
    t.push_back(row({{}, {}, 0}, {e(T::GRUNT_ELITE, n(2, 20), cd(0.75))}));
    // 5
    t.push_back(row({3, {}, 5}, {e(T::GRUNT, n(10, 50), cd(0.5)), e(T::GRUNT_ELITE, n(2, 40), cd(0.75)),
                                 e(T::RUNNER_ELITE, n(2, 20), cd(0.5))}));
    // 6
    t.push_back(row({}, {e(T::GRUNT, n(24), cd(0.75)), e(T::GRUNT_ELITE, n(2), cd(1.5))}));
    // 7
    t.push_back(function_row({2, {}, 5}, F::SHIELDED_GRUNTS_AT_EVERY_SPAWN_POINT));
    // 8, 9
    t.push_back(row({3, {}, {}}, {e(T::RUNNER, n(5, 40), cd(0.35, 0.1))}));
    // All counts here are fixed, so the row gives 20 + 5 + 20 = 45 enemies at any wave it is
    // played.
    t.push_back(row({3, {}, {}}, {e(T::RUNNER, n(20), cd(0.15)), e(T::RUNNER_ELITE, n(5), cd(0.15)),
                                  e(T::RUNNER, n(20), cd(0.15))}));
    // 10
    t.push_back(row({2, {}, {}}, {e(T::GRUNT, n(5, 15), cd(0.4, 0.3)), e(T::RUNNER, n(3, 10), cd(0.25, 0.1)),
                                  e(T::GRUNT, n(5, 15), cd(0.4, 0.3))}));
    // 11
    t.push_back(row({2, {}, 3}, {e(T::GRUNT, n(8, 20), cd(0.35, 0.25)), e(T::GRUNT_ELITE, n(2, 8), cd(0.4, 0.35)),
                                 e(T::GRUNT, n(8, 20), cd(0.35, 0.25))}));
    // 12
    t.push_back(row({3, {}, {}}, {e(T::RUNNER, n(5, 20), cd(0.1, 0.05)), e(T::GRUNT, n(8, 25), cd(0.35, 0.25)),
                                  e(T::GRUNT_ELITE, n(1, 5), cd(0.4, 0.35)), e(T::GRUNT, n(8, 25), cd(0.35, 0.25)),
                                  e(T::RUNNER, n(5, 20), cd(0.1, 0.05))}));
    // 13
    t.push_back(row({3, {}, 3}, {e(T::GRUNT, n(8, 15), cd(0.3, 0.25)), e(T::RUNNER_ELITE, n(1, 5), cd(0.25, 0.15)),
                                 e(T::GRUNT, n(8, 15), cd(0.3, 0.25)), e(T::RUNNER_ELITE, n(2, 6), cd(0.25, 0.15)),
                                 e(T::GRUNT, n(8, 15), cd(0.3, 0.25))}));
    // 14
    t.push_back(row({3, {}, 4},
                    {e(T::GRUNT_ELITE, n(6, 20), cd(0.4, 0.35)), e(T::RUNNER_ELITE, n(4, 15), cd(0.25, 0.15)),
                     e(T::GRUNT_ELITE, n(6, 20), cd(0.4, 0.35))},
                    "GRUNT_ELITE_RUNNER_ELITE_GRUNT_ELITE"));
    // 15
    t.push_back(row({3, {}, 2}, {e(T::RUNNER, n(5, 10), cd(0.15, 0.05)), e(T::RUNNER_ELITE, n(3, 10), cd(0.25, 0.15)),
                                 e(T::RUNNER, n(5, 10), cd(0.15, 0.05))}));
    // 16
    t.push_back(row({4, {}, 3}, {e(T::GRUNT, n(5, 20), cd(0.5, 0.35)), e(T::RUNNER_ELITE, n(5, 25), cd(0.5, 0.25)),
                                 e(T::RUNNER, n(5, 15), cd(0.1, 0.05)), e(T::GRUNT, n(5, 20), cd(0.5, 0.35)),
                                 e(T::GRUNT_ELITE, n(3, 10), cd(0.5, 0.4))}));
    // 17
    t.push_back(row({5, {}, {}}, {e(T::LEAPER, n(4, 15), cd(0.75, 0.5)), e(T::LEAPER_ELITE, n(1, 5), cd(0.75, 0.5)),
                                  e(T::GRUNT, n(10, 30), cd(0.5, 0.35)), e(T::GRUNT_ELITE, n(1, 5), cd(1.0, 0.75))}));
    // 18
    t.push_back(row({5, {}, 4}, {e(T::GRUNT_ELITE, n(10, 30), cd(0.75, 0.5)), e(T::LEAPER_ELITE, n(3, 12), cd(0.75, 0.5))}));
    // 19
    t.push_back(row({4, {}, 3}, {e(T::SHIELDER, n(1, 3), cd(4.0, 2.0)), e(T::GRUNT_ELITE, n(10, 25), cd(1.0, 0.75), OV),
                                 e(T::RUNNER, n(8, 20), cd(0.1, 0.05)), e(T::LEAPER, n(5, 15), cd(0.1, 0.05))}));
    // 20
    t.push_back(row({3, {}, 5}, {e(T::LEAPER, n(5, 10), cd(0.5, 0.35)), e(T::LEAPER_ELITE, n(2, 5), cd(0.5, 0.35)),
                                 e(T::LEAPER, n(5, 10), cd(0.5, 0.35)), e(T::LEAPER_ELITE, n(2, 5), cd(0.5, 0.35)),
                                 e(T::LEAPER, n(5, 10), cd(0.5, 0.35))}));
    // 21
    t.push_back(row({4, {}, 5}, {e(T::LEAPER, n(5, 20), cd(0.5, 0.35)), e(T::LEAPER_ELITE, n(2, 10), cd(0.5, 0.35)),
                                 e(T::LEAPER, n(5, 20), cd(0.5, 0.35)), e(T::LEAPER_ELITE, n(2, 10), cd(0.5, 0.35)),
                                 e(T::LEAPER, n(5, 20), cd(0.5, 0.35))}));
    // 22
    t.push_back(row({6, {}, 4}, {e(T::GRUNT_ELITE, n(10, 25), cd(0.5, 0.35)), e(T::RUNNER_ELITE, n(8, 20), cd(0.35, 0.25))}));
    // 23
    t.push_back(row({7, {}, 5}, {e(T::RUNNER_ELITE, n(10, 30), cd(0.5, 0.25)), e(T::LEAPER_ELITE, n(5, 15), cd(0.5, 0.35)),
                                 e(T::RUNNER, n(8, 20), cd(0.1, 0.05)), e(T::GRUNT_ELITE, n(10, 25), cd(0.5, 0.35))}));
    // 24
    t.push_back(row({8, {}, 5},
                    {e(T::RUNNER, n(15, 40), cd(0.1, 0.05)), e(T::RUNNER_ELITE, n(8, 20), cd(0.15, 0.05)),
                     e(T::RUNNER, n(20, 50), cd(0.05, 0.02))},
                    "RUNNER_ELITE_RUNNER_WAVE"));
    // 25
    t.push_back(row({8, {}, 6},
                    {e(T::GRUNT, n(25, 60), cd(0.15, 0.1)), e(T::RUNNER_ELITE, n(10, 25), cd(0.1, 0.05)),
                     e(T::RUNNER, n(15, 40), cd(0.05, 0.02)), e(T::GRUNT, n(30, 70), cd(0.1, 0.05)),
                     e(T::GRUNT_ELITE, n(15, 35), cd(0.15, 0.1))},
                    "GRUNT_RUNNER_ELITE_GRUNT_ELITE_WAVE"));
    // 26
    t.push_back(row({9, {}, 5}, {e(T::SHIELDER, n(1, 2), cd(0.25, 0.15)), e(T::LEAPER, n(8, 25), cd(0.5, 0.35)),
                                 e(T::SHIELDER, n(1, 2), cd(0.25, 0.15)), e(T::LEAPER_ELITE, n(5, 20), cd(0.5, 0.35)),
                                 e(T::SHIELDER, n(1, 2), cd(0.25, 0.15)), e(T::GRUNT_ELITE, n(10, 30), cd(0.75, 0.5)),
                                 e(T::RUNNER_ELITE, n(8, 25), cd(0.5, 0.35))}));
    // 27
    t.push_back(row({9, {}, 6}, {e(T::GRUNT_ELITE, n(15, 40), cd(0.75, 0.5)), e(T::RUNNER_ELITE, n(20, 50), cd(0.5, 0.35)),
                                 e(T::LEAPER_ELITE, n(10, 30), cd(0.5, 0.35)), e(T::GRUNT_ELITE, n(15, 40), cd(0.75, 0.5))}));
    // 28
    {
        // Six groups of one SHIELDER and five GRUNT_ELITE make 12 entries: 6 shielders and 30
        // elites in total. The counts are fixed, so the high wave gate is what keeps this mix out
        // of early waves.
        std::vector<Entry> alternating;
        for (int i = 0; i < 6; ++i) {
            alternating.push_back(e(T::SHIELDER, n(1), cd(0.25)));
            alternating.push_back(e(T::GRUNT_ELITE, n(5), cd(0.5)));
        }
        t.push_back(row({5, {}, 20}, std::move(alternating)));
    }
    // 29..31
    t.push_back(row({2, {}, 1}, {e(T::GRUNT, n(15, 70), cd(0.35, 0.2))}));
    t.push_back(row({4, {}, 4}, {e(T::GRUNT_ELITE, n(8, 25), cd(0.75, 0.5))}));
    t.push_back(row({3, {}, 2}, {e(T::GRUNT, n(10, 30), cd(0.35, 0.25)), e(T::GRUNT_ELITE, n(4, 12), cd(0.4, 0.35)),
                                 e(T::RUNNER, n(5, 15), cd(0.15, 0.1)), e(T::RUNNER_ELITE, n(2, 8), cd(0.25, 0.15)),
                                 e(T::GRUNT, n(10, 30), cd(0.35, 0.25)), e(T::GRUNT_ELITE, n(4, 12), cd(0.4, 0.35))}));
    return t;
}

// Gives the debug lines a printable name for a type without one. Returning a std::string also
// supplies the terminating null that %s needs and a string_view does not promise.
std::string type_text(Enemies::Types type) {
    std::string_view name = Enemies::type_name(type);
    return name.empty() ? std::string("Unknown") : std::string(name);
}

// The range ends are exact decimals on paper; a hair of slack keeps 13.999...
// from a binary 0.7 on the intended 14.
constexpr double WHOLE_SLACK = 1e-9;
// Cuts the fraction off rather than rounding, so 17.9 gives 17; the slack matters only for values
// a hair below a whole number.
std::int64_t whole_part(double v) { return static_cast<std::int64_t>(v + WHOLE_SLACK); }

// Emits exactly two entries per regular spawn point, in the order of the site's list.
// format_template relies on that pairing when it assigns spawn points. A site without regular
// points gives an empty list.
std::vector<Entry> function_entries(const Row& row, engine::Rng& rng, const EndlessSpawnSite& site) {
    std::vector<Entry> out;
    if (row.function == WaveTemplates::Function::GRUNTS_AT_EVERY_SPAWN_POINT) {
        for (size_t i = 0; i < site.regular_spawn_point_indices.size(); ++i) {
            out.push_back(e(T::GRUNT, n(12), cd(0.75)));
            out.push_back(e(T::GRUNT_ELITE, n(1), cd(1.5)));
        }
    } else if (row.function == WaveTemplates::Function::SHIELDED_GRUNTS_AT_EVERY_SPAWN_POINT) {
        // Drawn once before the loop, so the GRUNT groups at all spawn points have the same size.
        // It uses the full 10 to 30 whatever the wave, and the draw happens even when the site has
        // no regular points.
        std::int64_t c = rng.randi_range(10, 30);
        for (size_t i = 0; i < site.regular_spawn_point_indices.size(); ++i) {
            out.push_back(e(T::SHIELDER, n(1), cd(0.25)));
            out.push_back(e(T::GRUNT, n(c), cd(0.5)));
        }
    }
    return out;
}
} // namespace

// ids_ and descriptions_ run parallel to templates_ and are read with the same index. The table
// does not change after construction, so they stay in step.
WaveTemplates::WaveTemplates() : templates_(build_table()) {
    for (const WaveTemplate& row : templates_) {
        ids_.push_back(get_template_id(row));
        descriptions_.push_back(_get_template_description(row));
    }
}

const WaveTemplates::WaveTemplate& WaveTemplates::get_wave_template(int template_index) const {
    if (template_index < 0 || template_index >= static_cast<int>(templates_.size())) {
        engine::log_warning("Wave template " + std::to_string(template_index) + " does not exist; using row 0");
        return templates_.front();
    }
    return templates_[static_cast<size_t>(template_index)];
}

// Both ends of each gate are inclusive. A row with just one level bound takes the other from the
// defaults: {3, {}, 5} passes places 3 to 10 from wave 5 to wave 1000. A row with no level bound
// skips the level test altogether, so it also accepts a place outside 1 to 10.
bool WaveTemplates::can_play_template(const WaveTemplate& row, int wave_index, int level_index) {
    int min_wave = row.min_wave_index.value_or(DEFAULT_MIN_WAVE_INDEX);
    int max_wave = row.max_wave_index.value_or(DEFAULT_MAX_WAVE_INDEX);
    if (wave_index < min_wave || wave_index > max_wave) return false;
    if (row.min_level_index || row.max_level_index) {
        int min_level = row.min_level_index.value_or(DEFAULT_MIN_LEVEL_INDEX);
        int max_level = row.max_level_index.value_or(DEFAULT_MAX_LEVEL_INDEX);
        if (level_index < min_level || level_index > max_level) return false;
    }
    return true;
}

WaveTemplates::FormattedTemplate WaveTemplates::format_template(const WaveTemplate& row, engine::Rng& rng,
                                                                 int wave_index, const EndlessSpawnSite& site) const {
    FormattedTemplate out;
    // Works on its own list, so table rows and function rows share the loop below and the table
    // stays untouched. For a shielded function row this step already takes one draw.
    std::vector<Entry> entries = row.is_function() ? function_entries(row, rng, site) : row.waves;
    if (verbose_) {
        std::string dump = row.is_function() ? "[WaveTemplates] Formatting a function template:"
                                             : "[WaveTemplates] Formatting a template of entries:";
        for (const Entry& en : entries) {
            char buf[160];
            std::snprintf(buf, sizeof buf, " {%s count [%lld, %lld] cooldown [%g, %g]%s}", type_text(en.type).c_str(),
                          static_cast<long long>(en.count.low), static_cast<long long>(en.count.high),
                          en.cooldown.first, en.cooldown.second, en.overlaps_with_previous ? " overlaps" : "");
            dump += buf;
        }
        engine::log_debug(dump);
    }

    // Progress through the run: 0 up to wave index 1, 0.5 at 13, and 1 from 25 on. The clamp also
    // covers wave index 0, which would otherwise give a negative factor and counts below the
    // range.
    double s = std::clamp((wave_index - 1) / 24.0, 0.0, 1.0);
    if (verbose_) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "[WaveTemplates] Wave %d - Scale factor: %.3f", wave_index, s);
        engine::log_debug(buf);
    }

    out.entries.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& en = entries[i];
        SpawnEntry se;
        se.type = en.type;
        se.overlaps_with_previous = en.overlaps_with_previous;
        const std::int64_t a = en.count.low, b = en.count.high;
        // Each ranged entry draws once, in entry order, from a window between 70% and 100% of the
        // progress through its range. For [10, 30], wave 1 gives just 10, wave 13 gives 17 to 20,
        // and wave 25 gives 24 to 30. Since 0.7 * s never exceeds s, low cannot pass high.
        if (en.count.ranged()) {
            double span = static_cast<double>(b - a);
            std::int64_t low = whole_part(static_cast<double>(a) + span * (0.7 * s));
            std::int64_t high = whole_part(static_cast<double>(a) + span * s);
            se.count = rng.randi_range(static_cast<int>(low), static_cast<int>(high));
            if (verbose_) {
                char buf[200];
                std::snprintf(buf, sizeof buf,
                              "[WaveTemplates]   %s: Original range [%lld, %lld] -> Effective range [%lld, %lld] -> "
                              "Selected: %lld",
                              type_text(en.type).c_str(), static_cast<long long>(a), static_cast<long long>(b),
                              static_cast<long long>(low), static_cast<long long>(high),
                              static_cast<long long>(se.count));
                engine::log_debug(buf);
            }
        } else {
            se.count = a;
        }
        // Keeps the full table range, not the narrower window the count was drawn from. A fixed
        // count records a range of zero width.
        se.original_count_range = std::make_pair(a, b);
        if (en.cooldown.pair) {
            // Interpolates by the drawn count's place in the full range: 20 from [10, 30] with
            // cooldown [0.5, 0.35] gives 0.5 - 0.15 * 10 / 20 = 0.425 seconds. The ranged() test
            // also prevents a division by zero when both ends are equal.
            se.spawn_cooldown = en.count.ranged()
                                    ? en.cooldown.first + (en.cooldown.second - en.cooldown.first) *
                                                              static_cast<double>(se.count - a) /
                                                              static_cast<double>(b - a)
                                    : en.cooldown.first;
        } else {
            se.spawn_cooldown = en.cooldown.first;
        }
        // Function rows place each pair of entries at one regular spawn point.
        if (row.is_function() && !site.regular_spawn_point_indices.empty())
            se.spawn_point_index = site.regular_spawn_point_indices[(i / 2) % site.regular_spawn_point_indices.size()];
        out.entries.push_back(std::move(se));
    }
    return out;
}

// The gates look at `wave_index`, while the counts scale with the format index, so a caller can
// pick a row for one wave and size it for another.
WaveTemplates::FormattedTemplate WaveTemplates::get_random_wave_template(engine::Rng& rng, int wave_index,
                                                                         LevelType level, const EndlessSpawnSite& site,
                                                                         int format_wave_index, bool with_info) {
    const int level_index = Levels::get_level_order(level);
    const int format_index = format_wave_index == -1 ? wave_index : format_wave_index;
    int drawn = 0;
    for (int draw = 0; draw < MAX_DRAWS; ++draw) {
        // Rows are drawn with replacement and a rejected one still uses up a draw. At wave 0 of
        // level place 1 just rows 1, 4 and 6 can pass, so several misses in a row are normal
        // there.
        drawn = rng.randi_range(0, TEMPLATE_COUNT - 1);
        const WaveTemplate& row = templates_[static_cast<size_t>(drawn)];
        if (!can_play_template(row, wave_index, level_index)) {
            // Past the last gated wave every draw fails; once a selection has run
            // dry these lines would only repeat, so they stop.
            if (verbose_ && exhausted_selections_ == 0) {
                char buf[200];
                std::snprintf(buf, sizeof buf,
                              "cannot play template: wave_index=%d level_index=%d (template: wave [%d, %d] level [%s, %s])",
                              wave_index, level_index, row.min_wave_index.value_or(DEFAULT_MIN_WAVE_INDEX),
                              row.max_wave_index.value_or(DEFAULT_MAX_WAVE_INDEX),
                              row.min_level_index ? std::to_string(*row.min_level_index).c_str() : "none",
                              row.max_level_index ? std::to_string(*row.max_level_index).c_str() : "none");
                engine::log_debug(buf);
            }
            continue;
        }
        FormattedTemplate out = format_template(row, rng, format_index, site);
        out.index = drawn;
        // In verbose mode the record is built for the log line even if the caller did not ask for
        // it; it is attached to the result only when `with_info` is set.
        if (!with_info && !verbose_) return out;
        TemplateInfo info;
        info.index = drawn;
        info.id = ids_[static_cast<size_t>(drawn)];
        info.wave_index = wave_index;
        info.level_index = level_index;
        info.description = descriptions_[static_cast<size_t>(drawn)];
        info.counts = _get_wave_counts_string(out.entries);
        if (verbose_) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "[WaveTemplates] Selected Template #%d for Wave %d (Level %d, Format Wave %d): ",
                          drawn, wave_index, level_index, format_index);
            engine::log_debug(std::string(buf) + info.description + " - Counts: " + info.counts);
        }
        if (with_info) out.template_info = std::move(info);
        return out;
    }

    // The increment runs on each dry selection, but the warning appears on the first one alone.
    // From wave index 1001 on no row in the table can pass, so each selection there spends all its
    // draws and ends here.
    if (exhausted_selections_++ == 0) {
        char buf[200];
        std::snprintf(buf, sizeof buf,
                      "[WaveTemplates] No template passed its gates in %d draws for wave %d (level %d); using the last "
                      "row drawn regardless. Later misses are counted, not logged.",
                      MAX_DRAWS, wave_index, level_index);
        engine::log_warning(buf);
    }
    // `drawn` still holds the index of the last rejected row. The result has no template_info,
    // which is how a caller can tell it from a row that passed its gates.
    FormattedTemplate out = format_template(templates_[static_cast<size_t>(drawn)], rng, format_index, site);
    out.index = drawn;
    return out;
}

// An explicit id wins, then the function marker, then the entry names joined in order with repeats
// kept. Ids are not unique: both function rows share one, and so do rows 2, 3 and 29, which each
// hold a single GRUNT entry. Use the index to identify a row.
std::string WaveTemplates::get_template_id(const WaveTemplate& row) {
    if (!row.id.empty()) return row.id;
    if (row.is_function()) return "DYNAMIC_FUNCTION";
    std::string id;
    for (const Entry& en : row.waves) {
        if (!id.empty()) id += '_';
        id += Enemies::type_name(en.type);
    }
    return id.empty() ? std::string("UNKNOWN") : id;
}

// Names each enemy type once, in order of first appearance: the five entries of row 12 give three
// names. Gates appear only where the row sets them, so row 0 ends in "(L3+, L10-, W1+)" and row 6
// has no brackets.
std::string WaveTemplates::_get_template_description(const WaveTemplate& row) {
    std::string text = "[" + get_template_id(row) + "] ";
    if (row.is_function()) {
        text += "Dynamic (function)";
    } else {
        std::vector<Enemies::Types> seen;
        for (const Entry& en : row.waves) {
            if (std::find(seen.begin(), seen.end(), en.type) != seen.end()) continue;
            // The separator depends on `seen` still lacking the current type, so this test has to
            // come before the push_back.
            if (!seen.empty()) text += " + ";
            seen.push_back(en.type);
            text += Enemies::type_name(en.type);
        }
    }
    std::vector<std::string> gates;
    if (row.min_level_index) gates.push_back("L" + std::to_string(*row.min_level_index) + "+");
    if (row.max_level_index) gates.push_back("L" + std::to_string(*row.max_level_index) + "-");
    if (row.min_wave_index) gates.push_back("W" + std::to_string(*row.min_wave_index) + "+");
    if (row.max_wave_index) gates.push_back("W" + std::to_string(*row.max_wave_index) + "-");
    if (!gates.empty()) {
        text += " (";
        for (size_t i = 0; i < gates.size(); ++i) text += (i ? ", " : "") + gates[i];
        text += ")";
    }
    return text;
}

// Lists the drawn counts entry by entry, without adding up repeated types. Types without a name
// are left out, and "N/A" stands for a list with nothing to show, such as a function row on a site
// with no regular spawn points.
std::string WaveTemplates::_get_wave_counts_string(const std::vector<SpawnEntry>& entries) {
    std::string text;
    for (const SpawnEntry& en : entries) {
        std::string_view name = Enemies::type_name(en.type);
        if (name.empty()) continue;
        if (!text.empty()) text += ", ";
        text += name;
        text += ':';
        text += std::to_string(en.count);
    }
    return text.empty() ? std::string("N/A") : text;
}
