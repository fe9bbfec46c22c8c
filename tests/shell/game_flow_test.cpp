// The whole game, driven by clicks and keys on the virtual clock: main menu,
// a new save through the intro, the upgrade tree, a level, its end, and back
// to the main menu, where Play now leads to the save slots.
#include <gtest/gtest.h>

#include "engine/scene/scene_tree.h"
#include "gameplay/level/level.h"
#include "gameplay/level/level_player.h"
#include "gameplay/scenario_player/scenario_player.h"
#include "shell/shell_world.h"
#include "ui/shell/in_game_menu.h"
#include "ui/shell/intro.h"
#include "ui/level_end_panel/level_end_panel.h"
#include "ui/shell/main_menu.h"
#include "ui/shell/save_slot.h"
#include "ui/shell/save_slot_picker.h"
#include "gameplay/upgrade_tree/upgrade_tree.h"
#include "ui/project_button.h"
#include "utilities/post_hog.h"
#include "utilities/upgrades.h"
#include "utilities/save_system/save_system.h"

using shell_test::ShellWorld;
using Route = RouterService::Route;
using Type = ModalService::ModalType;

TEST(GameFlowTest, MainMenuToALevelEndAndBack) {
    ShellWorld w;
    std::vector<std::string> events;
    w.service<PostHog>().event_tracked.connect([&](std::string name, engine::VariantMap) { events.push_back(name); });
    // The program opens covered on the main menu and uncovers it.
    ASSERT_NE(w.screen<MainMenu>(), nullptr);
    EXPECT_NEAR(w.router().cover_opacity(), 1.0, 1e-6);
    w.run_seconds(1.0);
    EXPECT_NEAR(w.router().cover_opacity(), 0.0, 1e-6);
    SaveSystem& save = w.service<SaveSystem>();
    EXPECT_FALSE(save.has_any_save_file());

    // Play without any save: the intro, and slot 0 written at once.
    w.click(w.screen<MainMenu>(), "PlayButton");
    EXPECT_EQ(w.router().active_route(), Route::INTRO);
    EXPECT_TRUE(save.has_save_file(save.get_save_file_path(0)));
    w.settle();
    ASSERT_NE(w.screen<Intro>(), nullptr);

    // PAUSE skips the intro with the short cover.
    w.key(engine::Key::ESCAPE);
    EXPECT_TRUE(w.screen<Intro>() == nullptr || w.screen<Intro>()->skipped);
    EXPECT_EQ(w.router().active_route(), Route::UPGRADE_TREE);
    w.settle();
    auto* upgrade_tree = w.screen<UpgradeTree>();
    ASSERT_NE(upgrade_tree, nullptr);
    engine::Handle<engine::Node> kept(upgrade_tree);

    // The first purchase (the tree's own tiles are tested with the tree), then
    // Start: the first level, since none is completed.
    ASSERT_TRUE(w.service<Upgrades>().increase_level(Upgrades::ROOT, true));
    w.run_seconds(0.5);
    w.click(upgrade_tree->start_button());
    EXPECT_EQ(w.router().active_route(), Route::LEVEL_PLAYER);
    w.settle();
    auto* player = w.screen<LevelPlayer>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->get_level(), nullptr);
    EXPECT_EQ(player->get_level()->level, LevelType::LEVEL_1);
    EXPECT_TRUE(kept);  // the upgrade tree waits, hidden
    w.run_seconds(1.0);
    const double played = w.play_time().time();
    EXPECT_GT(played, 0.9);

    // The level's menu button opens the in-game menu; End run ends the level as a defeat.
    player->get_level()->_on_menu_button_pressed();
    w.run_seconds(0.5);
    ASSERT_EQ(w.modal().current_modal_type(), Type::IN_GAME_MENU);
    EXPECT_NEAR(w.play_time().time(), played, 0.05);  // the menu stops the clock
    auto* menu = engine::object_cast<InGameMenu>(w.modal().active_panel());
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(static_cast<engine::Control*>(menu->find_child("EndRunButton"))->is_visible());
    w.click(menu, "EndRunButton");
    w.run_seconds(1.0);
    ASSERT_EQ(w.modal().current_modal_type(), Type::LEVEL_END);
    auto* end = engine::object_cast<LevelEndPanel>(w.modal().active_panel());
    ASSERT_NE(end, nullptr);
    EXPECT_FALSE(end->did_win);
    EXPECT_TRUE(w.tree().is_paused());  // the level ended paused

    // Upgrades: back to the same upgrade tree; the dialog closes once the cover is up.
    w.run_seconds(2.0);  // the rows count up
    w.click(end, "UpgradesButton");
    w.settle();
    EXPECT_EQ(w.router().active_route(), Route::UPGRADE_TREE);
    EXPECT_EQ(w.router().active_scene(), kept.get());
    EXPECT_FALSE(w.modal().is_open());
    EXPECT_FALSE(w.tree().is_paused());

    // The in-game menu of the upgrade tree has no end run; Main menu leads back.
    w.click(static_cast<UpgradeTree*>(kept.get())->menu_button());
    w.run_seconds(0.5);
    menu = engine::object_cast<InGameMenu>(w.modal().active_panel());
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(static_cast<engine::Control*>(menu->find_child("EndRunButton"))->is_visible());
    w.click(menu, "MainMenuButton");
    w.settle();
    EXPECT_EQ(w.router().active_route(), Route::MAIN_MENU);
    EXPECT_FALSE(kept);  // the upgrade tree is built afresh next time
    EXPECT_FALSE(w.modal().is_open());

    // A save exists now: Play leads to the slots, and slot 1 continues it.
    w.click(w.screen<MainMenu>(), "PlayButton");
    EXPECT_EQ(w.router().active_route(), Route::SAVE_SLOT_PICKER);
    w.settle();
    auto* picker = w.screen<SaveSlotPicker>();
    ASSERT_NE(picker, nullptr);
    w.click(picker->slot_card(0)->find_child("SaveSlotPanel") ? static_cast<engine::Control*>(picker->slot_card(0)->find_child("SaveSlotPanel")) : nullptr);
    EXPECT_EQ(w.router().active_route(), Route::UPGRADE_TREE);
    EXPECT_NEAR(w.play_time().time(), double(std::int64_t(played)), 1.0);  // the saved whole seconds
    EXPECT_NE(std::find(events.begin(), events.end(), "Game Start"), events.end());
}
