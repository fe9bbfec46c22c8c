/*
 * Drives the level select panel inside a scripted dialog world and checks what it shows and
 * reports for different progress, modes and layouts. A test sets the progress first, because the
 * panel takes its starting level, mode and locks from it when it opens. It then acts through
 * presses and picks and reads the result from the panel's widgets, the progress object and the
 * recorded leaderboard requests. The panel keeps the wanted mode apart from the mode in use, and
 * several tests depend on that difference. Work spread over frames, such as the map preview and
 * layout, needs explicit ticks before it can be checked.
 */
#include <gtest/gtest.h>

#include "dialog_world.h"
#include "engine/text/translation.h"
#include "gameplay/tiles/tiles.h"
#include "ui/leaderboard/leaderboard_sidebar_view.h"
#include "ui/level_select_panel/endless_mode_panel.h"
#include "ui/level_select_panel/game_mode_select_dropdown.h"
#include "ui/level_select_panel/level_select_panel.h"
#include "ui/project_button.h"
#include "ui/tooltip.h"
#include "utilities/settings.h"
#include "utilities/user_preferences.h"

using L = LevelType;

namespace {

// Each test gets a fresh world and a fresh row source. The row source is shared with the panel, so
// a test can look at the requests and answer them after the panel has been built.
struct SelectFixture : ::testing::Test {
    std::unique_ptr<DialogWorld> w = std::make_unique<DialogWorld>();
    std::shared_ptr<ScriptedRows> rows = std::make_shared<ScriptedRows>();

    // The index is set before add_child, so the panel enters the tree already knowing its level;
    // without one it picks the level from progress. The returned pointer is only borrowed: the
    // panel has been moved into the world's gui and must not be deleted or used after the world is
    // replaced.
    LevelSelectPanel* open(std::optional<std::int64_t> index = std::nullopt) {
        auto panel = std::make_unique<LevelSelectPanel>(w->services(), false, rows);
        if (index) panel->set("current_level_index", *index);
        return static_cast<LevelSelectPanel*>(w->gui->add_child(std::move(panel)));
    }
    static bool disabled(ProjectButton* b) { return b->is_disabled(); }
};

} // namespace

TEST_F(SelectFixture, AfterTheFirstClearItOpensOnTheNextLevelWithOnlyNormal) {
    w->progress().register_completed_level(1);
    LevelSelectPanel* p = open();
    EXPECT_EQ(p->current_level_index, 2);
    EXPECT_EQ(p->get_title_label()->get_text(), engine::tr_format("LEVEL_NUM", {{"level_number", "2"}}));
    // With level 1 cleared, level 2 is the furthest reachable one, so the right arrow is blocked
    // while the left one still works.
    EXPECT_TRUE(disabled(p->get_next_button()));
    EXPECT_FALSE(disabled(p->get_prev_button()));
    GameModeSelectDropdown* d = p->get_dropdown();
    EXPECT_FALSE(d->is_mode_disabled(Mode::NORMAL));
    for (Mode m : {Mode::ENDLESS, Mode::HARD, Mode::TOKEN_LIMIT}) {
        EXPECT_TRUE(d->is_mode_disabled(m)) << mode_name(m);
        EXPECT_EQ(d->item_text(m), engine::tr("LOCKED"));
    }
    EXPECT_FALSE(p->get_leaderboard()->is_visible()) << "no board before the campaign, without speedrun mode";
    // Stepping through levels also writes the viewed position to progress, with no start needed,
    // and level 1 then blocks the left arrow.
    p->press_previous();
    EXPECT_EQ(p->current_level_index, 1);
    EXPECT_EQ(w->progress().last_viewed_level_index, 1);
    EXPECT_TRUE(disabled(p->get_prev_button()));
}

