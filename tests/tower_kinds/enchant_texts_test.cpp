// Every enchant name and heading, the menu's entries, and the title and
// description of every tower kind with every enchant have an English text;
// a description names only variables its enchant fills in.

#include <filesystem>
#include <set>
#include <string>

#include "engine/text/translation.h"
#include "entities/tower/arrow_tower/arrow_tower.h"
#include "entities/tower/bank_tower/bank_tower.h"
#include "entities/tower/fire_tower/fire_tower.h"
#include "entities/tower/lightning_tower/lightning_tower.h"
#include "entities/tower/slow_tower/slow_tower.h"
#include "entities/tower/towers.h"
#include "gameplay/enchant/enchant.h"
#include "kinds_fixture.h"

namespace {

using E = Enchants::Type;

// Collects the names between braces, each once however often it occurs: "{a} or {b}, {a}" gives a
// and b. Text without braces gives an empty set.
std::set<std::string> placeholders(const std::string& text) {
    std::set<std::string> names;
    for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const size_t close = text.find('}', open);
        // An opening brace that is never closed ends the scan, and the names found so far are
        // kept.
        if (close == std::string::npos) break;
        // The length leaves out both braces: in "{ab}" open is 0 and close is 3, so two characters
        // are taken from index 1.
        names.insert(text.substr(open + 1, close - open - 1));
    }
    return names;
}

TEST_F(KindsTest, EveryEnchantedTowerHasATitleAndADescriptionThatUsesItsEnchantsVariables) {
    engine::Translation english(std::filesystem::path(COREHOLD_CONTENT_DIR) / "translations");
    for (const char* key : {"UPGRADE_TOWER", "ENCHANT_TOWER", "STOP_FIRING", "RESUME_FIRING", "DEMOLISH_TOWER",
                            "EXPLODE_TOWER", "TOWER_MAX_LEVEL", "CONFIRM", "CANCEL"})
        EXPECT_TRUE(english.has_text(key)) << key;
    const Towers& catalogue = context->services().get<Towers>();
    float x = 0.0f;
    for (E enchant : {E::FIRE, E::LIGHT, E::ICE, E::EARTH, E::WIND}) {
        EXPECT_TRUE(english.has_text(Enchants::get_enchant_name(enchant))) << Enchants::get_enchant_name(enchant);
        EXPECT_TRUE(english.has_text(Enchants::get_enchant_title(enchant))) << Enchants::get_enchant_title(enchant);
        // Handed to build as its callback, so each tower gets its enchant while being built and
        // has its enchant node by the time it is checked.
        auto set_enchant = [enchant](Tower& t) { t.enchant = enchant; };
        const std::vector<Tower*> towers = {
            build<ArrowTower>({x, 0}, {}, set_enchant), build<SlowTower>({x, 600}, {}, set_enchant),
            build<BankTower>({x, 1200}, {}, set_enchant), build<LightningTower>({x, 1800}, {}, set_enchant),
            build<FireTower>({x, 2400}, {}, set_enchant)};
        // Each enchant's five towers stand 600 apart in a column of their own, 2000 further right
        // than the last, so no two share a spot.
        x += 2000.0f;
        for (Tower* tower : towers) {
            const std::string title = catalogue.get_tower_enchant_title(tower->type, enchant);
            const std::string description = catalogue.get_tower_enchant_description(tower->type, enchant);
            EXPECT_TRUE(english.has_text(title)) << title;
            // Unlike a missing title, a missing description ends the whole test, because the text
            // is translated and searched for names below.
            ASSERT_TRUE(english.has_text(description)) << description;
            auto* node = engine::object_cast<Enchant>(tower->enchant_node.get());
            ASSERT_TRUE(node) << title;
            // Only the names matter here, not their values. The check runs one way: each name in
            // the text must be filled in, but a variable the text leaves unused is no failure.
            std::set<std::string> filled;
            for (const auto& [name, value] : Enchant::get_text_variables(node->get_format_data())) filled.insert(name);
            for (const std::string& name : placeholders(english.tr(description)))
                EXPECT_TRUE(filled.count(name)) << description << " names {" << name << "}";
        }
    }
}

} // namespace
