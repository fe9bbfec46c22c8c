/*
 * Checks the panel shown after a level, from the rewards it is given to the rows, totals and
 * damage bars it plays out. Rewards and the outcome of the run are set before the panel joins the
 * GUI, and its rows and totals can be read right after that. Time then moves when a test runs the
 * world: rows appear one after another, and half a second after the last one the totals start to
 * receive their amounts. Other tests take reward tokens and damage bars alone, read rewards from
 * plain values, or follow the requests sent by the buttons.
 */
#include <gtest/gtest.h>

#include "dialog_world.h"
#include "engine/core/log.h"
#include "engine/text/translation.h"
#include "ui/level_end_panel/damage_meter_bar.h"
#include "ui/level_end_panel/damage_meter_list.h"
#include "ui/level_end_panel/input_output_item.h"
#include "ui/level_end_panel/level_end_panel.h"
#include "ui/level_end_panel/token_reward_item.h"
#include "ui/project_colors.h"

using T = Tokens::Types;

namespace {

// Makes one reward row with a fixed input text. Leaving input_only unset lets the mode decide: the
// row shows just its count in an endless run and its tokens elsewhere. A set value overrides that.
RewardItem row(const std::string& title, std::int64_t tokens, std::optional<T> kind,
               std::optional<bool> input_only = std::nullopt) {
    RewardItem r;
    r.title = title;
    r.input_text = "3";
    r.token_count = tokens;
    r.token_type = kind;
    r.input_only = input_only;
    return r;
}

struct EndFixture : ::testing::Test {
    DialogWorld w;

    // Fills the panel before add_child, because tests read its rows and totals as soon as this
    // returns. The GUI takes over ownership, so the returned pointer must not be deleted.
    LevelEndPanel* open(bool won, LevelRewards rewards, std::optional<LevelEndPanel::Outcome> outcome = {}) {
        auto panel = std::make_unique<LevelEndPanel>(w.services(), false);
        panel->did_win = won;
        panel->rewards = std::move(rewards);
        panel->outcome = std::move(outcome);
        return static_cast<LevelEndPanel*>(w.gui->add_child(std::move(panel)));
    }
    static LevelEndPanel::Outcome in_mode(Mode mode, int waves = 0) {
        LevelEndPanel::Outcome o;
        o.level = LevelType::LEVEL_2;
        o.mode = mode;
        o.waves_completed = waves;
        return o;
    }
    static int appeared(const LevelEndPanel& p) {
        int n = 0;
        for (InputOutputItem* r : p.get_reward_rows()) n += r->has_appeared();
        return n;
    }
};

} // namespace

TEST_F(EndFixture, ADefeatWithNothingEarnedSaysSoInTheFailureColour) {
    LevelEndPanel* p = open(false, {});
    EXPECT_EQ(p->get_title()->get_text(), engine::tr("LEVEL_ENDED"));
    EXPECT_EQ(p->get_title()->get_theme_color("font_color"), ProjectColors::FAIL_FOREGROUND);
    EXPECT_FALSE(p->get_subtitle()->is_visible());
    EXPECT_TRUE(p->get_no_rewards_label()->is_visible());
    EXPECT_FALSE(p->get_input_outputs()->is_visible());
    EXPECT_FALSE(p->get_total_rewards_container()->is_visible());
    // Three seconds outlast the start delays of rows and totals, so a title that was merely late
    // would be visible by now.
    w.run_seconds(3.0);
    EXPECT_FALSE(p->get_rewards_title()->is_visible()) << "no rows: the rewards title stays hidden";
    EXPECT_TRUE(p->token_reward_items.empty());
}

