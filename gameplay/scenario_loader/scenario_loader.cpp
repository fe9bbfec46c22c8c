/*
 * Converts scenario records to and from JSON text, and gathers the run in memory from the services
 * and the level's static action list. Saving and exporting both take the long way round:
 * get_last_played_scenario writes the run as text, load_scenario_from_json reads it back with its
 * checks, and the resulting record is adjusted and written out again. A run that would not load is
 * therefore not saved. Reading from disk ends in the same parser, whichever path the text came
 * from.
 */
#include "gameplay/scenario_loader/scenario_loader.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/user_files.h"
#include "entities/tower/tower_type.h"
#include "gameplay/level/level.h"
#include "levels/levels.h"
#include "utilities/services.h"
#include "utilities/tokens.h"
#include "utilities/upgrades.h"

using nlohmann::json;

namespace {

// Null both when no services are running and when this one is not registered; callers then leave
// the matching record fields at their defaults.
template <class T>
T* find_service() {
    Services* s = Services::current();
    return s ? s->find<T>() : nullptr;
}

// The constant false lets read_action log and leave in one statement. Callers that return an
// optional use it for the warning and return nullopt themselves.
bool fail(std::string_view origin, const std::string& why) {
    engine::log_warning("Scenario " + std::string(origin) + ": " + why + "; not loaded");
    return false;
}

bool read_action(const json& in, PlayerAction& out, std::string_view origin) {
    if (!in.is_object()) return fail(origin, "an action is not an object");
    const auto type = in.find("type");
    if (type == in.end() || !type->is_string()) return fail(origin, "an action has no type");
    std::optional<LevelInterface::ActionType> parsed = PlayerActionNames::type_from_name(type->get<std::string>());
    if (!parsed) return fail(origin, "unknown action type '" + type->get<std::string>() + "'");
    out.type = *parsed;
    const auto coords = in.find("coords");
    // Size and element types are checked before indexing and get. [3, 4] passes; [3, 4.0] is
    // refused, because the library stores 4.0 as a float.
    if (coords == in.end() || !coords->is_array() || coords->size() != 2 || !(*coords)[0].is_number_integer() ||
        !(*coords)[1].is_number_integer())
        return fail(origin, "an action's coords are not two whole numbers");
    out.coords = {(*coords)[0].get<int>(), (*coords)[1].get<int>()};
    // The key may be absent for any action type, but once present it must name a buildable kind,
    // even where the action has no use for it. A null value is refused too.
    if (const auto tower = in.find("tower_type"); tower != in.end()) {
        std::optional<TowerType> kind = tower->is_string() ? tower_type_from_name(tower->get<std::string>()) : std::nullopt;
        if (!kind || *kind == TowerType::BASE) return fail(origin, "unknown tower type " + tower->dump());
        out.tower_type = *kind;
    }
    if (const auto enchant = in.find("enchant"); enchant != in.end()) {
        if (!enchant->is_string()) return fail(origin, "an enchant is not a name");
        const std::string name = enchant->get<std::string>();
        const Enchants::Type kind = Enchants::get_enchant_by_string_id(name);
        // NONE is a real member as well as the answer for a name that is not found, so the text
        // itself has to tell the two apart: "NONE" is accepted, any other name that yields NONE is
        // not.
        if (kind == Enchants::Type::NONE && name != "NONE") return fail(origin, "unknown enchant '" + name + "'");
        out.enchant = kind;
    }
    return true;
}

} // namespace

std::string ScenarioLoader::get_scenario_filename(std::string_view level_id, Mode mode) {
    return "last_scenario_" + std::string(level_id) + "_" + std::string(mode_name(mode)) + ".json";
}

