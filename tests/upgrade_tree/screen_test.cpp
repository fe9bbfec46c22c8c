// The upgrade tree screen and its token panel, mounted with the game's services.
#include <gtest/gtest.h>

#include "engine/input/clipboard.h"
#include "engine/input/recording_clipboard.h"
#include "engine/widgets/button.h"
#include "gameplay/level/level_camera.h"
#include "gameplay/upgrade_tree/upgrade_node.h"
#include "gameplay/upgrade_tree/upgrade_tooltip.h"
#include "levels/levels.h"
#include "ui/project_colors.h"
#include "screen_fixture.h"
#include "ui/hold_button.h"
#include "ui/project_button.h"
#include "ui/token_list/token_list.h"
#include "ui/token_list/token_list_item.h"
#include "utilities/achievements.h"
#include "utilities/save_system/save_system.h"
#include "utilities/settings.h"
#include "utilities/upgrades.h"
#include "utilities/user_preferences.h"

using upgrade_tree_test::ScreenWorld;
using A = ActivationLevel;
using K = Tokens::Types;
using Route = RouterService::Route;
using ModalType = ModalService::ModalType;

TEST(UpgradeTreeScreenTest, EveryPlacedUpgradeGetsATileWithItsLineAndTheScreenSaysItIsReady) {
    ScreenWorld w;
    UpgradeTree* screen = w.mount();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->is_ready);
    // An exact count, so placing one more upgrade in the tree or taking one out means changing
    // both numbers.
    EXPECT_EQ(screen->nodes.size(), 194u);
    EXPECT_EQ(screen->all_upgrades_in_tree.size(), 194u);
    EXPECT_GT(screen->total_cost.get(K::BASIC), 0);
    UpgradeNode* tile = screen->node(UpgradeId::CORE_HEALTH);
    ASSERT_NE(tile, nullptr);
    // Two points make one straight stroke. They are in the tile's own coordinates, so the far end
    // is the other tile's position minus this one's, and moving either tile changes it.
    ASSERT_EQ(tile->branching_line()->get_points().size(), 2u);
    EXPECT_EQ(tile->branching_line()->get_points()[1],
              screen->node(UpgradeId::STARTING_GEMS)->get_position() - tile->get_position());
    EXPECT_TRUE(screen->node(UpgradeId::ARROW_TOWER_UNLOCK)->branching_line()->get_points().empty());
    // A fresh tree shows the root and hides what is not discovered.
    EXPECT_TRUE(screen->node(UpgradeId::ARROW_TOWER_UNLOCK)->is_visible());
    EXPECT_FALSE(screen->node(UpgradeId::BUILD_PRESETS_UNLOCK)->is_visible());
}

TEST(UpgradeTreeScreenTest, TheStartButtonWaitsForTheRootThenStartsTheFirstLevelOrOpensTheLevelSelect) {
    ScreenWorld w;
    UpgradeTree* screen = w.mount();
    Upgrades& ups = w.get<Upgrades>();
    EXPECT_TRUE(screen->start_button()->is_disabled());
    // Called past the disabled button, so this shows that press_start itself refuses while the
    // root is not bought: no navigation and no dialog.
    screen->press_start();
    EXPECT_TRUE(w.router->navigations.empty());
    EXPECT_TRUE(w.modal->opened.empty());

    // Buying the root through its tile enables it.
    screen->node(UpgradeId::ARROW_TOWER_UNLOCK)->increase_level();
    EXPECT_EQ(ups.get_current_level(UpgradeId::ARROW_TOWER_UNLOCK), 1);
    EXPECT_FALSE(screen->start_button()->is_disabled());
    screen->press_start();
    ASSERT_EQ(w.router->navigations.size(), 1u);
    EXPECT_EQ(w.router->navigations[0].route, Route::LEVEL_PLAYER);
    // The index counts from 1. The empty Variant is the fallback for a missing key, so a
    // navigation without the property fails here too.
    EXPECT_EQ(w.router->navigations[0].properties.get("level_index", engine::Variant()), engine::Variant(1));
    // The camera was kept for the next visit.
    EXPECT_EQ(w.get<Settings>().user_prefs->upgrade_tree_camera_zoom, screen->camera()->zoom);

    // After a cleared level, start opens the level select; while it is open the buttons rest.
    w.get<Levels>().progress().register_completed_level(1);
    screen->press_start();
    ASSERT_EQ(w.modal->opened.size(), 1u);
    EXPECT_EQ(w.modal->opened[0].type, ModalType::LEVEL_SELECT);
    EXPECT_TRUE(screen->start_button()->is_disabled());
    EXPECT_TRUE(screen->menu_button()->is_disabled());
    w.modal->close();
    EXPECT_FALSE(screen->start_button()->is_disabled());
    EXPECT_FALSE(screen->menu_button()->is_disabled());
}

