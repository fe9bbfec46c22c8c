/*
 * Checks the life of a damage number: its text, font, colour and size, whether a hit joins an open
 * number or starts a new one, where it settles in a crowd, and when it fades. Most tests hand hits
 * straight to the manager and step it frame by frame, then read the slots it fills. A few go
 * through a HealthComponent to cover the path from an applied hit to a number. The last tests
 * cover the curve that turns damage into a font size, including its fallback for bad input.
 */
#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "effects/combat/damage_number_manager.h"
#include "effects/combat/damage_number_size_curve.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/damage_options.h"
#include "gameplay/health/health_component.h"
#include "ui/color_utils.h"
#include "ui/project_colors.h"

namespace {

using Mode = DamageNumberManager::DisplayMode;
using Report = DamageComponent::DamageReportType;

// The display mode and spent-token readers are static, so they outlive the manager. The mode
// reader captures this fixture and must be cleared in TearDown, or it would point at a destroyed
// object.
class DamageNumbersTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::SceneTree> tree;
    DamageNumberManager* manager = nullptr;
    // The reader installed in SetUp returns this field, so a test may switch modes halfway and the
    // manager sees it the next time it asks.
    Mode mode = Mode::ALL;

    void SetUp() override {
        DamageNumberManager::set_display_mode_reader([this] { return mode; });
        tree = std::make_unique<engine::SceneTree>();
        // As in the game with a window: something draws the tree.
        tree->note_drawn();
        manager = tree->get_root()->make_child<DamageNumberManager>();
    }
    void TearDown() override {
        tree.reset();
        engine::detail::TaskRegistry::destroy_all();
        DamageNumberManager::set_display_mode_reader(nullptr);
        DamageNumberManager::set_spent_star_tokens_reader(nullptr);
    }

    // Builds a bare hit without a target or source; only the fields a number is made from are
    // filled in.
    static DamageEntity hit(double damage, engine::Vec2 at = {}, int crit = 0, Report report = Report::ARROW_TOWER) {
        DamageEntity e;
        e.damage = damage;
        e.report_as = report;
        e.damage_number_props.global_position = at;
        e.damage_number_props.crit_level = crit;
        return e;
    }
    /// Advances frames of 1/60 s each.
    void frames(int n) {
        // Only the manager advances here. The tree does not tick, so tests that wait for a delay
        // use run_ticks instead.
        for (int i = 0; i < n; ++i) manager->update_damage_numbers(1.0 / 60.0);
    }
};

// The suffix is chosen from the unrounded damage: 999.6 is below 1000 and rounds to "1000", while
// 1000 itself becomes "1.0k". Thousands and millions below ten keep one decimal, but 3.7e9 is cut
// to "3B". Each crit level adds one exclamation mark.
TEST(DamageNumberText, WholeNumbersSuffixesAndCritMarks) {
    struct Case {
        double damage;
        int crit;
        const char* text;
    } cases[] = {
        {0.4, 0, "0"},       {999.4, 0, "999"},     {999.6, 0, "1000"},   {1000, 0, "1.0k"},
        {250, 2, "250!!"},   {12345.9, 1, "12k!"},  {2.5e6, 0, "2.5M"},   {3.7e9, 3, "3B!!!"},
    };
    for (const Case& c : cases) {
        DamageNumber n;
        n.damage = c.damage;
        n.crit_level = c.crit;
        EXPECT_EQ(DamageNumberManager::get_damage_text(n), c.text) << c.damage << " crit " << c.crit;
    }
}

