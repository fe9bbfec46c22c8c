/*
 * Plays through the levels of the settings table on paper, adding up enemies, health and tokens
 * from the wave data without spawning anything. `_ready` fetches the level catalogue and the
 * upgrade values, runs `simulate` in one go, logs its report and writes the result as JSON. Within
 * `simulate`, every try adds to a level's totals, while the last try alone supplies its single-run
 * figures. The levels must be handled in table order, as each is compared with the one before and
 * added to the running totals.
 */
#include "sandbox/simulator.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/user_files.h"
#include "entities/enemy/enemies.h"
#include "levels/levels.h"
#include "utilities/services.h"
#include "utilities/upgrades.h"

ENGINE_REGISTER_CLASS(Simulator)

namespace {

// Fixes the order of kinds in the report and the JSON, where the map itself would give them
// alphabetically. A kind missing here would be counted but never shown.
const char* const KINDS[] = {"BASIC", "ADVANCED", "STAR", "TIME", "CHALLENGE"};

// Leaves out kinds with no tokens, whereas `to_json` also writes a zero that is present in the
// map.
void print_tokens(const Simulator::Tokens& t, const std::function<void(const std::string&)>& print) {
    for (const char* kind : KINDS)
        if (auto it = t.find(kind); it != t.end() && it->second > 0) print("  " + std::string(kind) + ": " + std::to_string(it->second));
}

long long amount_of(const Simulator::Tokens& t, const char* kind) {
    auto it = t.find(kind);
    return it == t.end() ? 0 : it->second;
}

} // namespace

// The first level has a fixed three tries; for the others the empty value means one try per wave.
const std::vector<Simulator::Settings>& Simulator::level_settings() {
    static const std::vector<Settings> rows = {
        {LevelType::LEVEL_1, 3, 0}, {LevelType::LEVEL_2, {}, 1}, {LevelType::LEVEL_3, {}, 4},
        {LevelType::LEVEL_4, {}, 5}, {LevelType::LEVEL_5, {}, 5}, {LevelType::LEVEL_6, {}, 5},
        {LevelType::LEVEL_7, {}, 5}, {LevelType::LEVEL_8, {}, 5}, {LevelType::LEVEL_9, {}, 5},
    };
    return rows;
}

int Simulator::waves_on_try(int waves, int t, int tries) {
    if (tries <= 0) return waves;
    // Adding tries - 1 before the division rounds up. Ten waves in three tries give 12/3 = 4, 22/3
    // = 7 and 32/3 = 10, so the last try plays every wave. The product is made in 64 bits so that
    // it cannot overflow an int.
    return int((static_cast<long long>(waves) * t + tries - 1) / tries);
}

Simulator::Output Simulator::simulate(const Levels& levels, const std::function<double(int)>& basic_drop_value,
                                      const std::function<void(const std::string&)>& print) {
    Output out;
    std::optional<Tokens> previous;
    for (const Settings& row : level_settings()) {
        const LevelConfig& config = levels.get_level(row.level);
        // Only the normal mode of each level is simulated.
        const ModeConfig& normal = config.mode_or_normal(Mode::NORMAL);
        print("--------------------------------");
        print(std::string(level_type_name(row.level)));
        LevelResult r;
        r.level_name = std::string(level_type_name(row.level));
        r.waves = int(normal.waves.size());
        r.tries = row.override_tries.value_or(r.waves);
        r.basic_token_drops_level = row.basic_token_drops_level;
        // Suppose two waves are worth 10 tokens each and there are two tries. The first try plays
        // one wave and the second plays both, so `total_tokens` ends at 30 and `tokens_this_level`
        // at 20.
        for (int t = 1; t <= r.tries; ++t) {
            const bool last = t == r.tries;
            const int played = waves_on_try(r.waves, t, r.tries);
            r.wave_enemy_hps.clear();
            for (int w = 0; w < played && w < r.waves; ++w) {
                long long wave_hp = 0;
                for (const SpawnEntry& e : normal.waves[size_t(w)].entries) {
                    // A drop count set on the entry replaces the enemy type's base value; it is
                    // not added to it.
                    const long long drop = e.props.token_drops().value_or(Enemies::get_base_token_drops(e.type));
                    const long long tokens = drop * e.count;
                    // Every token lands under one of these two kinds, so the other kinds never get
                    // an entry here.
                    const char* kind = normal.advanced_token_enemies.contains(e.type) ? "ADVANCED" : "BASIC";
                    r.enemies_killed += e.count;
                    r.total_tokens[kind] += tokens;
                    // Earlier tries count only towards the kills and the total tokens; the rest
                    // describes a single full run.
                    if (!last) continue;
                    r.enemies += e.count;
                    r.tokens_this_level[kind] += tokens;
                    // An entry with its own maximum health sets the wave's total.
                    if (std::optional<std::int64_t> max = e.props.max_health()) {
                        wave_hp = *max * e.count;
                        continue;
                    }
                    // The entry's own multiplier takes precedence over the wave's. The fraction is
                    // dropped once per entry, after multiplying by the count: 7 health at 1.5 for
                    // three enemies is 31.5, counted as 31.
                    const double m = e.props.health_multiplier().value_or(normal.health_multiplier_for_wave(w));
                    wave_hp += static_cast<long long>(Enemies::get_base_max_health(e.type) * m * double(e.count));
                }
                if (last) r.wave_enemy_hps.push_back(wave_hp);
            }
        }
        // Without a value function the bonus factor is plain 1.0; a value of 0.25 makes it 1.25.
        const double drop_bonus = 1.0 + (basic_drop_value ? basic_drop_value(row.basic_token_drops_level) : 0.0);
        for (const char* kind : {"BASIC", "ADVANCED"}) {
            const double mult = drop_bonus * normal.token_multiplier(*token_kind_from_name(kind));
            // Scales the finished sum, so rounding happens once and not per enemy: 101 tokens at
            // 2.5 are 252.5, rounded to 253. The `count` test matters because indexing the map
            // would otherwise create an entry for a kind that was not earned.
            if (r.tokens_this_level.count(kind)) r.tokens_this_level[kind] = std::llround(double(r.tokens_this_level[kind]) * mult);
            if (r.total_tokens.count(kind)) r.total_tokens[kind] = std::llround(double(r.total_tokens[kind]) * mult);
        }
        if (previous) {
            Tokens increase;
            for (const char* kind : KINDS) {
                const long long before = amount_of(*previous, kind), now = amount_of(r.total_tokens, kind);
                // A kind is compared only if both levels paid it out, which also keeps `now`, the
                // divisor, from being zero.
                if (before > 0 && now > 0) increase[kind] = static_cast<long long>((1.0 - double(before) / double(now)) * 100.0);
            }
            r.token_increase_from_last = increase;
        }
        for (const auto& [kind, n] : r.total_tokens) out.totals[kind] += n;

        for (size_t w = 0; w < r.wave_enemy_hps.size(); ++w)
            print("HP for wave " + std::to_string(w + 1) + ": " + std::to_string(r.wave_enemy_hps[w]));
        print("Tokens this level:");
        print_tokens(r.tokens_this_level, print);
        print("Enemies: " + std::to_string(r.enemies));
        print("Enemies killed: " + std::to_string(r.enemies_killed));
        print("Basic Token Drops Level: " + std::to_string(r.basic_token_drops_level));
        print("Total tokens this level:");
        print_tokens(r.total_tokens, print);
        if (r.token_increase_from_last) {
            print("Token increase from last level:");
            for (const char* kind : KINDS)
                if (auto it = r.token_increase_from_last->find(kind); it != r.token_increase_from_last->end())
                    print("  " + std::string(kind) + ": " + std::to_string(it->second) + "%");
        }
        print("Tries: " + std::to_string(r.tries));
        print("Waves: " + std::to_string(r.waves));
        print("Total accumulated:");
        print_tokens(out.totals, print);
        // Must come before the next line, which moves `r` and its maps away.
        previous = r.total_tokens;
        out.levels.push_back(std::move(r));
    }
    return out;
}

