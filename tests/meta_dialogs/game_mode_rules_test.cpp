/*
 * Checks when a game mode can be selected, when a level can be started in it, and how the goal
 * panels show the answer. A test builds a world, sets campaign progress or spending in it, then
 * asks panels made from that world's services. The two questions are put to a panel directly,
 * while goals, requirements and their visibility are read after update_goals has been called for a
 * level and mode. Panels are reused across levels and modes, so leftovers of an earlier update
 * would show up as failures. The last tests look at the smaller widgets on their own.
 */
#include <gtest/gtest.h>

#include "dialog_world.h"
#include "ui/level_select_panel/completed_challenge.h"
#include "ui/level_select_panel/endless_mode_panel.h"
#include "ui/level_select_panel/goal_panel.h"
#include "ui/level_select_panel/hard_mode_panel.h"
#include "ui/level_select_panel/normal_mode_panel.h"
#include "ui/level_select_panel/small_token_list_item.h"
#include "ui/level_select_panel/token_limit_mode_panel.h"
#include "ui/level_select_panel/token_requirements_panel.h"
#include "ui/project_colors.h"

using L = LevelType;
using T = Tokens::Types;
using Status = GoalPanel::StatusType;

namespace {

// Builds the mode panels under one world's GUI root, so that they share its progress and wallets.
// The members are plain pointers and delete nothing: use them only while that world is alive.
struct Panels {
    explicit Panels(DialogWorld& w) {
        normal = w.gui->make_child<NormalModePanel>(w.services());
        endless = w.gui->make_child<EndlessModePanel>(w.services());
        hard = w.gui->make_child<HardModePanel>(w.services());
        token_limit = w.gui->make_child<TokenLimitModePanel>(w.services());
    }
    // UNRESTRICTED_ENDLESS has no case here and ends up at the normal panel, so a row about the
    // endless panel has to name ENDLESS.
    GameModePanel* of(Mode m) const {
        switch (m) {
            case Mode::ENDLESS: return endless;
            case Mode::HARD: return hard;
            case Mode::TOKEN_LIMIT: return token_limit;
            default: return normal;
        }
    }
    NormalModePanel* normal;
    EndlessModePanel* endless;
    HardModePanel* hard;
    TokenLimitModePanel* token_limit;
};

} // namespace

// What can be chosen and started where, by edition and campaign progress.
TEST(GameModeRulesTest, SelectAndStartMatrixInBothEditions) {
    // Selecting and starting are separate answers. With 9 levels cleared ENDLESS on LEVEL_2 can be
    // started but not selected, and LEVEL_5 in HARD is the reverse with 10, so neither flag
    // follows from the other.
    struct Case {
        bool demo;
        int cleared;         // NORMAL campaign cleared up to this order
        L level;
        Mode mode;
        bool selectable;
        bool startable;
    };
    // The rows sit on both sides of the campaign's end: 9 and 10 levels in the full edition, 2 and
    // 3 in the demo. No row sets hard progress, which is why LEVEL_5 in HARD can be selected but
    // not started, while LEVEL_1, with no level before it, allows both.
    const Case cases[] = {
        // Full edition, campaign not complete: only NORMAL.
        {false, 1, L::LEVEL_2, Mode::NORMAL, true, true},
        {false, 9, L::LEVEL_2, Mode::ENDLESS, false, true},
        {false, 9, L::LEVEL_2, Mode::HARD, false, false},
        {false, 9, L::LEVEL_2, Mode::TOKEN_LIMIT, false, true},
        // Full edition, campaign complete.
        {false, 10, L::LEVEL_2, Mode::ENDLESS, true, true},
        {false, 10, L::LEVEL_1, Mode::HARD, true, true},
        {false, 10, L::LEVEL_5, Mode::HARD, true, false},
        {false, 10, L::LEVEL_2, Mode::TOKEN_LIMIT, true, true},
        {false, 10, L::LEVEL_10, Mode::ENDLESS, false, true},
        {false, 10, L::LEVEL_10, Mode::HARD, false, false},
        {false, 10, L::LEVEL_10, Mode::TOKEN_LIMIT, false, false},
        {false, 10, L::LEVEL_ARTIFACT_ICE, Mode::ENDLESS, false, true},
        {false, 10, L::LEVEL_ARTIFACT_ICE, Mode::NORMAL, true, true},
        // Demo edition: three levels; ENDLESS once they are cleared, HARD and TOKEN_LIMIT never.
        {true, 2, L::LEVEL_2, Mode::ENDLESS, false, true},
        {true, 3, L::LEVEL_2, Mode::ENDLESS, true, true},
        {true, 3, L::LEVEL_1, Mode::HARD, false, false},
        {true, 3, L::LEVEL_2, Mode::TOKEN_LIMIT, false, true},
        {true, 3, L::LEVEL_3, Mode::NORMAL, true, true},
    };
    for (const Case& c : cases) {
        // A new world for each row keeps the edition and progress of one case out of the next.
        DialogWorld w(c.demo);
        w.clear_up_to(c.cleared);
        Panels panels(w);
        const int position = Levels::get_level_order(c.level);
        GameModePanel* panel = panels.of(c.mode);
        // A failed check does not stop the loop, so this text has to tell which row it came from.
        const std::string what = std::string(c.demo ? "demo " : "full ") + std::to_string(c.cleared) + " cleared, " +
                                 std::string(level_type_name(c.level)) + " " + std::string(mode_name(c.mode));
        EXPECT_EQ(panel->can_select_game_mode(c.level, position), c.selectable) << what;
        EXPECT_EQ(panel->can_start_game(c.level), c.startable) << what;
    }
}