TEST_F(EndFixture, TheRowsSpreadTheirDelaysOverAtMostOneSecond) {
    struct Case {
        size_t rows, index;
        double delay;
    };
    // The expected spread matches rows / 8 seconds, at most 1, shared over the rows after the
    // first: the last of 4 rows waits 0.35 + 0.5, the last of 8 or 12 waits 0.35 + 1. A single row
    // has nothing to share and waits the plain 0.35.
    const Case cases[] = {{1, 0, 0.35}, {2, 1, 0.35 + 0.25}, {3, 1, 0.35 + 0.375 / 2}, {4, 3, 0.85},
                          {8, 7, 1.35}, {12, 11, 1.35},      {12, 0, 0.35}};
    for (const Case& c : cases)
        EXPECT_NEAR(LevelEndPanel::reward_delay(c.index, c.rows), c.delay, 1e-9) << c.rows << " rows, row " << c.index;
}

TEST_F(EndFixture, RowsAppearInListOrderThenTheTotalsCountUpInOrderOfFirstAppearance) {
    LevelRewards r;
    // BASIC comes twice with STAR in between, so four rows must give three totals with BASIC
    // first. Its two rows, 40 and 60, make up the 100 set below.
    r.reward_items = {row("ENEMIES_DEFEATED", 40, T::BASIC), row("LEVEL_COMPLETED_REWARD", 1, T::STAR),
                      row("GEMS_CONVERTED", 60, T::BASIC), row("TIME_CHALLENGE_COMPLETED", 1, T::TIME)};
    r.set_total(T::BASIC, 100);
    r.set_total(T::STAR, 1);
    r.set_total(T::TIME, 1);
    LevelEndPanel* p = open(true, r);
    EXPECT_EQ(p->get_title()->get_text(), engine::tr("LEVEL_COMPLETED"));
    EXPECT_EQ(p->get_title()->get_theme_color("font_color"), ProjectColors::SUCCESS_FOREGROUND);

    const std::vector<InputOutputItem*> rows = p->get_reward_rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0]->title, engine::tr("ENEMIES_DEFEATED"));
    EXPECT_EQ(rows[3]->title, engine::tr("TIME_CHALLENGE_COMPLETED"));
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->index, int(i));
        // Four rows spread over 0.5 s, so they are due at about 0.35, 0.52, 0.68 and 0.85.
        EXPECT_NEAR(rows[i]->animation_delay, 0.35 + 0.5 * double(i) / 3.0, 1e-9);
        EXPECT_FALSE(rows[i]->input_only) << "outside the endless modes rows show their tokens";
    }
    ASSERT_EQ(p->token_reward_items.size(), 3u);
    EXPECT_EQ(p->token_reward_items[0].first, T::BASIC);
    EXPECT_EQ(p->token_reward_items[1].first, T::STAR);
    EXPECT_EQ(p->token_reward_items[2].first, T::TIME);
    EXPECT_EQ(p->token_reward_items[0].second->total_value, 100);

    w.run_seconds(0.30);
    EXPECT_EQ(appeared(*p), 0);
    w.run_seconds(0.10);  // 0.40 s
    EXPECT_EQ(appeared(*p), 1);
    w.run_seconds(0.45);  // 0.85 s: the last row is due at 0.85
    EXPECT_EQ(appeared(*p), 4);
    EXPECT_TRUE(p->get_rewards_title()->is_visible());
    EXPECT_EQ(p->token_reward_items[0].second->value, 0) << "totals wait 0.5 s after the last row";
    // Brings the clock to 1.40 s, past the 1.35 at which the first total is due. The next two
    // steps reach 1.50 and 1.60, and each must release one more total.
    w.run_seconds(0.55);  // 0.55 s after the last row
    EXPECT_EQ(p->token_reward_items[0].second->value, 100);
    EXPECT_EQ(p->token_reward_items[1].second->value, 0);
    w.run_seconds(0.1);
    EXPECT_EQ(p->token_reward_items[1].second->value, 1);
    EXPECT_EQ(p->token_reward_items[2].second->value, 0);
    w.run_seconds(0.1);
    EXPECT_EQ(p->token_reward_items[2].second->value, 1);
    // value takes the whole amount in one go, while the shown number climbs towards it and needs
    // this extra time.
    w.run_seconds(1.0);
    EXPECT_EQ(p->token_reward_items[0].second->get_shown_value(), 100) << "the number counts up to the total";
    EXPECT_GE(w.plays_of("SHOOT"), 4) << "each row clicks as it appears";
}