std::optional<ScenarioRecord> ScenarioLoader::load_scenario_from_json(std::string_view text, std::string_view origin) {
    // The last argument turns exceptions off; malformed text then gives a discarded value, which
    // has to be tested before anything else is read from it.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        fail(origin, "JSON Parse Error");
        return std::nullopt;
    }
    if (!doc.is_object()) {
        fail(origin, "the file is not a JSON object");
        return std::nullopt;
    }
    ScenarioRecord r;
    const auto level = doc.find("level");
    if (level == doc.end()) {
        fail(origin, "no level");
        return std::nullopt;
    }
    if (!level->is_string() || !level_type_from_name(level->get<std::string>())) {
        fail(origin, "unknown level " + level->dump());
        return std::nullopt;
    }
    r.level = level->get<std::string>();
    // Both forms are accepted: a member name, or the number that to_json writes. Since saved files
    // hold the number, reordering Mode changes what existing files mean.
    if (const auto mode = doc.find("mode"); mode != doc.end()) {
        if (mode->is_string()) {
            std::optional<Mode> m = mode_from_name(mode->get<std::string>());
            if (!m) {
                fail(origin, "unknown mode '" + mode->get<std::string>() + "'");
                return std::nullopt;
            }
            r.mode = *m;
        } else if (mode->is_number_integer() && mode->get<std::int64_t>() >= 0 &&
                   mode->get<std::int64_t>() <= std::int64_t(Mode::UNRESTRICTED_ENDLESS)) {
            // The range test comes before the cast, which would itself accept any number. It
            // relies on UNRESTRICTED_ENDLESS being the last member of Mode, with the values
            // running from 0 without gaps.
            r.mode = static_cast<Mode>(mode->get<int>());
        } else {
            fail(origin, "mode " + mode->dump() + " names no mode");
            return std::nullopt;
        }
    }
    // Lenient, unlike actions: a value that is not an object is ignored, and entries that are not
    // whole numbers are dropped without a warning. Upgrades are read the same way.
    if (const auto spent = doc.find("tokens_spent"); spent != doc.end() && spent->is_object())
        for (const auto& [k, v] : spent->items())
            if (v.is_number_integer()) r.tokens_spent.emplace_back(k, v.get<std::int64_t>());
    if (const auto actions = doc.find("actions"); actions != doc.end()) {
        if (!actions->is_array()) {
            fail(origin, "actions is not a list");
            return std::nullopt;
        }
        for (const json& a : *actions) {
            PlayerAction action;
            // One bad action rejects the whole record, so a caller does not get a shortened action
            // list.
            if (!read_action(a, action, origin)) return std::nullopt;
            r.actions.push_back(action);
        }
    }
    if (const auto upgrades = doc.find("upgrades"); upgrades != doc.end() && upgrades->is_object())
        for (const auto& [k, v] : upgrades->items())
            if (v.is_number_integer()) r.upgrades.set(k, v.get<int>());
    // Only the exact text "SUCCESS" counts as a success; "success", true or null all become FAIL.
    // An absent key keeps the record's default, SUCCESS.
    if (const auto assertion = doc.find("assertion"); assertion != doc.end())
        r.assertion = assertion->is_string() && assertion->get<std::string>() == "SUCCESS"
                          ? ScenarioRecord::Assertion::SUCCESS
                          : ScenarioRecord::Assertion::FAIL;
    const auto name = doc.find("name");
    // Mirrors to_json, which leaves the name out when it equals the level, so such a record reads
    // back with the same name.
    r.name = name != doc.end() && name->is_string() ? name->get<std::string>() : r.level;
    if (const auto seed = doc.find("seed"); seed != doc.end()) {
        // Unsigned values skip the signed comparison, so seeds above the signed 64-bit maximum,
        // such as 18446744073709551615, are accepted. Negative ones such as -1 are refused.
        if (!seed->is_number_integer() || (seed->is_number_integer() && !seed->is_number_unsigned() && seed->get<std::int64_t>() < 0)) {
            fail(origin, "seed " + seed->dump() + " is not a whole number from 0");
            return std::nullopt;
        }
        r.seed = seed->get<std::uint64_t>();
    }
    if (const auto reached = doc.find("wave_reached"); reached != doc.end()) {
        // The upper bound keeps the later get<int> from narrowing: 2147483647 passes, 2147483648
        // is refused.
        if (!reached->is_number_integer() || reached->get<std::int64_t>() < 0 ||
            reached->get<std::int64_t>() > std::numeric_limits<int>::max()) {
            fail(origin, "wave_reached " + reached->dump() + " is not a whole number from 0");
            return std::nullopt;
        }
        r.wave_reached = reached->get<int>();
    }
    return r;
}

std::optional<ScenarioRecord> ScenarioLoader::load_scenario_file(const std::string& path) {
    std::optional<std::string> text = engine::user_files::read_file_at(path);
    if (!text) {
        engine::log_warning("Scenario " + path + ": cannot be read; not loaded");
        return std::nullopt;
    }
    return load_scenario_from_json(*text, path);
}

// The library's default object type sorts its keys, so the output order is alphabetical and does
// not follow the assignments here. dump() without an indent gives a single line.
std::string ScenarioLoader::to_json(const ScenarioRecord& record) {
    json out = json::object();
    out["level"] = record.level;
    out["mode"] = int(record.mode);
    json spent = json::object();
    for (const auto& [k, v] : record.tokens_spent) spent[k] = v;
    out["tokens_spent"] = spent;
    json actions = json::array();
    for (const PlayerAction& a : record.actions) {
        json item = json::object();
        item["type"] = std::string(PlayerActionNames::type_name(a.type));
        item["coords"] = json::array({a.coords.x, a.coords.y});
        // Written only for the action type that uses it. A stray tower_type on another action is
        // read by read_action but is gone after the record is written again; enchant follows the
        // same rule.
        if (a.type == LevelInterface::ActionType::BUILD_TOWER && a.tower_type) item["tower_type"] = std::string(tower_type_name(*a.tower_type));
        if (a.type == LevelInterface::ActionType::ENCHANT_TOWER && a.enchant)
            item["enchant"] = std::string(Enchants::get_enchant_string_id(*a.enchant));
        actions.push_back(item);
    }
    out["actions"] = actions;
    json upgrades = json::object();
    for (const auto& [name, lvl] : record.upgrades) upgrades[name] = lvl;
    out["upgrades"] = upgrades;
    out["assertion"] = record.assertion == ScenarioRecord::Assertion::SUCCESS ? "SUCCESS" : "FAIL";
    if (!record.name.empty() && record.name != record.level) out["name"] = record.name;
    // Tests for presence, not value, so a seed of 0 is still written.
    if (record.seed) out["seed"] = *record.seed;
    if (record.wave_reached) out["wave_reached"] = *record.wave_reached;
    return out.dump();
}