// In ALL mode each hit takes the next slot, so the four hits here are read from slots 0 to 3.
TEST_F(DamageNumbersTest, CritNumbersTakeTheHeavyFontAndTheirColourUnlessTheHitGivesOne) {
    manager->show_damage_number(hit(250, {}, 2));
    const DamageNumber& crit2 = manager->get_slots()[0];
    EXPECT_EQ(crit2.text, "250!!");
    EXPECT_EQ(crit2.font, DamageNumber::CRIT_FONT_WEIGHT);
    EXPECT_EQ(crit2.fill_color, ProjectColors::HIGHLIGHTED_FOREGROUND_3);
    EXPECT_EQ(crit2.shadow_color, ColorUtils::darkened_hue_shift(ProjectColors::HIGHLIGHTED_FOREGROUND_3, 0.65));

    manager->show_damage_number(hit(10, {}, 1));
    EXPECT_EQ(manager->get_slots()[1].fill_color, ProjectColors::HIGHLIGHTED_FOREGROUND_2);

    DamageEntity tinted = hit(250, {}, 2);
    // A colour carried by the hit wins over the crit colour, even at crit level 2.
    tinted.damage_number_props.modulate = ProjectColors::BURNING_STATUS;
    manager->show_damage_number(tinted);
    EXPECT_EQ(manager->get_slots()[2].fill_color, ProjectColors::BURNING_STATUS);

    manager->show_damage_number(hit(10));
    EXPECT_EQ(manager->get_slots()[3].font, DamageNumber::PLAIN_FONT_WEIGHT);
    EXPECT_EQ(manager->get_slots()[3].fill_color, engine::Color(1, 1, 1, 1));
}

// A hit joins an open number of the same report type and crit level that is near enough and under
// 0.35 s old. Here 140 units still joins and 160 does not.
TEST_F(DamageNumbersTest, StackingAddsCloseHitsOfOneKindWithinTheWindow) {
    mode = Mode::STACKING;
    manager->show_damage_number(hit(10, {0, 0}));
    frames(6);
    manager->show_damage_number(hit(10, {100, 0}));
    manager->show_damage_number(hit(10, {0, 140}));
    EXPECT_EQ(manager->active_count(), 1);
    EXPECT_DOUBLE_EQ(manager->get_slots()[0].damage, 30.0);
    EXPECT_EQ(manager->get_slots()[0].stacks, 3);
    EXPECT_EQ(manager->get_slots()[0].text, "30");

    manager->show_damage_number(hit(10, {0, 0}, 1));                  // a crit starts its own
    manager->show_damage_number(hit(10, {160, 0}));                   // too far
    manager->show_damage_number(hit(10, {0, 0}, 0, Report::POISON));  // another kind
    EXPECT_EQ(manager->active_count(), 4);

    // 6 + 16 frames are 0.367 s, so slot 0 no longer accepts hits. The number at 160 units is
    // still open but too far away, so the next hit starts a fifth.
    frames(16);  // the first number is now past 0.35 s
    manager->show_damage_number(hit(10, {0, 0}));
    EXPECT_EQ(manager->active_count(), 5);
    EXPECT_DOUBLE_EQ(manager->get_slots()[0].damage, 30.0);
}

// The search has to go on past an open number that does not match. If it stopped at the crit in
// slot 0, the five plain hits would make five numbers instead of one with 50 damage.
TEST_F(DamageNumbersTest, StackingInACrowdFindsTheOpenNumberOfTheHitsKind) {
    mode = Mode::STACKING;
    // The oldest open number is a crit; the plain hits that follow around it must not pile up one each.
    manager->show_damage_number(hit(12, {0, 0}, 1));
    for (int i = 0; i < 5; ++i) manager->show_damage_number(hit(10, {i * 20.0f, 0}));
    manager->show_damage_number(hit(12, {30, 0}, 1));
    EXPECT_EQ(manager->active_count(), 2);
    EXPECT_DOUBLE_EQ(manager->get_slots()[0].damage, 24.0);
    EXPECT_DOUBLE_EQ(manager->get_slots()[1].damage, 50.0);
    EXPECT_EQ(manager->get_slots()[1].stacks, 5);
}

/// Two numbers, where they settle, touch or stand side by side without a gap (and so read as one).
bool read_as_one(const DamageNumber& a, const DamageNumber& b) {
    // Settled positions are compared, not current ones, because the springs are still moving the
    // numbers when this is asked.
    const engine::Vec2 d = DamageNumberManager::get_settled_position(a) - DamageNumberManager::get_settled_position(b);
    const engine::Vec2 ha = DamageNumberManager::get_text_half_extent(a), hb = DamageNumberManager::get_text_half_extent(b);
    const float gap = DamageNumberManager::CROWD_GAP_EM * static_cast<float>(std::min(a.font_size, b.font_size));
    // Sideways the numbers need a gap, or two of them would read as one longer number. Lines
    // stacked one above the other may touch exactly, and the 0.01 keeps rounding from counting
    // that as an overlap.
    return std::fabs(d.x) < ha.x + hb.x + gap && std::fabs(d.y) < ha.y + hb.y - 0.01f;
}