TEST_F(EndFixture, EndlessRowsShowOnlyCountsExceptTheEndlessReward) {
    // The record of 14 has to exist before the panel opens. The run's 12 waves stay below it, so
    // the subtitle names the record.
    w.progress().register_endless_results(LevelType::LEVEL_2, 14);
    LevelRewards r;
    r.reward_items = {row("ENEMIES_DEFEATED", 5, T::BASIC), row("ENDLESS_LEVEL_COMPLETED", 2, T::TIME, false)};
    r.set_total(T::TIME, 2);
    LevelEndPanel* p = open(false, r, in_mode(Mode::ENDLESS, 12));
    EXPECT_EQ(p->get_title()->get_text(), engine::tr_format("COMPLETED_WAVES", {{"waves_completed", "12"}}));
    EXPECT_EQ(p->get_subtitle()->get_text(), engine::tr_format("ENDLESS_LEVEL_CURRENT_HIGHSCORE", {{"waves_completed", "14"}}));
    EXPECT_TRUE(p->get_subtitle()->is_visible());
    const auto rows = p->get_reward_rows();
    ASSERT_EQ(rows.size(), 2u);
    // This row left input_only unset and follows the endless mode; the other was set to false and
    // keeps its tokens.
    EXPECT_TRUE(rows[0]->input_only);
    EXPECT_FALSE(rows[0]->get_output_section()->is_visible());
    EXPECT_FALSE(rows[0]->get_arrow()->is_visible());
    EXPECT_FALSE(rows[1]->input_only);
    EXPECT_TRUE(rows[1]->get_output_section()->is_visible());

    // Nothing earned in an endless run still never says "no rewards".
    LevelEndPanel* none = open(false, {}, in_mode(Mode::UNRESTRICTED_ENDLESS, 3));
    EXPECT_FALSE(none->get_no_rewards_label()->is_visible());
    // The 14 waves stored above belong to ENDLESS and must not turn up here.
    EXPECT_FALSE(none->get_subtitle()->is_visible()) << "no unrestricted record yet";

    LevelEndPanel::Outcome record = in_mode(Mode::ENDLESS, 20);
    record.got_new_endless_highscore = true;
    LevelEndPanel* best = open(false, {}, record);
    EXPECT_EQ(best->get_subtitle()->get_text(), engine::tr("ENDLESS_LEVEL_NEW_HIGHSCORE"));
    EXPECT_EQ(best->get_subtitle()->get_theme_color("font_color"), ProjectColors::SUCCESS_FOREGROUND);
}

TEST_F(EndFixture, AnArtifactRowAndAZeroTokenBossRowShowButCountForNothing) {
    LevelRewards r;
    r.reward_items = {row("BOSS_DAMAGED", 0, T::BASIC), row("ARTIFACT_LEVEL_COMPLETED_REWARD", 1, T::ARTIFACT)};
    r.set_total(T::ARTIFACT, 1);
    LevelEndPanel* p = open(true, r);
    const auto rows = p->get_reward_rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[1]->get_output_section()->is_visible());
    EXPECT_EQ(rows[1]->output_text, "1");
    ASSERT_EQ(p->token_reward_items.size(), 1u) << "the boss row's kind gets its token, the artifact none";
    EXPECT_EQ(p->token_reward_items[0].first, T::BASIC);
    // What is left of the sum is the boss row's 0, so the totals stay hidden even though rows are
    // listed.
    EXPECT_FALSE(p->get_total_rewards_container()->is_visible()) << "the sum leaves ARTIFACT out";
    EXPECT_FALSE(p->get_no_rewards_label()->is_visible());
}

