// The dialog host and the play timer on the virtual clock.
#include <gtest/gtest.h>

#include "engine/scene/scene_tree.h"
#include "shell/shell_world.h"
#include "ui/shell/confirm_new_game_panel.h"
#include "utilities/save_system/save_system.h"

using shell_test::ShellWorld;
using Route = RouterService::Route;
using Type = ModalService::ModalType;

namespace {
// Every route gets an empty screen: these tests look only at the clock and the dialogs.
void plain_routes(Router& router) {
    // Replacing the scenes here has to come before the first navigation of a test, as the router
    // builds a screen with the make function of its route.
    for (Route r : {Route::UPGRADE_TREE, Route::LEVEL_PLAYER, Route::MAIN_MENU, Route::SAVE_SLOT_PICKER,
                    Route::CREDITS, Route::INTRO})
        router.set_route_scene(r, {.make = [] { return std::unique_ptr<engine::Node>(std::make_unique<engine::Control>()); }});
}
}  // namespace

TEST(ModalTest, OpensOneDialogAndRefusesAnotherWhileOpenOrClosing) {
    ShellWorld w({}, false);
    Modal& modal = w.modal();
    std::vector<std::pair<Type, bool>> seen;
    // Openings and closings go into one list, so the comparison at the end checks their order as
    // well as their number.
    modal.opened_or_closed.connect([&](Type t, bool open) { seen.push_back({t, open}); });
    // The handle turns false once the panel is destroyed, which lets the test ask about the panel
    // after the close without touching a dead pointer.
    engine::Handle<engine::Control> menu = modal.open_panel(Type::IN_GAME_MENU);
    ASSERT_TRUE(menu);
    EXPECT_EQ(modal.current_modal_type(), Type::IN_GAME_MENU);
    EXPECT_TRUE(modal.is_open());
    EXPECT_FALSE(modal.open_panel(Type::SETTINGS_MENU));  // one at a time
    w.run_seconds(0.5);
    EXPECT_NEAR(modal.background_opacity(), 1.0, 1e-6);
    EXPECT_NEAR(modal.content_scale(), 1.0, 0.02);  // sprung up from 0.75

    modal.close();
    // The close takes about 0.3 s. This step stops inside it, and the 0.15 s further down brings
    // the total to 0.35 s, just past its end.
    w.run_seconds(0.2);
    EXPECT_TRUE(modal.is_open());  // still shown while it fades
    EXPECT_FALSE(modal.open_panel(Type::SETTINGS_MENU));
    EXPECT_TRUE(w.logged("SETTINGS_MENU refused: IN_GAME_MENU is closing"));
    w.run_seconds(0.15);
    EXPECT_FALSE(modal.is_open());
    EXPECT_FALSE(menu);  // the panel goes with the close
    EXPECT_EQ(modal.current_modal_type(), Type::NONE);
    EXPECT_TRUE(modal.open_panel(Type::SETTINGS_MENU));  // 0.3 s later it succeeds
    // Two refused openings happened on the way, yet there are three entries: a refusal emits
    // nothing.
    const std::vector<std::pair<Type, bool>> expected = {
        {Type::IN_GAME_MENU, true}, {Type::IN_GAME_MENU, false}, {Type::SETTINGS_MENU, true}};
    EXPECT_EQ(seen, expected);
}

TEST(ModalTest, AListenerOfClosedMayOpenTheNextDialogOnlyAfterAnAnimatedClose) {
    ShellWorld w({}, false);
    Modal& modal = w.modal();
    bool reopened = false;
    // One listener serves both halves of the test. The type check keeps it from reacting when some
    // other dialog closes.
    auto reopen = modal.closed.connect([&](Type t) {
        if (t == Type::IN_GAME_MENU) reopened = bool(modal.open_panel(Type::LEVEL_END));
    });
    modal.open_panel(Type::IN_GAME_MENU);
    modal.close(false);
    EXPECT_FALSE(reopened);  // refused inside an immediate close
    EXPECT_FALSE(modal.is_open());  // hidden within the call
    EXPECT_EQ(modal.current_modal_type(), Type::NONE);

    // The immediate close left no dialog behind, so this opening is accepted and the same listener
    // gets its second chance.
    modal.open_panel(Type::IN_GAME_MENU);
    modal.close();
    w.run_seconds(0.35);
    EXPECT_TRUE(reopened);  // the in-game menu's end run relies on this
    EXPECT_EQ(modal.current_modal_type(), Type::LEVEL_END);
}

TEST(ModalTest, APanelThatClosesItselfClosesOnceAndTheCallersCloseChangesNothing) {
    ShellWorld w({}, false);
    Modal& modal = w.modal();
    int closes = 0;
    modal.closed.connect([&](Type) { ++closes; });
    // The cast gives null for an empty handle or another panel type, hence the check before the
    // panel is used.
    auto* panel = engine::object_cast<ConfirmNewGamePanel>(modal.open_panel(Type::CONFIRM_NEW_GAME).get());
    ASSERT_NE(panel, nullptr);
    // The caller closes the dialog too when the panel reports its choice, so more than one close
    // request can arrive for a single dialog. The count must still end at 1.
    panel->confirmation_type_selected.connect([&](ConfirmNewGamePanel::ConfirmationType) { modal.close(); });
    panel->on_cancel_pressed();
    // Longer than the 0.3 s close, so that a second closed signal would have time to show up.
    w.run_seconds(0.5);
    EXPECT_EQ(closes, 1);
}