TEST_F(SelectFixture, WithTheCampaignDoneTheArtifactLevelsAreReachable) {
    w->clear_campaign();
    LevelSelectPanel* p = open(10);
    EXPECT_FALSE(p->get_dropdown()->is_visible()) << "LEVEL_10 has NORMAL alone";
    EXPECT_TRUE(p->get_leaderboard()->is_visible());
    // Ten presses from 10 would lead to 20, but the position stops at 15: the last five presses
    // hit a disabled arrow and must change nothing.
    for (int i = 0; i < 10; ++i) p->press_next();
    EXPECT_EQ(p->current_level_index, 15);
    EXPECT_TRUE(disabled(p->get_next_button()));
    EXPECT_FALSE(p->get_dropdown()->is_visible());
    // The board is dimmed here, not hidden, so visibility alone would not tell a level with a
    // board from one without.
    EXPECT_FLOAT_EQ(p->get_leaderboard()->get_modulate().a, LevelSelectPanel::DIMMED)
        << "artifact levels have no speedrun board";
}

TEST_F(SelectFixture, TheDemoStopsAtThreeAndNeverOffersHardOrTokenLimit) {
    // The demo world has to replace the default one before open, since the panel is built from the
    // services of whichever world is current.
    w = std::make_unique<DialogWorld>(true);
    w->clear_campaign();
    LevelSelectPanel* p = open(1);
    EXPECT_EQ(p->level_count(), 3);
    EXPECT_FALSE(p->get_dropdown()->is_mode_disabled(Mode::ENDLESS));
    EXPECT_EQ(p->get_dropdown()->item_text(Mode::HARD), engine::tr("LOCKED"));
    EXPECT_EQ(p->get_dropdown()->item_text(Mode::TOKEN_LIMIT), engine::tr("LOCKED"));
    // The pick goes straight to the dropdown position of a locked mode. Changing level afterwards
    // makes the panel settle its mode again, which must still give NORMAL.
    p->get_dropdown()->pick(GameModeSelectDropdown::position_of(Mode::HARD));
    p->set_current_level_index(2);
    EXPECT_EQ(p->current_mode, Mode::NORMAL) << "HARD can never be selected in the demo";
    // A level set on an open panel is clamped, so 9 becomes 3 in the demo. An index given before
    // opening follows another rule and is shown as it is.
    p->set_current_level_index(9);
    EXPECT_EQ(p->current_level_index, 3);
}

TEST_F(SelectFixture, AChosenModeComesBackOnTheNextLevelThatOffersIt) {
    w->clear_campaign();
    LevelSelectPanel* p = open(9);
    p->get_dropdown()->pick(GameModeSelectDropdown::position_of(Mode::HARD));
    EXPECT_EQ(p->current_mode, Mode::HARD);
    // Picking a mode saves it at once, without a run being started.
    EXPECT_EQ(w->progress().last_played_mode, Mode::HARD);
    EXPECT_FLOAT_EQ(p->get_leaderboard()->get_modulate().a, LevelSelectPanel::DIMMED);
    // LEVEL_10 offers NORMAL alone, so the mode in use falls back while the wish for HARD is kept.
    // Going back to 9 restores HARD, and the visible mode panel has to follow.
    p->press_next();
    EXPECT_EQ(p->current_mode, Mode::NORMAL);
    EXPECT_FALSE(p->get_dropdown()->is_visible());
    p->press_previous();
    EXPECT_EQ(p->current_mode, Mode::HARD);
    EXPECT_TRUE(p->get_panel_for_mode(Mode::HARD)->is_visible());
    EXPECT_FALSE(p->get_panel_for_mode(Mode::NORMAL)->is_visible());
}