TEST_F(EndFixture, BigTokensSettleAtTheirShareOfAFullToken) {
    struct Case {
        T kind;
        std::int64_t amount;
        double progress;
    };
    // Plain tokens have a floor and a cap: 100 and 250 both settle at 0.5, 500 and 9000 both at
    // 1.0. STAR and CHALLENGE settle at 0.7 for the amounts used here.
    const Case cases[] = {{T::STAR, 1, 0.7}, {T::CHALLENGE, 3, 0.7}, {T::BASIC, 250, 0.5},
                          {T::BASIC, 100, 0.5}, {T::ADVANCED, 500, 1.0}, {T::BASIC, 9000, 1.0}};
    for (const Case& c : cases) {
        auto* item = static_cast<TokenRewardItem*>(w.gui->add_child(std::make_unique<TokenRewardItem>(c.kind)));
        EXPECT_EQ(item->get_modulate().a, 0.0f) << "fully transparent until something is added";
        item->add_value(c.amount);
        w.run_seconds(8.0);
        EXPECT_NEAR(item->get_progress(), c.progress, 0.01) << Tokens::type_name(c.kind) << " " << c.amount;
        // Progress moves the scale between a quarter and full size: 0.5 gives 0.625 and 0.7 gives
        // 0.775.
        const float scale = 0.25f + 0.75f * float(c.progress);
        EXPECT_NEAR(item->get_sprite_container()->get_scale().x, scale, 0.01);
        EXPECT_EQ(item->get_shown_value(), c.amount);
    }
    EXPECT_FALSE(TokenRewardItem::kind_row(T::ARTIFACT).has_value());
}

TEST_F(EndFixture, SpecialTokensChimeOncePlainTokensTickAlongTheWay) {
    auto* star = static_cast<TokenRewardItem*>(w.gui->add_child(std::make_unique<TokenRewardItem>(T::STAR)));
    star->add_value(1);
    w.run_seconds(4.0);
    EXPECT_EQ(w.plays_of("CORE_HEALED"), 1);
    const int clicks_before = w.plays_of("CLICK");
    auto* basic = static_cast<TokenRewardItem*>(w.gui->add_child(std::make_unique<TokenRewardItem>(T::BASIC)));
    // 500 fills the token to 1.0, so on its way it passes the tenths from 0.1 to 0.7, which makes
    // seven ticks.
    basic->add_value(500);
    w.run_seconds(4.0);
    EXPECT_GE(w.plays_of("CLICK") - clicks_before, 7) << "a tick at each tenth below 0.8";
    EXPECT_EQ(w.plays_of("CORE_HEALED"), 1);
}

TEST_F(EndFixture, DamageBarsComeLargestFirstAndTheLargestFillsTheWidth) {
    using R = DamageComponent::DamageReportType;
    auto* list = static_cast<DamageMeterList*>(w.gui->add_child(std::make_unique<DamageMeterList>()));
    EXPECT_TRUE(list->get_bars().empty()) << "without a level there is nothing to show";
    // The total of 50000 is given apart from the bars, which add up to 19345. Labels show a share
    // of that total, widths a share of the largest bar.
    list->build_bars({{R::ARROW_TOWER, 12345}, {R::BURN, 6000}, {R::LINKED, 1000}}, 50000);
    const auto bars = list->get_bars();
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_DOUBLE_EQ(bars[0]->delay, 0.35);
    EXPECT_DOUBLE_EQ(bars[1]->delay, 0.70);
    EXPECT_DOUBLE_EQ(bars[2]->delay, 1.05);
    w.run_seconds(3.0);
    EXPECT_NEAR(bars[0]->get_top_bar()->get_size().x, DamageMeterBar::BAR_MAX_WIDTH, 1.0);
    EXPECT_NEAR(bars[1]->get_top_bar()->get_size().x, DamageMeterBar::BAR_MAX_WIDTH * 6000 / 12345, 1.0);
    // 12345 of 50000 is 24.7 percent, rounded to 25, and the amount is shortened to thousands.
    // Below 1000 the number is written out.
    EXPECT_EQ(bars[0]->get_damage_label()->get_text(), "12k (25%)");
    EXPECT_EQ(bars[0]->get_name_label()->get_text(), engine::tr("ARROW_TOWER"));
    EXPECT_EQ(DamageMeterBar::damage_text(999, 1000), "999 (100%)");
    list->build_bars({}, 0);
    EXPECT_TRUE(list->get_bars().empty());
}