TEST(UpgradeTreeScreenTest, WhileADialogIsOpenTheCameraIgnoresWheelAndKeys) {
    ScreenWorld w;
    UpgradeTree* screen = w.mount();
    LevelCamera* cam = screen->camera();
    cam->zoom_to(0.5);
    w.tree->push_input(engine::InputEvent::mouse_button_event(engine::MouseButton::WHEEL_UP, true, {960, 540}));
    // One wheel step up multiplies the zoom by 1.05: 0.5 * 1.05 = 0.525. The second step, sent
    // with the dialog open, would have given 0.55125.
    EXPECT_NEAR(cam->zoom.x, 0.525, 1e-6);
    w.modal->open(ModalType::IN_GAME_MENU, {});
    w.tree->push_input(engine::InputEvent::mouse_button_event(engine::MouseButton::WHEEL_UP, true, {960, 540}));
    EXPECT_NEAR(cam->zoom.x, 0.525, 1e-6);
    const engine::Vec2 at = cam->get_position();
    // RIGHT is pressed and not released in this test. It gives no velocity while the dialog is
    // open, yet the camera moves after the close without a second press, so the held key must
    // still count.
    w.tree->push_input(engine::InputEvent::key_event(engine::Key::RIGHT, true));
    w.run_seconds(0.5);
    EXPECT_EQ(cam->get_position(), at);
    EXPECT_EQ(screen->camera_control().key_velocity(), engine::Vec2());
    w.modal->close();
    w.run_seconds(0.2);
    EXPECT_GT(cam->get_position().x, at.x);
}

TEST(UpgradeTreeScreenTest, TouchpadGesturesZoomAboutTheScreensCorner) {
    ScreenWorld w;
    UpgradeTree* screen = w.mount();
    LevelCamera* cam = screen->camera();
    cam->zoom_to(0.5);
    // Read after zoom_to, because a change of zoom can itself move the world point under the
    // corner.
    const engine::Vec2 corner = screen->camera_control().world_at({0, 0});
    struct Case {
        engine::InputEvent event;
        double zoom_after;
    };
    // The zoom is multiplied by 1 - f: a vertical pan of 2 gives f = -0.1 and a factor of 1.1, a
    // pan of -1 gives 0.95, and a magnify of 1.2 gives f = -0.05 and 1.05. The horizontal 3 adds
    // nothing. The cases share one camera, so the results build up as 0.55, 0.5225, 0.548625, and
    // reordering them changes the numbers.
    const Case cases[] = {
        // A pan's vertical steps: f = -dy * 0.05.
        {engine::InputEvent::pan_gesture_event({500, 300}, {0.0f, 2.0f}), 0.5 * 1.1},
        {engine::InputEvent::pan_gesture_event({500, 300}, {3.0f, -1.0f}), 0.5 * 1.1 * 0.95},
        // A magnify's factor: f = (1 - factor) * 5 * 0.05; spreading zooms in.
        {engine::InputEvent::magnify_gesture_event({500, 300}, 1.2f), 0.5 * 1.1 * 0.95 * 1.05},
    };
    for (const Case& c : cases) {
        w.tree->push_input(c.event);
        EXPECT_NEAR(cam->zoom.x, c.zoom_after, 1e-5);
        // The world point under the top-left corner stays there, wherever the pointer is.
        const engine::Vec2 now = screen->camera_control().world_at({0, 0});
        EXPECT_NEAR(now.x, corner.x, 1e-2);
        EXPECT_NEAR(now.y, corner.y, 1e-2);
    }
    const double zoom = cam->zoom.x;
    w.modal->open(ModalType::IN_GAME_MENU, {});
    w.tree->push_input(engine::InputEvent::magnify_gesture_event({0, 0}, 2.0f));
    EXPECT_EQ(cam->zoom.x, zoom);
}