TEST_F(DamageNumbersTest, HitsLandingTogetherOnACrowdStayReadable) {
    // A volley on a boss and the slimes beside it: hits on one spot and a body's width apart, in one frame,
    // then another volley a sixth of a second later, while the first numbers still rise.
    const engine::Vec2 spots[] = {{0, 0}, {0, 0}, {22, 0}, {-18, 5}, {40, -4}};
    for (int volley = 0; volley < 2; ++volley) {
        for (int i = 0; i < 5; ++i) {
            // Each hit has a different damage, 31 to 35 and then 41 to 45, so a failure message
            // names the exact pair. The fourth hit of each volley is a crit.
            DamageEntity h = hit(31 + i + 10 * volley, spots[i], i == 3 ? 1 : 0);
            h.direction = engine::Vec2(0.1f * i, 1).normalized();
            manager->show_damage_number(h);
        }
        frames(10);
    }
    // The oldest numbers are 20 frames old here and 34 after the next step, both short of the 60
    // at which they would vanish.
    ASSERT_EQ(manager->active_count(), 10);
    const auto& slots = manager->get_slots();
    for (int i = 0; i < 10; ++i)
        for (int j = i + 1; j < 10; ++j) EXPECT_FALSE(read_as_one(slots[i], slots[j])) << slots[i].text << " and " << slots[j].text;
    // Where they are drawn follows where they settle: the springs have carried them there.
    frames(14);
    for (int i = 0; i < 10; ++i)
        EXPECT_LT(slots[i].position.distance_to(slots[i].target_position), 6.0f) << slots[i].text;
}

// Sixty equal hits have the same text and so the same size, which lets one line height and one
// width describe the whole grid. Places reach one line above the first number, CROWD_ROWS_BELOW
// lines below it and CROWD_COLUMNS widths to either side.
TEST_F(DamageNumbersTest, AFloodOnOneSpotStaysAroundItsTarget) {
    for (int i = 0; i < 60; ++i) manager->show_damage_number(hit(30));
    const DamageNumber& first = manager->get_slots()[0];
    const engine::Vec2 half = DamageNumberManager::get_text_half_extent(first);
    const float line = 2.0f * half.y;
    const float width = 2.0f * half.x + DamageNumberManager::CROWD_GAP_EM * static_cast<float>(first.font_size);
    for (const DamageNumber& n : manager->get_slots()) {
        if (!n.active) continue;
        const engine::Vec2 d = n.target_position - first.target_position;
        EXPECT_GE(d.y, -line - 0.01f);
        EXPECT_LE(d.y, DamageNumberManager::CROWD_ROWS_BELOW * line + 0.01f);
        EXPECT_LE(std::fabs(d.x), DamageNumberManager::CROWD_COLUMNS * width + 0.01f);
    }
    EXPECT_EQ(manager->get_slots()[1].target_position, first.target_position + engine::Vec2(0, line))
        << "the second one takes the line below";
}

TEST_F(DamageNumbersTest, AllModeShowsEveryHitAndNoneModeShowsNothing) {
    for (int i = 0; i < 3; ++i) manager->show_damage_number(hit(10));
    EXPECT_EQ(manager->active_count(), 3);
    EXPECT_TRUE(manager->get_stacked_numbers().empty());

    mode = Mode::NONE;
    auto e = std::make_shared<DamageEntity>(hit(10));
    // The hit goes in through the handler for received damage. The three numbers already on screen
    // stay when the mode changes.
    manager->_on_receive_damage(e);
    EXPECT_EQ(manager->active_count(), 3);
}

