// The tree's content files: every upgrade has a place, the tiles read as a
// tree (no overlaps, no link across a tile), and every icon has a recipe.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/log.h"
#include "engine/io/content_folder.h"
#include "gameplay/upgrade_tree/upgrade_icons.h"
#include "gameplay/upgrade_tree/upgrade_tree_layout.h"
#include "utilities/upgrade_catalogue_loader.h"

using engine::Vec2;

namespace {
// The rows load on the first call and the same vector serves the later tests, so nothing may
// depend on loading them afresh.
const std::vector<UpgradeDefinition>& catalogue() {
    static const std::vector<UpgradeDefinition> rows = UpgradeCatalogueLoader::load_default().rows;
    return rows;
}

// Projects p onto the line through a and b, then clamps the fraction t to 0..1 so a point past an
// end is measured to that end. With a (0, 0), b (10, 0) and p (13, 4), t is 1.3, clamped to 1, and
// the distance is 5. The ends must differ, because their squared distance is the divisor.
float distance_to_segment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float t = std::clamp(((p - a).x * ab.x + (p - a).y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
    return (a + ab * t - p).length();
}
} // namespace

TEST(UpgradeTreeContent, EveryUpgradeHasOnePlaceAndTheTilesReadAsATree) {
    engine::ContentFolder::set(COREHOLD_CONTENT_DIR);
    const UpgradeTreeLayout layout = UpgradeTreeLayout::load();
    // A row added to or taken from the catalogue needs this number changed too. ASSERT ends the
    // test here, so the later checks do not run on another count.
    ASSERT_EQ(catalogue().size(), 194u);
    EXPECT_EQ(layout.bad_lines(), 0);
    // Equal sizes, together with a place for each row below, leave no room for a place that
    // belongs to no upgrade.
    EXPECT_EQ(layout.positions().size(), catalogue().size());
    for (const UpgradeDefinition& row : catalogue())
        EXPECT_TRUE(layout.position_of(row.id)) << upgrade_name(row.id) << " has no place";
    EXPECT_EQ(layout.position_of(UpgradeId::ARROW_TOWER_UNLOCK), Vec2(0, 0));

    // A tile (up to a 128 diamond or square) fits in a circle of 92 about its centre.
    constexpr float TILE_REACH = 92.0f;
    const auto& places = layout.positions();
    // Starting b after a measures each pair once and never a tile against itself. Centres must be
    // 184 apart, twice the reach; exactly 184 passes, as the circles then only touch.
    for (auto a = places.begin(); a != places.end(); ++a)
        for (auto b = std::next(a); b != places.end(); ++b)
            EXPECT_GE((a->second - b->second).length(), 2 * TILE_REACH)
                << upgrade_name(a->first) << " overlaps " << upgrade_name(b->first);
    for (const UpgradeDefinition& row : catalogue()) {
        if (!row.dependency) continue;
        const Vec2 from = places.at(row.id), to = places.at(*row.dependency);
        for (const auto& [other, at] : places) {
            // Both ends lie on the link at distance 0, so they would fail the check.
            if (other == row.id || other == *row.dependency) continue;
            EXPECT_GE(distance_to_segment(at, from, to), TILE_REACH)
                << "the link " << upgrade_name(row.id) << " -> " << upgrade_name(*row.dependency) << " crosses "
                << upgrade_name(other);
        }
    }
}

TEST(UpgradeTreeContent, EveryCatalogueIconHasADistinctRecipe) {
    engine::ContentFolder::set(COREHOLD_CONTENT_DIR);
    const UpgradeIcons& icons = UpgradeIcons::shared();
    EXPECT_EQ(icons.bad_lines(), 0);
    std::set<std::string> used;
    for (const UpgradeDefinition& row : catalogue()) {
        EXPECT_TRUE(icons.recipe(row.icon)) << row.icon << " has no recipe";
        // Upgrades may share an icon; the set keeps each name once, so its size can be held
        // against the recipe count.
        used.insert(UpgradeIcons::name_of_icon(row.icon));
    }
    EXPECT_EQ(icons.recipes().size(), used.size()) << "recipes for icons no upgrade uses";
    std::set<std::tuple<int, int, int>> seen;
    // insert gives false when the same main glyph, badge and pip count came before, so two names
    // with one look fail.
    for (const auto& [name, r] : icons.recipes())
        EXPECT_TRUE(seen.insert({static_cast<int>(r.main), static_cast<int>(r.badge), r.pips}).second)
            << name << " looks like another icon";
}

TEST(UpgradeTreeContent, BadLinesAreSkippedWithAWarning) {
    engine::LogCapture log;
    const UpgradeTreeLayout layout = UpgradeTreeLayout::parse(
        "# a comment\nARROW_TOWER_UNLOCK 0 0\nNO_SUCH_UPGRADE 1 2\nSTARTING_GEMS x 3\nCORE_HEALTH 1\n"
        "ARROW_TOWER_UNLOCK 5 5\nCORE_HEALTH 10 -20",
        "test layout");
    EXPECT_EQ(layout.positions().size(), 2u);
    EXPECT_EQ(layout.position_of(UpgradeId::CORE_HEALTH), Vec2(10, -20));
    EXPECT_EQ(layout.bad_lines(), 4);
    // Line numbers start at 1 and count the comment line.
    EXPECT_TRUE(log.contains("test layout:3"));

    const UpgradeIcons icons =
        UpgradeIcons::parse("core | CORE | HEART | 0\nbad | NOPE | NONE | 0\nbad2 | CORE | NONE | 7\nx | CORE\n", "icons");
    EXPECT_EQ(icons.recipes().size(), 1u);
    // An unknown glyph, a pip count of 7 and a line with too few fields each cost one recipe.
    EXPECT_EQ(icons.bad_lines(), 3);
    // The recipe is stored as "core" and found by the icon's path, without folder or extension.
    EXPECT_EQ(icons.recipe("upgrades/core.png"), (UpgradeIcons::Recipe{IconGlyphs::Glyph::CORE, IconGlyphs::Glyph::HEART, 0}));
    EXPECT_FALSE(icons.recipe("upgrades/missing.png"));
}