TEST(UpgradeTreeScreenTest, HoveringATokenKindFadesTheOtherKindsAndLeavingBringsThemBack) {
    ScreenWorld w;
    UpgradeTree* screen = w.mount();
    Upgrades& ups = w.get<Upgrades>();
    w.get<Tokens>().gain_tokens(K::BASIC, 100);
    // Buying the root comes before the asserts on the star tile. They make sure it is at least
    // REVEALED and really costs STAR, since otherwise the opacity checks would prove nothing.
    screen->node(UpgradeId::ARROW_TOWER_UNLOCK)->increase_level();
    w.run_seconds(0.5);
    const UpgradeId star = UpgradeId::SLOW_TOWER_UNLOCK, basic = UpgradeId::STARTING_GEMS;
    ASSERT_GE(ups.get_activation_level(star), A::REVEALED);
    ASSERT_EQ(ups.get_cost_token(star), K::STAR);

    TokenListItem::static_signals().token_list_hovered.emit(K::STAR);
    w.run_seconds(0.6);
    EXPECT_FLOAT_EQ(screen->node(star)->node_opacity(), 1.0f);
    EXPECT_FLOAT_EQ(screen->node(basic)->node_opacity(), UpgradeNode::FADED_OPACITY);
    // Passing straight to another row never shows the whole tree in between.
    TokenListItem::static_signals().token_list_unhovered.emit(K::STAR);
    // No time runs between unhover and hover, as when the mouse crosses from one row to the next.
    // The hover has to cancel the pending return to full opacity, or that return would come 0.3 s
    // later and undo the new fade.
    TokenListItem::static_signals().token_list_hovered.emit(K::BASIC);
    w.run_seconds(0.6);
    EXPECT_FLOAT_EQ(screen->node(basic)->node_opacity(), 1.0f);
    EXPECT_FLOAT_EQ(screen->node(star)->node_opacity(), UpgradeNode::FADED_OPACITY);
    // Leaving the panel brings every tile back 0.3 s later.
    TokenListItem::static_signals().token_list_unhovered.emit(K::BASIC);
    // At 0.2 s the wait is still running and the tile is fully faded; by 0.7 s both the wait and
    // the fade back are over.
    w.run_seconds(0.2);
    EXPECT_FLOAT_EQ(screen->node(star)->node_opacity(), UpgradeNode::FADED_OPACITY);
    w.run_seconds(0.5);
    EXPECT_FLOAT_EQ(screen->node(star)->node_opacity(), 1.0f);
}

TEST(UpgradeTreeScreenTest, ATileRestylesFromTheForwardedChangeAndSinksForAMomentWhenRefunded) {
    ScreenWorld w;
    UpgradeTree* screen = w.mount();
    w.get<Tokens>().gain_tokens(K::BASIC, 1000);
    UpgradeNode* root = screen->node(UpgradeId::ARROW_TOWER_UNLOCK);
    UpgradeNode* gems = screen->node(UpgradeId::STARTING_GEMS);
    root->increase_level();
    w.run_seconds(0.2);
    gems->increase_level();
    w.run_seconds(0.5);
    EXPECT_EQ(w.get<Upgrades>().get_current_level(UpgradeId::STARTING_GEMS), 1);
    // The raise follows the share of levels bought: STARTING_GEMS has 5, so one lifts the tile by
    // a fifth of MAX_RAISE. The root is full after one level and takes the maxed colour.
    EXPECT_FLOAT_EQ(gems->raise_target(), UpgradeNode::MAX_RAISE / 5);
    EXPECT_EQ(gems->face_color(), ProjectColors::TILE_TOP);
    EXPECT_EQ(root->face_color(), ProjectColors::HIGHLIGHTED_TILE_TOP_MAXED);

    // A refund of the root takes STARTING_GEMS with it; its colours hold for the drop.
    root->decrease_level();
    w.run_seconds(0.1);
    // At 0.1 s lock_style still holds the old colour, so the tile does not change its look while
    // it drops. By 0.6 s the lock is off and the tile takes the background colour.
    EXPECT_TRUE(gems->lock_style);
    EXPECT_EQ(gems->face_color(), ProjectColors::TILE_TOP);
    w.run_seconds(0.5);
    EXPECT_FALSE(gems->lock_style);
    EXPECT_EQ(gems->face_color(), ProjectColors::BACKGROUND);
}