std::string ScenarioLoader::get_last_played_scenario() {
    ScenarioRecord r;
    if (Levels* levels = find_service<Levels>()) {
        r.level = std::string(level_type_name(levels->progress().get_last_played_level_type()));
        r.mode = levels->progress().last_played_mode;
    }
    if (Tokens* tokens = find_service<Tokens>())
        for (TokenKind kind : Tokens::ALL_TYPES)
            r.tokens_spent.emplace_back(std::string(Tokens::type_name(kind)), tokens->get_spent_tokens(kind));
    // The list is static, so it can be read with no level active. The seed below needs an active
    // level and is left out otherwise.
    r.actions = Level::action_list;
    if (Upgrades* upgrades = find_service<Upgrades>()) r.upgrades = upgrades->get_readable_active_upgrades();
    // A run in memory has no outcome yet; the level's end passes the one it saw.
    r.assertion = ScenarioRecord::Assertion::FAIL;
    r.name = r.level;
    if (Level* active = Level::get_active_level()) r.seed = active->seed;
    return to_json(r);
}

bool ScenarioLoader::save_last_scenario_to_disk(const std::string& level_id, Mode mode, std::optional<bool> won) {
    Services* s = Services::current();
    // The flag can only be read through the services; with none running, the save goes on.
    if (s && s->flags().release) return false;
    if (Level::action_list.empty()) {
        engine::log_info("No actions to save for level " + level_id + " mode " + std::string(mode_name(mode)) +
                         ". Skipping save.");
        return false;
    }
    std::optional<ScenarioRecord> record = load_scenario_from_json(get_last_played_scenario(), "last run");
    if (!record) return false;
    record->level = level_id;
    record->mode = mode;
    // Without `won` the record keeps the FAIL that get_last_played_scenario put in.
    if (won) record->assertion = *won ? ScenarioRecord::Assertion::SUCCESS : ScenarioRecord::Assertion::FAIL;
    const std::string file = std::string(SCENARIO_FOLDER) + "/" + get_scenario_filename(level_id, mode);
    if (!engine::user_files::write_file(file, to_json(*record))) {
        engine::log_warning("Failed to save last scenario to disk: " + file);
        return false;
    }
    return true;
}

bool ScenarioLoader::is_base_name(std::string_view name) {
    // The leading dot test also covers "." and "..", and turns away hidden names such as ".json".
    if (name.empty() || name == "." || name == ".." || name.front() == '.') return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

std::optional<ScenarioRecord> ScenarioLoader::export_scenario_build(const std::string& name) {
    if (!is_base_name(name)) {
        engine::log_warning("Failed to open file: '" + name + "' is not a file name in the scenario folder");
        return std::nullopt;
    }
    std::optional<ScenarioRecord> record = load_scenario_from_json(get_last_played_scenario(), "last run");
    if (!record) return std::nullopt;
    record->name = name;
    // The name is used as given and no extension is added: exporting "run" writes
    // debug_scenarios/run, which a listing for ".json" does not show.
    const std::string file = path() + "/" + name;
    if (!engine::user_files::write_file(file, to_json(*record))) {
        engine::log_warning("Failed to open file: " + file);
        return std::nullopt;
    }
    return record;
}

std::optional<ScenarioRecord> ScenarioLoader::load_scenario(const std::string& name) {
    if (!is_base_name(name)) {
        engine::log_warning("Failed to open file: '" + name + "' is not a file name in the scenario folder");
        return std::nullopt;
    }
    const std::string file = path() + "/" + name;
    // Takes a path relative to the user data folder, while load_scenario_file hands its path to
    // read_file_at.
    std::optional<std::string> text = engine::user_files::read_file(file);
    if (!text) {
        engine::log_warning("Failed to open file: " + file);
        return std::nullopt;
    }
    return load_scenario_from_json(*text, name);
}

std::vector<std::string> ScenarioLoader::list_scenario_files(std::string_view folder, std::string_view extension) {
    std::vector<std::string> out;
    // The size must exceed the extension's, so a file called just ".json" is skipped. Entries keep
    // the order in which list returns them.
    for (std::string& entry : engine::user_files::list(folder))
        if (entry.size() > extension.size() && entry.ends_with(extension)) out.push_back(std::move(entry));
    return out;
}