TEST(ModalTest, ShowsAnyControlAndRunsOverAPausedGame) {
    ShellWorld w({}, false);
    // Paused before the dialog opens, so both its opening and its animated close have to run on a
    // stopped game.
    w.tree().set_paused(true);
    // The name identifies the panel below. Ownership moves to the modal, which destroys the panel
    // with the close; that is why the handle is empty at the end.
    auto own = std::make_unique<engine::Control>("OwnPanel");
    engine::Handle<engine::Control> shown = w.modal().show_panel(Type::LEVEL_SELECT, std::move(own), {});
    ASSERT_TRUE(shown);
    EXPECT_EQ(w.modal().active_panel()->get_name(), "OwnPanel");
    w.modal().close();
    w.run_seconds(0.35);
    EXPECT_FALSE(w.modal().is_open());
    EXPECT_FALSE(shown);
}

TEST(PlayTimeTest, CountsOnlyOnTheLevelAndTheUpgradeTreeWithoutTheThreeDialogs) {
    ShellWorld w({}, false);
    plain_routes(w.router());
    PlayTime& clock = w.play_time();
    struct Step {
        const char* what;
        Route route;
        Type dialog;
        bool counts;
    };
    // The rows run in order in a single world, and each starts from the route the row before it
    // left. Reordering them changes which navigations take place.
    const std::vector<Step> steps = {
        {"main menu", Route::MAIN_MENU, Type::NONE, false},
        {"slot picker", Route::SAVE_SLOT_PICKER, Type::NONE, false},
        {"intro", Route::INTRO, Type::NONE, false},
        {"credits", Route::CREDITS, Type::NONE, false},
        {"upgrade tree", Route::UPGRADE_TREE, Type::NONE, true},
        {"upgrade tree with level select", Route::UPGRADE_TREE, Type::LEVEL_SELECT, true},
        {"upgrade tree with settings", Route::UPGRADE_TREE, Type::SETTINGS_MENU, false},
        {"level", Route::LEVEL_PLAYER, Type::NONE, true},
        {"level with the in-game menu", Route::LEVEL_PLAYER, Type::IN_GAME_MENU, false},
        {"level with the level end", Route::LEVEL_PLAYER, Type::LEVEL_END, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Neighbouring rows on the same route keep their screen. A navigation has to settle first,
        // or the second measured below would include covered time.
        if (w.router().active_route() != s.route) {
            w.router().navigate_to_route(s.route);
            w.settle();
        }
        // An empty control stands in for the dialog, because the clock depends on the dialog's
        // type and not on its content.
        if (s.dialog != Type::NONE)
            w.modal().show_panel(s.dialog, std::make_unique<engine::Control>(), {});
        // The clock is never reset between rows, so each row measures a difference: one second
        // with settings open over the upgrade tree must add 0.
        const double before = clock.time();
        w.run_seconds(1.0);
        EXPECT_NEAR(clock.time() - before, s.counts ? 1.0 : 0.0, 1e-6);
        if (s.dialog != Type::NONE) {
            // Closed without animation, because a fading dialog would make the modal refuse the
            // one of the next row.
            w.modal().close(false);
        }
    }
}

TEST(PlayTimeTest, TheRouteIsReadWhenTheUncoveringStartsAndPausingTheGameDoesNotStopIt) {
    ShellWorld w({}, false);
    plain_routes(w.router());
    PlayTime& clock = w.play_time();
    w.router().navigate_to_route(Route::UPGRADE_TREE);
    // The screens swap about 0.4 s after a navigation starts, so 0.3 s still lies within the
    // covered time.
    w.run_seconds(0.3);
    EXPECT_NEAR(clock.time(), 0.0, 1e-9);  // covered: the main menu's state holds
    w.settle();
    w.router().navigate_to_route(Route::MAIN_MENU);
    // Read right after the navigation call, before any tick, so that the next 0.3 s are all time
    // spent leaving.
    const double leaving = clock.time();
    w.run_seconds(0.3);
    EXPECT_NEAR(clock.time() - leaving, 0.3, 1e-6);  // runs through the covered time of leaving
    w.settle();
    const double on_menu = clock.time();
    w.run_seconds(1.0);
    EXPECT_NEAR(clock.time(), on_menu, 1e-9);

    w.router().navigate_to_route(Route::LEVEL_PLAYER);
    w.settle();
    // The pause stops the tree but not the play timer, which must still gain the full second
    // below.
    w.tree().set_paused(true);  // the level's own pause button
    const double paused_at = clock.time();
    w.run_seconds(1.0);
    EXPECT_NEAR(clock.time() - paused_at, 1.0, 1e-6);
    w.tree().set_paused(false);
}

TEST(PlayTimeTest, TheSaveSystemSetsAndReadsTheClock) {
    ShellWorld w({}, false);
    PlayTime& clock = w.play_time();
    SaveSystem& save = w.service<SaveSystem>();
    // 3725 s is 1 h 2 min 5 s, a value the clock could not reach by itself in this test.
    clock.load_time(3725);
    EXPECT_NEAR(save.play_time(), 3725.0, 1e-9);
    // Saving has to come before the slot is chosen, because choosing sets the clock to 0 and that
    // 0 would be stored.
    ASSERT_TRUE(save.save_game());
    save.set_save_slot(0);  // choosing a slot starts the clock at 0
    EXPECT_NEAR(clock.time(), 0.0, 1e-9);
    // The clock stands at 0 here, so the 3725 s that come back can only have been read from the
    // save.
    ASSERT_TRUE(save.load_game());
    EXPECT_NEAR(clock.time(), 3725.0, 1e-9);
    clock.invalidate_time();
    EXPECT_FALSE(save.is_play_time_valid());
    save.set_save_slot(1);
    EXPECT_TRUE(clock.is_valid());  // a chosen slot starts valid
}