TEST(UpgradeTreeScreenTest, TheMaxTreeAchievementNeedsEveryLevelAndTheArtifactKindLevelIsAskedOnArtifactClicks) {
    ScreenWorld w;
    UpgradeTree* screen = w.mount();
    Achievements& achievements = w.get<Achievements>();
    Upgrades& ups = w.get<Upgrades>();
    for (int i = 1; i <= w.get<Levels>().get_level_count(); ++i) w.get<Levels>().progress().register_completed_level(i);
    // Raises the rows in table order. increase_level returns false when it refuses, and the break
    // is needed then, because the level would stay below the maximum and the while would not end.
    // A refused row is not tried again.
    for (const UpgradeDefinition& row : ups.upgrades())
        while (ups.get_current_level(row.id) < ups.get_max_level(row.id))
            if (!ups.increase_level(row.id, true)) break;
    // One level short of full. The wait of 1.2 s outlasts the 1.0 s delay, so a missing
    // achievement is a refusal here and not a check still pending.
    ups.decrease_level(UpgradeId::CORE_HEALTH_2, 1);
    w.run_seconds(1.2);
    EXPECT_FALSE(achievements.has_completed(Achievements::AchievementsEnum::MAX_TREE));
    ups.increase_level(UpgradeId::CORE_HEALTH_2, true);
    w.run_seconds(0.5);
    EXPECT_FALSE(achievements.has_completed(Achievements::AchievementsEnum::MAX_TREE)) << "1.0 s after the last change";
    w.run_seconds(0.7);
    EXPECT_TRUE(achievements.has_completed(Achievements::AchievementsEnum::MAX_TREE));

    // A click on an artifact tile asks for FIRST_ARTIFACT, also when it buys nothing.
    EXPECT_FALSE(achievements.has_completed(Achievements::AchievementsEnum::FIRST_ARTIFACT));
    // The loop above raised levels through Upgrades, and that alone did not grant this
    // achievement. The call on the tile does, even with nothing left to buy.
    screen->node(UpgradeId::FIRE_ARTIFACT_UNLOCK)->increase_level();
    EXPECT_TRUE(achievements.has_completed(Achievements::AchievementsEnum::FIRST_ARTIFACT));
}

TEST(UpgradeTreeScreenTest, ArrivalNoticesOpenOnceAfterAShortWait) {
    ScreenWorld w;
    // Set before mount, because the screen takes the flag while mounting and clears it, as the
    // check after mount shows.
    w.get<Levels>().progress().just_completed_demo = true;
    UpgradeTree* screen = w.mount();
    EXPECT_FALSE(w.get<Levels>().progress().just_completed_demo);
    w.run_seconds(0.4);
    // opened is a running record: a closed dialog stays in it, so the count is still 1 after close
    // and 2 after the next notice.
    ASSERT_EQ(w.modal->opened.size(), 1u);
    EXPECT_EQ(w.modal->opened[0].type, ModalType::END_OF_DEMO);
    w.modal->close();

    // Back from the credits with the endgame flag: the notice opens 0.3 s after the return.
    screen->on_navigation(Route::LEVEL_PLAYER);
    EXPECT_FALSE(screen->is_active);
    EXPECT_FALSE(screen->is_visible());
    screen->show_endgame_unlocked_modal = true;
    screen->on_navigation(Route::UPGRADE_TREE);
    EXPECT_TRUE(screen->is_active);
    w.run_seconds(0.2);
    EXPECT_EQ(w.modal->opened.size(), 1u);
    w.run_seconds(0.2);
    ASSERT_EQ(w.modal->opened.size(), 2u);
    EXPECT_EQ(w.modal->opened[1].type, ModalType::ENDGAME_UNLOCKED);
    EXPECT_FALSE(screen->show_endgame_unlocked_modal);
}