TEST_F(SelectFixture, UnrestrictedFallsBackToEndlessWhereTheLevelRefusesIt) {
    w->clear_campaign();
    // The saved mode must be in place before open, because that is where the panel takes its first
    // wish from.
    w->progress().last_played_mode = Mode::UNRESTRICTED_ENDLESS;
    LevelSelectPanel* p = open(9);  // LEVEL_9: endless, but not unrestricted
    EXPECT_EQ(p->current_mode, Mode::ENDLESS);
    EXPECT_EQ(p->desired_mode, Mode::UNRESTRICTED_ENDLESS);
    // ENDLESS and its unrestricted variant share one mode panel, told apart by the checkbox. The
    // pointer is used again after the level change below, so that panel must outlive the change.
    auto* endless = static_cast<EndlessModePanel*>(p->get_panel_for_mode(Mode::ENDLESS));
    EXPECT_FALSE(endless->get_unrestricted_checkbox()->is_visible());
    p->set_current_level_index(1);
    EXPECT_EQ(p->current_mode, Mode::UNRESTRICTED_ENDLESS);
    EXPECT_TRUE(endless->get_unrestricted_checkbox()->is_pressed());
    // The unrestricted variant has no dropdown entry of its own; the entry for ENDLESS stays
    // selected.
    EXPECT_EQ(p->get_dropdown()->get_option_button()->get_selected(),
              GameModeSelectDropdown::position_of(Mode::ENDLESS));

    w->spend(Tokens::Types::ADVANCED, 50);  // LEVEL_1's endless limits allow no ADVANCED
    p->update_current_level_info();
    EXPECT_TRUE(p->can_start()) << "an unrestricted run starts whatever has been spent";
    // Unticking the box switches to plain ENDLESS, where the 50 spent tokens break the limits, so
    // start is disabled without another call to refresh the level info.
    endless->get_unrestricted_checkbox()->set_pressed(false);
    EXPECT_EQ(p->current_mode, Mode::ENDLESS);
    EXPECT_TRUE(disabled(p->get_start_button()));
}

TEST_F(SelectFixture, OverspendingForTokenLimitDisablesStartWithItsTooltip) {
    w->clear_campaign();
    LevelSelectPanel* p = open(1);
    p->choose_mode(Mode::TOKEN_LIMIT);
    EXPECT_FALSE(disabled(p->get_start_button()));
    EXPECT_FALSE(p->get_start_tooltip()->enabled);
    // A single ADVANCED token is already too much for this level's token limit, so the same mode
    // goes from startable to blocked.
    w->spend(Tokens::Types::ADVANCED, 1);
    p->update_current_level_info();
    EXPECT_TRUE(disabled(p->get_start_button()));
    EXPECT_TRUE(p->get_start_tooltip()->enabled);
    EXPECT_EQ(p->get_start_tooltip_label()->get_text(), engine::tr("START_GAME_DISABLED_TOOLTIP"));
    int starts = 0;
    p->start_requested.connect([&](std::int64_t, Mode) { ++starts; });
    // Pressing the disabled button must not emit the signal; the counter would catch a press that
    // skips the check.
    p->press_start();
    EXPECT_EQ(starts, 0);
}

TEST_F(SelectFixture, AnOpenerPastTheReachableLevelsIsShownAndTheArrowsLeadBack) {
    w->clear_up_to(2);
    LevelSelectPanel* p = open(7);
    EXPECT_EQ(p->current_level_index, 7) << "the given position is shown unclamped";
    EXPECT_TRUE(disabled(p->get_next_button()));
    // The left arrow moves one step, from 7 to 6, and does not jump back to the last reachable
    // level.
    p->press_previous();
    EXPECT_EQ(p->current_level_index, 6);
}

TEST_F(SelectFixture, StartAsksForThePositionAndModeAndCloseForAnAnimatedClose) {
    w->clear_campaign();
    LevelSelectPanel* p = open(4);
    p->choose_mode(Mode::ENDLESS);
    // Empty optionals tell a signal that never fired from one that fired with some value.
    std::optional<std::pair<std::int64_t, Mode>> started;
    std::optional<bool> closed;
    p->start_requested.connect([&](std::int64_t i, Mode m) { started = {i, m}; });
    p->close_requested.connect([&](bool animated) { closed = animated; });
    p->press_start();
    ASSERT_TRUE(started.has_value());
    EXPECT_EQ(started->first, 4);
    EXPECT_EQ(started->second, Mode::ENDLESS);
    // The level sits at the top of the route properties and the mode one map deeper, stored as an
    // integer. The fallback of 0 differs from the expected 4, so a missing level key fails the
    // check.
    const engine::VariantMap props = LevelSelectPanel::start_route_props(4, Mode::ENDLESS);
    EXPECT_EQ(props.get("level_index", 0).to_int(), 4);
    EXPECT_EQ(props.get("level_props", engine::VariantMap{}).as_map().get("mode", -1).to_int(),
              std::int64_t(Mode::ENDLESS));
    p->press_close();
    EXPECT_EQ(closed, true);
}

