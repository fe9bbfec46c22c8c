#include "progression_fixture.h"

#include <gtest/gtest.h>

namespace progression_test {

const std::vector<UpgradeDefinition>& game_catalogue() {
    // Parsed on the first call; later calls share the same rows, so the reference stays valid
    // between tests.
    static const std::vector<UpgradeDefinition> rows = UpgradeCatalogueLoader::load_default().rows;
    return rows;
}

std::vector<UpgradeDefinition> fixture_catalogue() {
    constexpr std::string_view TEXT = R"(# fixture
1 | ARROW_TOWER_UNLOCK | none | BASIC | 1 | 1 | none | | | starts AVAILABLE | ARROW | a.png |
2 | STARTING_GEMS | ARROW_TOWER_UNLOCK | BASIC | 3 | 10, 20, 40 | level × 5 | NUMBER | | | | a.png |
3 | CORE_HEALTH | STARTING_GEMS | BASIC | 2 | 5, 7 | level | NUMBER | | | | a.png |
4 | CORE_HEALTH_2 | CORE_HEALTH | TIME | 1 | 1 each | level × 10 | NUMBER | | | | a.png |
5 | ARROW_TOWER_DAMAGE | ARROW_TOWER_UNLOCK | ADVANCED | 2 | 3, 4 | level × 5 | NUMBER | | | | a.png |
6 | TOWER_UPGRADE_UNLOCK | ARROW_TOWER_UNLOCK | BASIC | 1 | 250 | none | | | milestone | | a.png |
7 | TARGETTING | TOWER_UPGRADE_UNLOCK | BASIC | 1 | 5 | level | NUMBER | | | | a.png |
)";
    auto result = UpgradeCatalogueLoader::parse(TEXT, UpgradeCatalogueLoader::Inputs::defaults(), "fixture");
    // A malformed row fails here rather than as a puzzling missing upgrade in a later check.
    EXPECT_EQ(result.problems, 0);
    return result.rows;
}

void FakeSave::attach(Upgrades& upgrades, Tokens& tokens) {
    upgrades_ = &upgrades;
    tokens_ = &tokens;
    UpgradeSaveHooks hooks;
    // The hooks and signal handlers capture `this`, so the fake must not be moved once attached.
    hooks.flush_pending_save = [this] {
        if (pending) save_game();
    };
    hooks.load_upgrade_preset = [this](int index, bool reset) { load_upgrade_preset(index, reset); };
    hooks.save_game = [this] { return save_game(); };
    hooks.loaded_preset_level = [this](int index, std::string_view name) {
        return static_cast<int>(loaded.get_int(section_key(index), name, 0));
    };
    upgrades.set_save_hooks(std::move(hooks));
    upgrades.level_changed.connect([this](UpgradeId) { pending = true; });
    tokens.tokens_changed.connect([this] { pending = true; });
}

std::optional<UpgradeBuild> FakeSave::loaded_section(int index) const {
    std::string key = section_key(index);
    if (!loaded.has_section(key)) return std::nullopt;
    UpgradeBuild section;
    for (const std::string& name : loaded.keys(key)) section.set(name, static_cast<int>(loaded.get_int(key, name)));
    return section;
}

bool FakeSave::save_game() {
    engine::ConfigText out;
    int current = upgrades_->current_upgrade_preset_index;
    out.set_int("metadata", "upgrades_version", upgrades_version);
    out.set_int("metadata", "upgrade_preset", current);
    for (int i = 0; i < Upgrades::NUM_UPGRADE_PRESETS; ++i) {
        // Only the active preset is read from the live tree. The others are copied from `loaded`,
        // which must therefore keep its old content until this loop is done.
        std::optional<UpgradeBuild> section = i == current ? upgrades_->get_preset_section() : loaded_section(i);
        if (!section) continue;
        for (const auto& [name, level] : *section)
            out.set_int(section_key(i), Upgrades::get_migrated_upgrade_string(name), level);
        // A build with nothing bought still gets one key, so its section exists when read back.
        if (section->empty()) out.set_int(section_key(i), "ARROW_TOWER_UNLOCK", 0);
    }
    // Only totals are stored; what is left to spend follows from the preset's costs on load.
    for (Tokens::Types type : Tokens::ALL_TYPES) out.set_int("tokens", Tokens::type_name(type), tokens_->get_token_total(type));
    text = out.to_text();
    loaded = engine::ConfigText::parse(text, "fake save");
    pending = false;
    ++saves;
    return true;
}

void FakeSave::load_upgrade_preset(int index, bool reset_before_loading) {
    if (reset_before_loading) upgrades_->reset();
    std::optional<UpgradeBuild> section = loaded_section(index);
    upgrades_->load_preset_section(section ? &*section : nullptr, upgrades_version);
}

void FakeSave::load_slot(Upgrades& upgrades, Tokens& tokens) {
    attach(upgrades, tokens);
    loaded = engine::ConfigText::parse(text, "fake save");
    // Totals must be in place before the section is loaded, since its cost is checked against
    // them.
    tokens.clear_progress();
    upgrades.clear_progress();
    for (Tokens::Types type : Tokens::ALL_TYPES)
        tokens.entry(type).total = static_cast<int>(loaded.get_int("tokens", Tokens::type_name(type)));
    upgrades.current_upgrade_preset_index = static_cast<int>(loaded.get_int("metadata", "upgrade_preset"));
    load_upgrade_preset(upgrades.current_upgrade_preset_index, false);
    // Cleared last, because signals raised during the load would mark the save as pending.
    pending = false;
}

std::function<std::string(std::string_view)> translator(std::map<std::string, std::string, std::less<>> table) {
    return [table = std::move(table)](std::string_view key) {
        auto it = table.find(key);
        return it == table.end() ? std::string(key) : it->second;
    };
}

} // namespace progression_test