TEST(GameModeRulesTest, SpendingExactlyTheLimitIsAllowedOneMoreIsNot) {
    DialogWorld w;
    w.clear_campaign();
    Panels panels(w);
    // LEVEL_1's TOKEN_LIMIT and ENDLESS blocks both allow 1100 BASIC and 0 ADVANCED.
    const ModeConfig& limits = w.levels().get_level_config(L::LEVEL_1).mode.at(Mode::TOKEN_LIMIT);
    // -1 means that no BASIC limit was found. The assertion then ends the test, as it does for a
    // limit of 0, before the sums below lose their meaning.
    std::int64_t basic = -1;
    for (const auto& [kind, limit] : limits.max_tokens)
        if (kind == T::BASIC) basic = limit;
    ASSERT_GT(basic, 0);

    // spend adds to what is already spent, so this reaches 1100 exactly and the later 1 makes it
    // 1101.
    w.spend(T::BASIC, int(basic));
    EXPECT_TRUE(panels.token_limit->can_start_game(L::LEVEL_1));
    panels.token_limit->update_goals(L::LEVEL_1, Mode::TOKEN_LIMIT);
    EXPECT_FALSE(panels.token_limit->get_requirements_panel()->is_invalid());
    EXPECT_EQ(panels.token_limit->get_requirements_goal()->status, Status::NORMAL);

    w.spend(T::BASIC, 1);
    EXPECT_FALSE(panels.token_limit->can_start_game(L::LEVEL_1));
    // The start check sees the new spending without a refresh; the panel is updated again before
    // its state is read.
    panels.token_limit->update_goals(L::LEVEL_1, Mode::TOKEN_LIMIT);
    EXPECT_TRUE(panels.token_limit->get_requirements_panel()->is_invalid());
    EXPECT_EQ(panels.token_limit->get_requirements_goal()->status, Status::INVALID);
    SmallTokenListItem* basic_item = panels.token_limit->get_requirements_panel()->get_items()[0];
    EXPECT_EQ(basic_item->token_type, T::BASIC);
    EXPECT_EQ(basic_item->status, SmallTokenListItem::StatusType::INVALID);
    // The spent amount is not cut down to the limit: the text reads 1101/1100.
    EXPECT_EQ(basic_item->text(), std::to_string(basic + 1) + "/" + std::to_string(basic));
}