TEST_F(SelectFixture, TheBoardFollowsTheLevelAndModeAndKeepsItsRowsWhileDimmed) {
    w->clear_campaign();
    LevelSelectPanel* p = open(2);
    ASSERT_FALSE(rows->requests.empty());
    EXPECT_EQ(rows->requests.back().level, L::LEVEL_2);
    EXPECT_EQ(rows->requests.back().mode, Mode::NORMAL);
    // The same request is answered twice; the second, empty answer must not wipe the two lines
    // from the first.
    rows->answer(rows->requests.size() - 1, {1, 2});
    rows->answer(rows->requests.size() - 1, {});
    const auto shown = p->get_leaderboard()->get_section()->lines();
    EXPECT_EQ(shown.size(), 2u);
    // The request count is taken before the switch to HARD, so an unwanted request shows up as a
    // higher number even if nobody answers it.
    const size_t asked = rows->requests.size();
    p->choose_mode(Mode::HARD);
    EXPECT_EQ(rows->requests.size(), asked) << "HARD has no board: the view is not asked";
    EXPECT_EQ(p->get_leaderboard()->get_section()->lines(), shown);
    p->choose_mode(Mode::ENDLESS);
    EXPECT_EQ(rows->requests.back().mode, Mode::ENDLESS);
    EXPECT_FLOAT_EQ(p->get_leaderboard()->get_modulate().a, 1.0f);
}

TEST_F(SelectFixture, TheBestEndlessWaveShowsUnderTheTitle) {
    w->clear_campaign();
    w->progress().register_endless_results(L::LEVEL_3, 17);
    LevelSelectPanel* p = open(3);
    // The record exists already, but NORMAL hides it; only the switch to ENDLESS brings up the 17
    // waves.
    EXPECT_FALSE(p->get_subtitle_label()->is_visible());
    p->choose_mode(Mode::ENDLESS);
    EXPECT_TRUE(p->get_subtitle_label()->is_visible());
    EXPECT_EQ(p->get_subtitle_label()->get_text(),
              engine::tr_format("ENDLESS_LEVEL_CURRENT_HIGHSCORE_WAVES", {{"waves_completed", "17"}}));
}

TEST_F(SelectFixture, TheMapPreviewIsRemadeForEachLevelAndShownAStepLater) {
    w->clear_campaign();
    LevelSelectPanel* p = open(1);
    Tiles* first = p->get_preview();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->preview);
    // The preview exists as soon as the panel opens but stays hidden until ticks have run.
    EXPECT_FALSE(first->is_visible());
    w->run_ticks(2);
    EXPECT_TRUE(first->is_visible());
    EXPECT_GT(first->get_scale().x, 0.0f);
    // Two presses with no tick between them replace level 2's preview before it was ever shown.
    // From here on `first` is only compared as an address, since its node may be gone.
    p->press_next();
    p->press_next();
    Tiles* third = p->get_preview();
    ASSERT_NE(third, nullptr);
    EXPECT_NE(third, first);
    w->run_ticks(2);
    EXPECT_EQ(p->get_preview_container()->get_child_count(), 1) << "one preview at a time";
}

TEST_F(SelectFixture, PortraitMovesTheGoalsAndTheDropdownIntoTheBottomArea) {
    w->clear_campaign();
    // Built by hand because open always passes false for the portrait argument.
    auto panel = std::make_unique<LevelSelectPanel>(w->services(), true, rows);
    auto* p = static_cast<LevelSelectPanel*>(w->gui->add_child(std::move(panel)));
    engine::Node* bottom = p->find_child("BottomContainer");
    ASSERT_NE(bottom, nullptr);
    // The order matters as well as the parent: goals first, dropdown below them.
    EXPECT_EQ(bottom->get_child(0)->get_name(), "GoalsSection");
    EXPECT_EQ(bottom->get_child(1), p->get_dropdown());
    EXPECT_FALSE(static_cast<engine::Control*>(p->find_child("LeftSidebarPanel"))->is_visible());
    EXPECT_FLOAT_EQ(p->get_custom_minimum_size().x, 1920.0f - 80.0f) << "the screen, 40 in from each side";
    // The preview height is read only after a few ticks have let the layout settle.
    w->run_ticks(3);
    EXPECT_GE(p->get_preview_container()->get_custom_minimum_size().y, 600.0f);
}
