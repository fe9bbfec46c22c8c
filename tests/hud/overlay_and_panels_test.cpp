// The damage meter overlay's grouping and rows, and the challenge panels'
// texts and tints as their challenges announce states.

#include <gtest/gtest.h>

#include "effects/transition.h"
#include "engine/widgets/label.h"
#include "entities/tower/arrow_tower/arrow_tower.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/challenges/time_challenge.h"
#include "hud_fixture.h"
#include "levels/levels.h"
#include "levels/prop_value.h"
#include "ui/hud/damage_meter_ui.h"
#include "ui/level_challenge_panel/level_challenge_panel.h"
#include "ui/project_colors.h"
#include "ui/time_challenge/time_challenge_panel.h"

namespace {

using hud_test::HudFixture;
using test_support::LevelFixture;
using D = Damage::DamageType;
using T = Enemies::Types;

// Builds a hit by hand, without a fight. `overkill` is the part of `damage` beyond what was
// needed, not an addition to it. The source is held through a handle, so the caller keeps the node
// alive.
std::shared_ptr<DamageEntity> hit(double damage, D type, double overkill = 0.0, std::string sub = "",
                                  engine::Node* source = nullptr) {
    auto e = std::make_shared<DamageEntity>();
    e->damage = damage;
    e->damage_type = type;
    e->overkill_amount = overkill;
    e->damage_sub_type = std::move(sub);
    if (source) e->source = engine::Handle<engine::Node>(source);
    return e;
}

TEST(DamageMeterOverlay, GroupsHitsByWhereTheyCameFrom) {
    auto tower = ArrowTower::Scene::instantiate();
    tower->type = TowerType::ARROW;
    struct Case {
        std::shared_ptr<DamageEntity> hit;
        const char* key;
    };
    // The cases pin down which fact wins. Poison keeps its own group even with a tower as source,
    // while a direct hit is grouped under its tower's type and falls back to "Direct" without one.
    // A sub type is appended to explosion and burning keys, and the core type ends up as
    // "Unknown".
    const std::vector<Case> cases = {
        {hit(1, D::POISON, 0, "", tower.get()), "Poison"},
        {hit(1, D::OVERKILL), "Overkill"},
        {hit(1, D::EXPLOSION, 0, "FIRE_TOWER_BALL"), "Explosion_FIRE_TOWER_BALL"},
        {hit(1, D::BURNING), "Burning"},
        {hit(1, D::BURNING, 0, "FIRE_TOWER"), "Burning_FIRE_TOWER"},
        {hit(1, D::LINKED), "Linked"},
        {hit(1, D::DIRECT, 0, "", tower.get()), "ARROW"},
        {hit(1, D::DIRECT), "Direct"},
        {hit(1, D::CORE), "Unknown"},
    };
    for (const Case& c : cases) EXPECT_EQ(DamageMeterUI::group_key(*c.hit), c.key);
    // Underscores become spaces and each word keeps only its first letter in capitals.
    EXPECT_EQ(DamageMeterUI::key_in_words("Explosion_FIRE_TOWER_BALL"), "Explosion Fire Tower Ball");
    EXPECT_EQ(DamageMeterUI::key_in_words("ARROW"), "Arrow");
}

TEST(DamageMeterOverlay, RowsFollowTheOverkillChoiceAndReset) {
    test_support::LevelFixture f(LevelFixture::row_with_waves({LevelFixture::wave_of(T::GRUNT, 1)}));
    f.start();
    auto* meter = f.tree->get_root()->make_child<DamageMeterUI>();
    EXPECT_TRUE(meter->row_texts().empty()) << "no total row before a hit";
    meter->add_hit(*hit(30, D::DIRECT, 10));
    meter->add_hit(*hit(10, D::POISON));
    // Overkill is left out at first: the direct hit counts 30 - 10 = 20, and with 10 poison the
    // total is 30.
    EXPECT_EQ(meter->row_texts(), (std::vector<std::string>{"Total - 30", "Direct - 20", "Poison - 10"}));
    // Bars are percentages of the total row. The doubles are compared exactly, so the expected
    // values are written as the same division and multiplication instead of rounded numbers.
    EXPECT_EQ(meter->row_bars(), (std::vector<double>{100.0, 20.0 / 30.0 * 100.0, 10.0 / 30.0 * 100.0}));
    // The choice applies to hits already recorded: the direct row goes back to 30 and the total to
    // 40 with no new hit added.
    meter->set_include_overkill(true);
    EXPECT_EQ(meter->row_texts(), (std::vector<std::string>{"Total - 40", "Direct - 30", "Poison - 10"}));
    // Unlike a fresh meter, which has no rows, a reset one keeps its total row at zero.
    meter->reset();
    EXPECT_EQ(meter->row_texts(), (std::vector<std::string>{"Total - 0"}));
}

TEST(ChallengePanels, TheTimePanelCountsAndTintsByOutcome) {
    LevelConfig row = LevelFixture::row_with_waves({LevelFixture::wave_of(T::GRUNT, 1)});
    // 35 seconds outlasts the 2 seconds run below, so the time limit is not reached while the
    // counting is checked.
    row.time_challenge_duration = 35.0;
    HudFixture h(std::move(row));
    // The unlock is set before the level starts, so that the display finds it when it is built.
    h.f.upgrades->set(UpgradeId::TIME_CHALLENGE_UNLOCK, 1.0, 1);
    Level& level = h.start();
    TimeChallengePanel* panel = h.hud->get_time_challenge_panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->get_parent(), h.hud->get_named("ChallengePanelContainer"));
    const std::string before = panel->get_label()->get_text();
    EXPECT_EQ(before, level.time_challenge->get_formatted_time_elapsed());
    level._on_start_wave_button_pressed();
    EXPECT_TRUE(panel->is_refreshing());
    h.f.seconds(2.0);
    EXPECT_NE(panel->get_label()->get_text(), before) << "counts while the clock runs";
    // The outcomes are announced to the panel directly, without playing them out. The checks read
    // the target colour, so they need not wait for a tint to finish, and the later outcome
    // replaces the earlier one.
    panel->fail();
    EXPECT_EQ(panel->get_target_color(), ProjectColors::FAIL_FOREGROUND);
    panel->complete(false);
    EXPECT_EQ(panel->get_target_color(), ProjectColors::SUCCESS_FOREGROUND);
}