TEST_F(EndFixture, RewardsSurviveTheTripAsPlainValuesAndBrokenEntriesAreSkipped) {
    LevelRewards r;
    RewardItem enemies = row("ENEMIES_DEFEATED", 7, T::ADVANCED);
    enemies.title_data["enemy_type"] = "GRUNT_ENEMY_PLURAL";
    enemies.input_modulate = engine::Color(1, 0, 0, 1);
    r.reward_items = {enemies, row("BOSS_DAMAGED", 0, T::BASIC, true)};
    r.set_total(T::ADVANCED, 7);
    const LevelRewards back = LevelEndPanel::read_rewards(r.to_variant());
    ASSERT_EQ(back.reward_items.size(), 2u);
    EXPECT_EQ(back.reward_items[0].title_data.at("enemy_type"), "GRUNT_ENEMY_PLURAL");
    EXPECT_EQ(back.reward_items[0].token_type, T::ADVANCED);
    EXPECT_EQ(back.reward_items[0].input_modulate, engine::Color(1, 0, 0, 1));
    EXPECT_EQ(back.reward_items[1].input_only, true);
    EXPECT_EQ(back.total_of(T::ADVANCED), 7);

    // Capturing starts before the read, or the message about GOLD would be missed.
    engine::LogCapture log;
    // The number 3 is no row and is dropped. The map stays a row, but GOLD names no token kind:
    // the row is left without one, and the total under that name is dropped.
    engine::VariantMap broken{{"reward_items", engine::VariantArray{engine::Variant(3), engine::VariantMap{{"title", "X"}, {"token_type", "GOLD"}}}},
                              {"total_tokens", engine::VariantMap{{"GOLD", 4}}}};
    const LevelRewards odd = LevelEndPanel::read_rewards(broken);
    ASSERT_EQ(odd.reward_items.size(), 1u);
    EXPECT_FALSE(odd.reward_items[0].token_type.has_value());
    EXPECT_TRUE(odd.total_tokens.empty());
    EXPECT_TRUE(log.contains("GOLD"));

    // Set by name, as the dialog host does.
    auto panel = std::make_unique<LevelEndPanel>(w.services(), false);
    // The properties are set by name while the panel is still outside the GUI, and the result
    // tells whether the panel accepted them.
    EXPECT_TRUE(panel->set("rewards", r.to_variant()));
    EXPECT_TRUE(panel->set("did_win", true));
    EXPECT_TRUE(panel->set("level", std::int64_t(0)));
    EXPECT_EQ(panel->rewards.reward_items.size(), 2u);
    EXPECT_TRUE(panel->did_win);
    EXPECT_FALSE(panel->outcome.has_value()) << "no level: the run counts as NORMAL";
    auto* shown = static_cast<LevelEndPanel*>(w.gui->add_child(std::move(panel)));
    // The title data holds a translation key itself: the enemy's name is translated first and then
    // put into the title.
    EXPECT_EQ(shown->get_reward_rows()[0]->title,
              engine::tr_format("ENEMIES_DEFEATED", {{"enemy_type", engine::tr("GRUNT_ENEMY_PLURAL")}}));
}