// There are 500 slots, and the index wraps to 0 after the last. The next number overwrites the
// oldest even though it is still active, so the count stays at 500.
TEST_F(DamageNumbersTest, TheRingReusesItsFirstSlotForThe501stNumber) {
    for (int i = 0; i < 500; ++i) manager->show_damage_number(hit(i + 1));
    EXPECT_EQ(manager->get_pool_index(), 0);
    manager->show_damage_number(hit(7777));
    EXPECT_EQ(manager->active_count(), 500);
    EXPECT_EQ(manager->get_slots()[0].text, "7.8k");
    EXPECT_EQ(manager->get_pool_index(), 1);
}

TEST_F(DamageNumbersTest, AReusedSlotLeavesTheStackingList) {
    mode = Mode::STACKING;
    // At 1000 units apart no hit can join another, so all 501 start numbers of their own and the
    // last one reuses slot 0.
    for (int i = 0; i < 501; ++i) manager->show_damage_number(hit(1, {i * 1000.0f, 0}));
    // Slot 0 now holds the newest number once, not twice.
    int zeros = 0;
    for (int index : manager->get_stacked_numbers()) zeros += index == 0;
    EXPECT_EQ(zeros, 1);
    // The reused slot must lose its old place in the list and return at the end, as the newest
    // number.
    EXPECT_EQ(manager->get_stacked_numbers().back(), 0);
}

TEST_F(DamageNumbersTest, ANumberFadesInRisesAndIsGoneAfterOneSecond) {
    mode = Mode::STACKING;
    DamageEntity e = hit(10, {50, 50});
    e.direction = {1, 0};
    manager->show_damage_number(e);
    const DamageNumber& n = manager->get_slots()[0];
    // The number settles 80 units along the hit's direction: 50 + 80 = 130.
    EXPECT_EQ(n.target_position, engine::Vec2(130, 50));
    frames(3);
    // Three frames are 0.05 s, half of a fade-in that lasts 0.1 s.
    EXPECT_NEAR(n.opacity, 0.5, 1e-6);
    frames(27);
    EXPECT_DOUBLE_EQ(n.opacity, 1.0);
    EXPECT_GT(n.position.x, 100.0f);
    // Hits added late do not renew it.
    manager->show_damage_number(hit(10, {50, 50}));
    // This reaches frame 59, the last one in which the number is still active; one more completes
    // the full second.
    frames(29);
    EXPECT_TRUE(n.active);
    frames(1);
    EXPECT_FALSE(n.active);
    EXPECT_LE(n.opacity, 1e-9);
}

// Without the cap, a single step of 0.5 s would throw the number 80 * 200 * 0.25 = 4000 units from
// its start, far past its target at 80.
TEST_F(DamageNumbersTest, ALongFrameStepsTheSpringsAtMostAThirtiethOfASecond) {
    DamageEntity e = hit(10);
    e.direction = {1, 0};
    manager->show_damage_number(e);
    manager->update_damage_numbers(0.5);
    const DamageNumber& n = manager->get_slots()[0];
    // One capped step: velocity 200 × 80 / 30, then position velocity / 30.
    EXPECT_NEAR(n.position.x, 80.0 * 200.0 / 900.0, 1e-3);
}