// One grunt wave with a level challenge whose goal is 400, the number the tooltip check searches
// for.
LevelConfig challenge_row() {
    LevelConfig row = LevelFixture::row_with_waves({LevelFixture::wave_of(T::GRUNT, 1)});
    row.challenge = "BIG_CRIT";
    row.challenge_props = {{"crit_goal", PropValue(std::int64_t(400))}};
    return row;
}

TEST(ChallengePanels, TheLevelPanelShowsProgressAndItsTooltip) {
    HudFixture h(challenge_row());
    h.f.upgrades->set(UpgradeId::LEVEL_CHALLENGE_UNLOCK, 1.0, 1);
    Level& level = h.start();
    LevelChallengePanel* panel = h.hud->get_level_challenge_panel();
    ASSERT_NE(panel, nullptr);
    LevelChallenge* challenge = level.level_challenge.get();
    ASSERT_NE(challenge, nullptr);
    // The progress text is optional; a challenge that gives none is shown as "In Progress".
    EXPECT_EQ(panel->get_label()->get_text(), challenge->get_progress_string().value_or("In Progress"));
    EXPECT_NE(panel->get_tooltip_label()->get_text().find("400"), std::string::npos)
        << "the goal is filled into the description";
    EXPECT_FLOAT_EQ(panel->get_panel_opacity(), 1.0f);

    // States are passed straight to the panel. A met goal still depends on finishing the level, so
    // going back to in progress must bring the full opacity back.
    panel->update(LevelChallenge::State::CHALLENGE_COMPLETED_IF_LEVEL_COMPLETED);
    EXPECT_FLOAT_EQ(panel->get_panel_opacity(), 0.5f) << "a met goal dims the panel";
    panel->update(LevelChallenge::State::CHALLENGE_IN_PROGRESS);
    EXPECT_FLOAT_EQ(panel->get_panel_opacity(), 1.0f);
    const std::string last = panel->get_label()->get_text();
    panel->update(LevelChallenge::State::CHALLENGE_FAILED);
    EXPECT_EQ(panel->get_target_color(), ProjectColors::FAIL_FOREGROUND);
    // The failed text is optional too. Only a challenge without one must leave the label as it
    // was; the colour check above holds either way.
    if (!challenge->get_failed_string()) EXPECT_EQ(panel->get_label()->get_text(), last) << "keeps its last text";
}

TEST(ChallengePanels, AChallengeDoneOnThisSaveStartsGreenAtHalfOpacity) {
    HudFixture h(challenge_row());
    h.f.upgrades->set(UpgradeId::LEVEL_CHALLENGE_UNLOCK, 1.0, 1);
    // The record is keyed by the level type's name and written before the start. No state is
    // announced afterwards, so the green and the half opacity must come from the saved progress
    // alone.
    h.f.levels->progress().completed_level_challenges[std::string(level_type_name(LevelType::LEVEL_1))] = true;
    h.start();
    LevelChallengePanel* panel = h.hud->get_level_challenge_panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->get_target_color(), ProjectColors::SUCCESS_FOREGROUND);
    EXPECT_FLOAT_EQ(panel->get_panel_opacity(), 0.5f);
}

} // namespace