TEST(GameModeRulesTest, HardNeedsThePreviousLevelClearedInHard) {
    DialogWorld w;
    w.clear_campaign();
    Panels panels(w);
    // LEVEL_5 needs four levels cleared in HARD, so 3 and 4 are the two sides of the limit. The
    // same panel serves all rounds and has to leave the INVALID status again at 4.
    for (int hard_cleared : {0, 3, 4}) {
        w.progress().completed_hard_levels = hard_cleared;
        const bool open = hard_cleared >= 4;
        EXPECT_EQ(panels.hard->can_start_game(L::LEVEL_5), open) << hard_cleared;
        panels.hard->update_goals(L::LEVEL_5, Mode::HARD);
        EXPECT_EQ(panels.hard->get_requirements_goal()->status, open ? Status::NORMAL : Status::INVALID);
        EXPECT_TRUE(panels.hard->get_requirements_panel()->is_visible());
    }
    EXPECT_TRUE(panels.hard->can_start_game(L::LEVEL_1)) << "LEVEL_1 has no level before it";
    // The requirements were shown for LEVEL_5 just before, so this update has to hide them again.
    panels.hard->update_goals(L::LEVEL_1, Mode::HARD);
    EXPECT_FALSE(panels.hard->get_requirements_panel()->is_visible());

    // Nine hard levels do not stand in for the tenth campaign level. The completion goal is then
    // LOCKED, whereas a missing hard level makes the requirements goal INVALID.
    DialogWorld unfinished;
    unfinished.clear_up_to(9);
    unfinished.progress().completed_hard_levels = 9;
    HardModePanel* locked = unfinished.gui->make_child<HardModePanel>(unfinished.services());
    EXPECT_FALSE(locked->can_start_game(L::LEVEL_1)) << "hard mode opens with the campaign";
    locked->update_goals(L::LEVEL_1, Mode::HARD);
    EXPECT_EQ(locked->get_completion_goal()->status, Status::LOCKED);
}

TEST(GameModeRulesTest, HiddenEndlessRequirementsStillApplyAndUnrestrictedDimsThem) {
    DialogWorld w;
    w.clear_campaign();
    Panels panels(w);
    panels.endless->update_goals(L::LEVEL_9, Mode::ENDLESS);
    EXPECT_FALSE(panels.endless->get_requirements_panel()->is_visible());
    EXPECT_FALSE(panels.endless->get_requirements_goal()->is_visible());
    EXPECT_FALSE(panels.endless->get_unrestricted_checkbox()->is_visible()) << "LEVEL_9 allows no unrestricted run";
    w.spend(T::STAR, 101);  // LEVEL_9's ENDLESS block allows 100
    // 101 STAR is one past the limit, and the start check applies it although the panel shows no
    // requirements.
    EXPECT_FALSE(panels.endless->can_start_game(L::LEVEL_9));

    // The mode passed in is what presses the checkbox. The limits stay on screen at a lower alpha
    // instead of being hidden.
    panels.endless->update_goals(L::LEVEL_1, Mode::UNRESTRICTED_ENDLESS);
    EXPECT_TRUE(panels.endless->get_unrestricted_checkbox()->is_visible());
    EXPECT_TRUE(panels.endless->get_unrestricted_checkbox()->is_pressed());
    EXPECT_FLOAT_EQ(panels.endless->get_requirements_goal()->get_modulate().a, EndlessModePanel::DIMMED);
    EXPECT_FLOAT_EQ(panels.endless->get_requirements_title()->get_modulate().a, EndlessModePanel::DIMMED);

    // One record serves both endless modes.
    w.progress().register_unrestricted_endless_results(L::LEVEL_1, 20);
    panels.endless->update_goals(L::LEVEL_1, Mode::UNRESTRICTED_ENDLESS);
    EXPECT_EQ(panels.endless->get_completion_goal()->status, Status::COMPLETED);
    EXPECT_TRUE(panels.endless->get_completion_goal()->shown_reward_icons().empty())
        << "a completed goal shows no reward icons";
    // LEVEL_2 has no record, so the goal returns to NORMAL and the icons hidden by the completed
    // goal come back.
    panels.endless->update_goals(L::LEVEL_2, Mode::ENDLESS);
    EXPECT_EQ(panels.endless->get_completion_goal()->status, Status::NORMAL);
    EXPECT_FALSE(panels.endless->get_completion_goal()->shown_reward_icons().empty());
}