std::string Simulator::Output::to_json() const {
    using nlohmann::ordered_json;
    // Goes through `KINDS` and writes the kinds the map holds; an empty map becomes an empty
    // object, not null.
    auto tokens = [](const Tokens& t) {
        ordered_json o = ordered_json::object();
        for (const char* kind : KINDS)
            if (auto it = t.find(kind); it != t.end()) o[kind] = it->second;
        return o;
    };
    // The ordered variant keeps keys in the order they are assigned, where the default type would
    // sort them.
    ordered_json root = ordered_json::object();
    ordered_json list = ordered_json::array();
    for (const LevelResult& r : levels) {
        ordered_json l = ordered_json::object();
        l["level_name"] = r.level_name;
        l["tries"] = r.tries;
        l["waves"] = r.waves;
        l["basic_token_drops_level"] = r.basic_token_drops_level;
        l["enemies"] = r.enemies;
        l["enemies_killed"] = r.enemies_killed;
        l["wave_enemy_hps"] = r.wave_enemy_hps;
        l["tokens_this_level"] = tokens(r.tokens_this_level);
        l["total_tokens"] = tokens(r.total_tokens);
        // The first level has nothing to compare with, so its object lacks this key altogether.
        if (r.token_increase_from_last) l["token_increase_from_last"] = tokens(*r.token_increase_from_last);
        list.push_back(l);
    }
    root["levels"] = list;
    root["totals"] = tokens(totals);
    return root.dump(2);
}

Simulator::Simulator() : engine::Node("Simulator") {}

void Simulator::_ready() {
    Services* s = Services::current();
    Levels* levels = s ? s->find<Levels>() : nullptr;
    if (!levels) {
        engine::log_warning("simulator: no level catalogue; nothing simulated");
        return;
    }
    // `s` cannot be null here, since a level catalogue was found through it. The upgrades, unlike
    // the levels, are optional.
    Upgrades* upgrades = s->find<Upgrades>();
    // Any missing link, be it the upgrades, the definition or its value, gives 0.0, which leaves
    // the drops without a bonus.
    auto drop_value = [upgrades](int level) {
        const UpgradeDefinition* row = upgrades ? upgrades->definition(UpgradeId::BASIC_TOKEN_DROPS) : nullptr;
        return row && row->value ? row->value->at(level).value : 0.0;
    };
    const Output out = simulate(*levels, drop_value, [](const std::string& line) { engine::log_info(line); });
    if (engine::user_files::write_file(OUTPUT_FILE, out.to_json()))
        engine::log_info(std::string("Simulation written to ") + OUTPUT_FILE);
    else
        engine::log_warning(std::string("Could not open ") + OUTPUT_FILE + " for writing");
}