TEST(UpgradeTreeScreenTest, OpeningOneTooltipClosesAnyOther) {
    ScreenWorld w;
    UpgradeTree* screen = w.mount();
    w.get<Tokens>().gain_tokens(K::BASIC, 100);
    screen->node(UpgradeId::ARROW_TOWER_UNLOCK)->increase_level();
    w.run_seconds(0.3);
    UpgradeNode* a = screen->node(UpgradeId::STARTING_GEMS);
    UpgradeNode* b = screen->node(UpgradeId::ARROW_TOWER_DAMAGE);
    a->hover_start();
    w.run_seconds(0.5);
    ASSERT_TRUE(a->tooltip()->is_appeared);
    EXPECT_EQ(a->tooltip_panel()->title_text(), "Starting Gems");
    EXPECT_EQ(a->tooltip_panel()->rank_text(), "0 / 5");
    // No hover end is sent to the first tile, so its tooltip has to be closed by the second one
    // opening.
    b->hover_start();
    w.run_seconds(0.5);
    EXPECT_TRUE(b->tooltip()->is_appeared);
    EXPECT_FALSE(a->tooltip()->is_appeared);
}

TEST(TokenListTest, RowsThresholdsAndTheStateThatSurvivesARestart) {
    ScreenWorld w;
    UpgradeTree* screen = w.mount();
    TokenList* list = screen->token_list();
    Tokens& tokens = w.get<Tokens>();
    ASSERT_NE(list, nullptr);
    // A new game has 1 BASIC: the respec button waits for 10.
    EXPECT_FALSE(list->respec_button()->is_visible());
    // 1 + 9 = 10 meets the threshold exactly, so the limit is inclusive.
    tokens.gain_tokens(K::BASIC, 9);
    EXPECT_TRUE(list->respec_button()->is_visible());
    EXPECT_FALSE(list->row(K::ADVANCED)->is_visible());
    tokens.gain_tokens(K::ADVANCED, 4);
    EXPECT_TRUE(list->row(K::ADVANCED)->is_visible());
    EXPECT_EQ(list->row(K::ADVANCED)->value_text(), "4");
    EXPECT_EQ(list->row(K::ADVANCED)->total_text(), "/ 4");
    // Value and total part here: 4 earned and 3 spent leave a value of 1, and after the toggle the
    // same row shows the 3 spent.
    tokens.spend_tokens(K::ADVANCED, 3);
    EXPECT_EQ(list->row(K::ADVANCED)->value_text(), "1");

    list->toggle_token_panel_state();
    EXPECT_EQ(list->state_title(), "Spent");
    EXPECT_EQ(list->row(K::ADVANCED)->value_text(), "3");
    EXPECT_EQ(w.get<Settings>().user_prefs->token_panel_state, TokenPanelState::SPENT);
    // The preference file holds it for the next run.
    auto [again, fresh] = UserPreferences::load_or_create(w.get<Settings>().user_prefs->get_pref_path(), false);
    // False means that the file was already there. The test saves nothing itself, so the toggle
    // must have written it.
    ASSERT_FALSE(fresh);
    EXPECT_EQ(again->token_panel_state, TokenPanelState::SPENT);
}