TEST(GameModeRulesTest, NormalGoalsFollowTheLevelsRowAndTheUnlocks) {
    DialogWorld w;
    Panels panels(w);
    panels.normal->update_goals(L::LEVEL_9, Mode::NORMAL);
    EXPECT_TRUE(panels.normal->get_time_goal()->is_visible());
    EXPECT_NE(panels.normal->get_time_goal()->description.find("300"), std::string::npos)
        << panels.normal->get_time_goal()->description;
    EXPECT_EQ(panels.normal->get_time_goal()->status, Status::LOCKED) << "the time challenge is an upgrade";
    panels.normal->update_goals(L::LEVEL_1, Mode::NORMAL);
    EXPECT_NE(panels.normal->get_time_goal()->description.find("35"), std::string::npos);

    panels.normal->update_goals(L::LEVEL_10, Mode::NORMAL);
    EXPECT_FALSE(panels.normal->get_time_goal()->is_visible());
    EXPECT_EQ(panels.normal->get_completion_goal()->description, "SURVIVE");

    // Artifact levels are recorded by name, apart from the ordered campaign count. The completed
    // goal keeps its reward_tokens even though it draws no icons for them.
    w.progress().completed_artifact_levels["LEVEL_ARTIFACT_FIRE"] = true;
    panels.normal->update_goals(L::LEVEL_ARTIFACT_FIRE, Mode::NORMAL);
    EXPECT_EQ(panels.normal->get_completion_goal()->status, Status::COMPLETED);
    EXPECT_EQ(panels.normal->get_completion_goal()->reward_tokens, std::vector<T>{T::ARTIFACT});
    EXPECT_FALSE(panels.normal->get_time_goal()->is_visible());
}

TEST(GameModeRulesTest, GoalLooksFollowTheirStatus) {
    DialogWorld w;
    auto* goal = w.gui->make_child<GoalPanel>();
    goal->set_reward_tokens({T::TIME, T::CHALLENGE});
    EXPECT_EQ(goal->shown_reward_icons(), (std::vector<T>{T::TIME, T::CHALLENGE}));
    goal->set_reward_tokens({T::STAR});
    EXPECT_EQ(goal->shown_reward_icons(), std::vector<T>{T::STAR}) << "the copies of the last redraw go";
    goal->set_status(Status::LOCKED);
    EXPECT_FLOAT_EQ(goal->get_modulate().a, 0.75f);
    EXPECT_FALSE(goal->get_content_container()->is_visible());
    EXPECT_TRUE(goal->get_locked_container()->is_visible());
    // STAR is still the reward here; the status alone removes its icon.
    goal->set_status(Status::COMPLETED);
    EXPECT_TRUE(goal->get_completed_icon_container()->is_visible());
    EXPECT_TRUE(goal->shown_reward_icons().empty());
    EXPECT_EQ(goal->panel_color(), ProjectColors::SUCCESS_BACKGROUND);
    goal->set_status(Status::INVALID);
    EXPECT_GT(goal->panel_color().r, goal->panel_color().g);
    goal->set_title("");
    EXPECT_FALSE(goal->get_title_label()->is_visible());
}

TEST(GameModeRulesTest, SmallTokenItemsShowWhatTheyAreAskedTo) {
    DialogWorld w;
    auto* item = w.gui->make_child<SmallTokenListItem>(T::TIME);
    item->set_value(3);
    item->set_total(5);
    EXPECT_EQ(item->text(), "3/5");
    // Value 3 and total 5 both stay stored; the display type picks what is written.
    item->set_display_type(SmallTokenListItem::DisplayType::SHOW_TOTAL);
    EXPECT_EQ(item->text(), "5");
    item->set_display_type(SmallTokenListItem::DisplayType::SHOW_VALUE);
    EXPECT_EQ(item->text(), "3");
}

TEST(GameModeRulesTest, CompletedChallengeBadgesShowOnlyWhatWasDone) {
    DialogWorld w;
    w.clear_up_to(3);
    w.progress().completed_time_challenges["LEVEL_2"] = true;
    using C = CompletedChallenge::Challenge;
    struct Case {
        C kind;
        L level;
        bool shown;
    };
    // Three cleared levels give LEVEL_3 its badge but not LEVEL_4. Time challenges are recorded
    // per level: LEVEL_3 is cleared and still has no time badge.
    const Case cases[] = {{C::LEVEL_COMPLETED, L::LEVEL_3, true},  {C::LEVEL_COMPLETED, L::LEVEL_4, false},
                          {C::TIME_CHALLENGE, L::LEVEL_2, true},   {C::TIME_CHALLENGE, L::LEVEL_3, false},
                          {C::LEVEL_CHALLENGE, L::LEVEL_2, false}, {C::CANNON_CHALLENGE, L::LEVEL_1, false}};
    for (const Case& c : cases) {
        auto* badge = w.gui->make_child<CompletedChallenge>(w.levels(), c.kind, c.level);
        EXPECT_EQ(badge->is_visible(), c.shown) << int(c.kind) << " " << level_type_name(c.level);
    }
}
