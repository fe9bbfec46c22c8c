#include "progression_fixture.h"

#include <gtest/gtest.h>

namespace progression_test {

const std::vector<UpgradeDefinition>& game_catalogue() {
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
    EXPECT_EQ(result.problems, 0);
    return result.rows;
}

void FakeSave::attach(Upgrades& upgrades, Tokens& tokens) {
    upgrades_ = &upgrades;
    tokens_ = &tokens;
    UpgradeSaveHooks hooks;
    hooks.flush_pending_save = [this] {
        if (pending) save_game();
    };
    hooks.load_upgrade_preset = [this](int index, bool reset) { load_upgrade_preset(index, reset); };
    hooks.save_game = [this] { return save_game(); };
    hooks.loaded_preset_level = [this](int index, std::string_view name) {
        auto it = sections.find(section_key(index));
        return it == sections.end() ? 0 : it->second.get(name).value_or(0);
    };
    upgrades.set_save_hooks(std::move(hooks));
    upgrades.level_changed.connect([this](UpgradeId) { pending = true; });
    tokens.tokens_changed.connect([this] { pending = true; });
}

bool FakeSave::save_game() {
    preset_index = upgrades_->current_upgrade_preset_index;
    sections[section_key(preset_index)] = upgrades_->get_preset_section();
    for (Tokens::Types type : Tokens::ALL_TYPES)
        token_totals[std::string(Tokens::type_name(type))] = tokens_->get_token_total(type);
    pending = false;
    ++saves;
    return true;
}

void FakeSave::load_upgrade_preset(int index, bool reset_before_loading) {
    if (reset_before_loading) upgrades_->reset();
    auto it = sections.find(section_key(index));
    upgrades_->load_preset_section(it == sections.end() ? nullptr : &it->second, upgrades_version);
}

void FakeSave::load_slot(Upgrades& upgrades, Tokens& tokens) {
    attach(upgrades, tokens);
    tokens.clear_progress();
    upgrades.clear_progress();
    for (const auto& [name, total] : token_totals)
        if (auto type = Tokens::type_from_name(name)) tokens.entry(*type).total = total;
    upgrades.current_upgrade_preset_index = preset_index;
    load_upgrade_preset(preset_index, false);
    pending = false;
}

std::function<std::string(std::string_view)> translator(std::map<std::string, std::string, std::less<>> table) {
    return [table = std::move(table)](std::string_view key) {
        auto it = table.find(key);
        return it == table.end() ? std::string(key) : it->second;
    };
}

} // namespace progression_test