TEST_F(EndFixture, RestartAsksForTheSameLevelAndModeAndUpgradesForTheTree) {
    LevelEndPanel::Outcome o = in_mode(Mode::HARD);
    o.scenario_time_scale = 2.0;
    LevelEndPanel* p = open(true, {}, o);
    std::optional<LevelEndPanel::RestartRequest> asked;
    int upgrades = 0;
    // Both handlers are connected before the buttons are pressed. The request is copied, so it can
    // be read after the signal has ended.
    p->restart_requested.connect([&](const LevelEndPanel::RestartRequest& r) { asked = r; });
    p->upgrades_requested.connect([&] { ++upgrades; });
    p->press_restart();
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(asked->level_type, LevelType::LEVEL_2);
    EXPECT_EQ(asked->mode, Mode::HARD);
    const engine::VariantMap props = asked->route_props();
    // The default of -1 makes a missing key fail the check. The mode sits one level deeper, inside
    // level_props.
    EXPECT_EQ(props.get("level_type", -1).to_int(), std::int64_t(LevelType::LEVEL_2));
    EXPECT_EQ(props.get("level_props", engine::VariantMap{}).as_map().get("mode", -1).to_int(), std::int64_t(Mode::HARD));
    EXPECT_DOUBLE_EQ(props.get("scenario_time_scale", 0.0).to_float(), 2.0);
    p->press_upgrades();
    EXPECT_EQ(upgrades, 1);
}

TEST_F(EndFixture, PortraitPutsTheDamageUnderTheRewardsAndTheRowsInTwoColumns) {
    LevelRewards r;
    r.reward_items = {row("ENEMIES_DEFEATED", 4, T::BASIC), row("LEVEL_COMPLETED_REWARD", 1, T::STAR)};
    r.set_total(T::BASIC, 4);
    r.set_total(T::STAR, 1);
    auto panel = std::make_unique<LevelEndPanel>(w.services(), true);
    panel->rewards = r;
    auto* p = static_cast<LevelEndPanel*>(w.gui->add_child(std::move(panel)));
    EXPECT_EQ(static_cast<engine::GridContainer*>(p->get_input_outputs())->get_columns(), 2);
    EXPECT_EQ(p->get_damage_section()->get_parent()->get_name(), "MainColumn");
    EXPECT_TRUE(p->get_damage_section()->is_visible());
    EXPECT_EQ(p->get_title()->get_horizontal_alignment(), engine::HorizontalAlignment::LEFT);
    EXPECT_GE(p->get_custom_minimum_size().x, 900.0f);

    auto empty = std::make_unique<LevelEndPanel>(w.services(), true);
    auto* q = static_cast<LevelEndPanel*>(w.gui->add_child(std::move(empty)));
    EXPECT_FALSE(q->get_damage_section()->is_visible()) << "in portrait the damage shows only with tokens earned";
}

TEST_F(EndFixture, EverythingPlaysOutOverThePausedGame) {
    LevelRewards r;
    r.reward_items = {row("ENEMIES_DEFEATED", 40, T::BASIC)};
    r.set_total(T::BASIC, 40);
    // Paused before the panel opens, so timers and animations that stop with the tree would never
    // get going.
    w.world.tree->set_paused(true);
    LevelEndPanel* p = open(true, r);
    auto* list = p->get_damage_list();
    list->build_bars({{DamageComponent::DamageReportType::BANK_TOWER, 500}}, 500);
    // The single row is due at 0.35 s and its total at 0.85, which leaves about two seconds for
    // the number to count up.
    w.run_seconds(3.0);
    EXPECT_EQ(appeared(*p), 1);
    EXPECT_EQ(p->token_reward_items[0].second->value, 40);
    EXPECT_EQ(p->token_reward_items[0].second->get_shown_value(), 40);
    EXPECT_NEAR(list->get_bars()[0]->get_top_bar()->get_size().x, DamageMeterBar::BAR_MAX_WIDTH, 1.0);
    EXPECT_FLOAT_EQ(p->get_title()->get_modulate().a, 1.0f);
}