TEST(TokenListTest, PresetsAppearWithTheirMilestoneAndABuildIsCopiedAndPastedBack) {
    auto clipboard = std::make_shared<engine::RecordingClipboard>();
    // The installed clipboard is shared by the whole process, so the previous one is put back at
    // the end. The block uses only EXPECT: a failed ASSERT would return at once and leave the
    // recording clipboard installed for later tests.
    std::shared_ptr<engine::Clipboard> previous = engine::Clipboard::install(clipboard);
    {
        // The world has its own block so that it is torn down while the recording clipboard is
        // still installed.
        ScreenWorld w;
        w.get<SaveSystem>().load_game(true);
        UpgradeTree* screen = w.mount();
        TokenList* list = screen->token_list();
        Upgrades& ups = w.get<Upgrades>();
        Tokens& tokens = w.get<Tokens>();
        EXPECT_FALSE(list->preset_section()->is_visible());
        tokens.gain_tokens(K::BASIC, 100000);
        ups.increase_level(UpgradeId::BUILD_PRESETS_UNLOCK, true);
        EXPECT_TRUE(list->preset_section()->is_visible());
        EXPECT_TRUE(list->paste_button()->is_disabled());

        // Build in slot 0: the root and two levels of STARTING_GEMS.
        screen->node(UpgradeId::ARROW_TOWER_UNLOCK)->increase_level();
        screen->node(UpgradeId::STARTING_GEMS)->increase_level();
        screen->node(UpgradeId::STARTING_GEMS)->increase_level();
        list->copy_preset();
        // Slots count from 0, so 0 means that a build is copied; -1 stands for none.
        EXPECT_EQ(list->copied_preset_index, 0);
        EXPECT_FALSE(list->paste_button()->is_disabled());
        EXPECT_NE(clipboard->get_text().find("STARTING_GEMS:2"), std::string::npos) << clipboard->get_text();

        // Switch to the empty slot 2: an empty tree.
        engine::InputEvent click = engine::InputEvent::mouse_button_event(engine::MouseButton::LEFT, true, {});
        // The handler is called directly, so the click needs no position. Switching loads the
        // slot's own build, hence level 0 here.
        list->on_preset_event(2, click);
        EXPECT_EQ(ups.current_upgrade_preset_index, 2);
        EXPECT_EQ(ups.get_current_level(UpgradeId::STARTING_GEMS), 0);
        // Pasting there brings slot 0's build back, and paste rests until the next copy.
        list->paste_preset();
        // Pasting writes into the active slot and does not switch back to the one copied from.
        EXPECT_EQ(ups.current_upgrade_preset_index, 2);
        EXPECT_EQ(ups.get_current_level(UpgradeId::ARROW_TOWER_UNLOCK), 1);
        EXPECT_EQ(ups.get_current_level(UpgradeId::STARTING_GEMS), 2);
        EXPECT_EQ(list->copied_preset_index, -1);
        EXPECT_TRUE(list->paste_button()->is_disabled());
        // Paste with nothing copied does nothing; slot 0 kept its build.
        list->paste_preset();
        list->on_preset_event(0, click);
        EXPECT_EQ(ups.get_current_level(UpgradeId::STARTING_GEMS), 2);
        // Clicking the active slot changes nothing.
        list->on_preset_event(0, click);
        EXPECT_EQ(ups.current_upgrade_preset_index, 0);
    }
    engine::Clipboard::install(previous);
}

TEST(UpgradeTreeScreenTest, OnMobileATapOpensTheTooltipTheNextBuysAndACameraMoveClosesIt) {
    BuildFlags flags;
    flags.mobile = true;
    ScreenWorld w(flags);
    UpgradeTree* screen = w.mount();
    Upgrades& ups = w.get<Upgrades>();
    // Upgrades unlocked by default on mobile have no tile in view.
    for (const auto& [id, tile] : screen->nodes)
        if (ups.get_default_unlocked_on_mobile(id)) EXPECT_FALSE(tile->is_visible()) << upgrade_name(id);

    w.get<Tokens>().gain_tokens(K::BASIC, 100);
    UpgradeNode* root = screen->node(UpgradeId::ARROW_TOWER_UNLOCK);
    root->increase_level();
    w.run_seconds(0.3);
    UpgradeNode* gems = screen->node(UpgradeId::STARTING_GEMS);
    // Emits straight on the tile's hit area, so the position is not hit-tested and can stay empty.
    // Just a press is sent, and the tile acts without a release.
    auto tap = [&] {
        engine::InputEvent e = engine::InputEvent::mouse_button_event(engine::MouseButton::LEFT, true, {});
        gems->hit_area()->gui_input.emit(e);
    };
    tap();
    w.run_seconds(0.5);
    EXPECT_TRUE(gems->is_hovering_upgrade);
    EXPECT_TRUE(gems->tooltip()->is_appeared);
    EXPECT_EQ(ups.get_current_level(UpgradeId::STARTING_GEMS), 0);
    tap();
    EXPECT_EQ(ups.get_current_level(UpgradeId::STARTING_GEMS), 1);

    // A pan of 4 units keeps it open, one of 6 closes it.
    LevelCamera* cam = screen->camera();
    const engine::Vec2 at = cam->get_position();
    cam->pan_to(at + engine::Vec2{4, 0});
    w.run_seconds(0.1);
    EXPECT_TRUE(gems->tooltip()->is_appeared);
    // The step from 4 to 6 is just 2 units, so the tile must compare with a remembered camera
    // position and not with the last move. The limit lies somewhere between 4 and 6 units from
    // that position.
    cam->pan_to(at + engine::Vec2{6, 0});
    w.run_seconds(0.1);
    EXPECT_FALSE(gems->tooltip()->is_appeared);
    EXPECT_FALSE(gems->is_hovering_upgrade);
}