// The factor drops by 0.4 per token, so 5 tokens give 5 - 2 = 3, and it holds at 1 from 10 tokens
// on.
TEST(DamageNumberCompression, FallsFromFiveToOneOverTenStarTokens) {
    struct Case {
        int spent;
        double factor;
    } cases[] = {{0, 5.0}, {5, 3.0}, {10, 1.0}, {25, 1.0}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(DamageNumberManager::compression_factor_for(c.spent), c.factor);
}

TEST_F(DamageNumbersTest, FontSizeSamplesTheCurveAtTheCompressedDamagePlusTenPerCrit) {
    // Made with no STAR tokens spent: compression 5.
    EXPECT_DOUBLE_EQ(manager->compression_factor, 5.0);
    const auto& curve = DamageNumberSizeCurve::shared();
    // 20 damage times the compression of 5 is looked up at 100; two crit levels then add 20 to the
    // size, outside the curve.
    EXPECT_DOUBLE_EQ(manager->get_font_size(hit(20)), curve.sample(100));
    EXPECT_DOUBLE_EQ(manager->get_font_size(hit(20, {}, 2)), curve.sample(100) + 20.0);
}

TEST_F(DamageNumbersTest, AppliedHitsShowUnlessTheirPropsSayNoAndDelayedOnesComeLater) {
    auto* health = tree->get_root()->make_child<HealthComponent>();
    auto apply = [&](DamageNumberProps props) {
        DamageOptions o;
        o.damage = 12;
        o.damage_number_props = props;
        health->apply_damage(DamageEntity::create(o));
    };
    apply({});
    EXPECT_EQ(manager->active_count(), 1);

    DamageNumberProps hidden;
    hidden.show_damage_number = false;
    apply(hidden);
    EXPECT_EQ(manager->active_count(), 1);

    DamageNumberProps delayed;
    delayed.delay = 0.5;
    apply(delayed);
    EXPECT_EQ(manager->active_count(), 1);
    // Half a second is 30 ticks; one more makes sure the delay has run out, while the first number
    // is still well within its second.
    tree->run_ticks(31);
    EXPECT_EQ(manager->active_count(), 2);
}

// The mode is ALL, so it cannot be what holds the number back; the difference from the fixture is
// that note_drawn is not called on this tree.
TEST(DamageNumbers, AnUndrawnTreeMakesNone) {
    DamageNumberManager::set_display_mode_reader([] { return DamageNumberManager::DisplayMode::ALL; });
    {
        engine::SceneTree tree;
        auto* manager = tree.get_root()->make_child<DamageNumberManager>();
        auto* health = tree.get_root()->make_child<HealthComponent>();
        DamageOptions o;
        o.damage = 12;
        health->apply_damage(DamageEntity::create(o));
        tree.run_ticks(2);
        EXPECT_EQ(manager->active_count(), 0);
    }
    engine::detail::TaskRegistry::destroy_all();
    DamageNumberManager::set_display_mode_reader(nullptr);
}

TEST(DamageNumberSizeCurve, InterpolatesAndHoldsFlatAtTheEnds) {
    DamageNumberSizeCurve curve({{0, 10}, {100, 30}});
    EXPECT_DOUBLE_EQ(curve.sample(-5), 10);
    EXPECT_DOUBLE_EQ(curve.sample(50), 20);
    EXPECT_DOUBLE_EQ(curve.sample(1e9), 30);
}

TEST(DamageNumberSizeCurve, BadLinesAreSkippedAndTooFewPointsGiveTheBuiltInCurve) {
    engine::LogCapture log;
    auto curve = DamageNumberSizeCurve::parse("# sizes\n0 10\nten 20\n50 0\n40\n100 30\n", "test");
    EXPECT_EQ(curve.points().size(), 2u);
    EXPECT_TRUE(log.contains("test:3"));
    EXPECT_TRUE(log.contains("test:4"));
    EXPECT_TRUE(log.contains("test:5"));

    log.clear();
    // Only one usable point remains here, too few to interpolate between, so the whole built-in
    // curve is used instead.
    auto fallback = DamageNumberSizeCurve::parse("0 10\n-1 20\n", "short");
    EXPECT_EQ(fallback.points(), DamageNumberSizeCurve().points());
    EXPECT_TRUE(log.contains("fewer than two points"));

    log.clear();
    auto missing = DamageNumberSizeCurve::load("/nonexistent/curve.txt");
    EXPECT_EQ(missing.points(), DamageNumberSizeCurve().points());
    EXPECT_TRUE(log.contains("cannot read"));
}

// The data file and the built-in points hold the same curve, so a change to one has to be made in
// the other.
TEST(DamageNumberSizeCurve, TheShippedFileIsWellFormedAndMatchesTheBuiltInCurve) {
    engine::LogCapture log;
    auto curve = DamageNumberSizeCurve::load(DamageNumberSizeCurve::default_path());
    EXPECT_EQ(log.count(engine::LogLevel::WARNING), 0);
    EXPECT_EQ(curve.points(), DamageNumberSizeCurve().points());
}

}  // namespace
