// The tree's rules without a screen: tile colours, buying chains, refunds,
// the camera's zoom and pan, the start button and the complete tree, and
// the token panel's thresholds.
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/scene_tree.h"
#include "gameplay/level/level_camera.h"
#include "gameplay/upgrade_tree/upgrade_node_style.h"
#include "gameplay/upgrade_tree/upgrade_purchase.h"
#include "gameplay/upgrade_tree/upgrade_tree_camera_control.h"
#include "gameplay/upgrade_tree/upgrade_tree_rules.h"
#include "levels/levels.h"
#include "ui/color_utils.h"
#include "ui/project_colors.h"
#include "ui/token_list/token_panel_rules.h"
#include "utilities/upgrade_catalogue_loader.h"
#include "utilities/upgrades.h"

using engine::Color;
using engine::Vec2;
using A = ActivationLevel;
using K = Tokens::Types;
using P = ProjectColors;
using U = ColorUtils;

namespace {

const std::vector<UpgradeDefinition>& catalogue() {
    static const std::vector<UpgradeDefinition> rows = UpgradeCatalogueLoader::load_default().rows;
    return rows;
}

// Compares channel by channel with a small tolerance, since mixed and darkened colours are
// computed in floats. The text in what tells which table row failed.
void expect_color(Color got, Color want, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, 1e-4) << what;
    EXPECT_NEAR(got.g, want.g, 1e-4) << what;
    EXPECT_NEAR(got.b, want.b, 1e-4) << what;
    EXPECT_NEAR(got.a, want.a, 1e-4) << what;
}

/// The game's catalogue with fresh wallets.
struct Tree {
    Tokens tokens{false};
    // Built from tokens, so it must stay declared after it: members are constructed in the order
    // they are declared.
    Upgrades upgrades{tokens, catalogue(), UpgradeEdition{false, false}};
    Levels levels{LevelEdition{}};
    void give(K kind, int amount) { tokens.gain_tokens(kind, amount); }
};

} // namespace

TEST(UpgradeNodeStyleTest, ColoursFollowTheLevelTheKindAndAffordability) {
    struct Case {
        A level;
        K kind;
        bool affordable;
        Color face, base, outline;
    };
    // The outline expected of tiles that cannot be afforded, whether REVEALED or AVAILABLE; a
    // REVEALED star tile is the exception and keeps a muted star tint.
    const Color unavailable_outline = U::darkened(P::UNAVAILABLE_TILE_TOP, 0.15);
    // Up to AVAILABLE the face stays the background colour and only the outline tells tiles apart.
    // From LEVELED on, the face carries the colour and the outline has alpha 0, though it still
    // holds the colour of its kind. Affordability counts at LEVELED, where the ADVANCED row turns
    // to the unavailable colours, but not at MAXED, where the rows are unaffordable and keep their
    // maxed colours.
    const Case cases[] = {
        {A::DISCOVERED, K::BASIC, true, P::BACKGROUND, U::darkened(P::BACKGROUND, 0.15),
         U::darkened(P::SUBTLE_FOREGROUND, 0.6).with_alpha(0.25f)},
        {A::REVEALED, K::BASIC, false, P::BACKGROUND, U::darkened(P::BACKGROUND, 0.15), unavailable_outline},
        {A::REVEALED, K::STAR, false, P::BACKGROUND, U::darkened(P::BACKGROUND, 0.15),
         U::mix_colors(P::HIGHLIGHTED_TILE_TOP_STAR, U::darkened(P::SUBTLE_FOREGROUND, 0.4), 0.75)},
        {A::AVAILABLE, K::ADVANCED, true, P::BACKGROUND, U::darkened(P::BACKGROUND, 0.15), P::HIGHLIGHTED_TILE_TOP_ADVANCED},
        {A::AVAILABLE, K::TIME, false, P::BACKGROUND, U::darkened(P::BACKGROUND, 0.15), unavailable_outline},
        {A::LEVELED, K::BASIC, true, P::TILE_TOP, P::TILE_BOTTOM, P::TILE_TOP.with_alpha(0)},
        {A::LEVELED, K::STAR, true, P::TILE_TOP, P::TILE_BOTTOM, P::HIGHLIGHTED_TILE_TOP_STAR.with_alpha(0)},
        {A::LEVELED, K::CHALLENGE, true, P::HIGHLIGHTED_TILE_TOP_CHALLENGE, P::HIGHLIGHTED_TILE_BOTTOM_CHALLENGE,
         P::HIGHLIGHTED_TILE_TOP_CHALLENGE.with_alpha(0)},
        {A::LEVELED, K::ADVANCED, false, P::UNAVAILABLE_TILE_TOP, P::UNAVAILABLE_TILE_BOTTOM,
         P::HIGHLIGHTED_TILE_TOP_ADVANCED.with_alpha(0)},
        {A::MAXED, K::BASIC, false, P::HIGHLIGHTED_TILE_TOP_MAXED, P::HIGHLIGHTED_TILE_BOTTOM_MAXED, P::TILE_TOP.with_alpha(0)},
        {A::MAXED, K::TIME, false, P::HIGHLIGHTED_TILE_TOP_TIME_MAXED,
         U::mix_colors(U::darkened(P::HIGHLIGHTED_TILE_BOTTOM_TIME, 0.2), P::BACKGROUND, 0.3),
         P::HIGHLIGHTED_TILE_TOP_TIME.with_alpha(0)},
        {A::MAXED, K::STAR, false, P::HIGHLIGHTED_TILE_TOP_STAR_MAXED, U::darkened(P::HIGHLIGHTED_TILE_BOTTOM_STAR, 0.15),
         P::HIGHLIGHTED_TILE_TOP_STAR.with_alpha(0)},
    };
    for (const Case& c : cases) {
        // The two last fields are the hover flag and the enchant colour; the table leaves both
        // off, and the checks after the loop cover them.
        UpgradeNodeStyle::State s{c.level, c.kind, c.affordable, false, std::nullopt};
        const std::string what =
            std::string(activation_level_name(c.level)) + " " + std::string(Tokens::type_name(c.kind));
        expect_color(UpgradeNodeStyle::face(s), c.face, what + " face");
        expect_color(UpgradeNodeStyle::base(s), c.base, what + " base");
        expect_color(UpgradeNodeStyle::outline(s), c.outline, what + " outline");
    }
    // A hovered revealed tile of a paid kind shows its full token colour; the thumbnail
    // tint leaves the affordability test out.
    expect_color(UpgradeNodeStyle::outline({A::REVEALED, K::STAR, false, true, std::nullopt}), P::HIGHLIGHTED_TILE_TOP_STAR,
                 "hovered star");
    // The tile is unaffordable, which would give the unavailable outline; the trailing false makes
    // it the plain colour of its kind instead.
    expect_color(UpgradeNodeStyle::outline({A::AVAILABLE, K::BASIC, false, false, std::nullopt}, false), P::TILE_TOP,
                 "thumbnail tint");
    // A maxed artifact takes its enchant's colour.
    const UpgradeNodeStyle::State artifact{A::MAXED, K::ADVANCED, false, false, P::FIRE_ENCHANT};
    expect_color(UpgradeNodeStyle::face(artifact), P::FIRE_ENCHANT, "artifact face");
    // The base is derived from the enchant colour as well, so face and base change together.
    expect_color(UpgradeNodeStyle::base(artifact), U::darkened_hue_shift(P::FIRE_ENCHANT, 0.25), "artifact base");
    // Icons and lines.
    EXPECT_FLOAT_EQ(UpgradeNodeStyle::icon({A::MAXED, K::BASIC, false, false, {}}).a, 0.65f);
    // Hovering lifts a maxed icon from 0.65 to full opacity.
    EXPECT_FLOAT_EQ(UpgradeNodeStyle::icon({A::MAXED, K::BASIC, false, true, {}}).a, 1.0f);
    // A revealed icon stays faint even when the upgrade can be paid for.
    EXPECT_FLOAT_EQ(UpgradeNodeStyle::icon({A::REVEALED, K::BASIC, true, false, {}}).a, 0.25f);
    expect_color(UpgradeNodeStyle::branching_line(A::DISCOVERED, true), P::SUBTLE_FOREGROUND, "highlighted line");
    expect_color(UpgradeNodeStyle::branching_line(A::REVEALED, false), U::darkened(P::SUBTLE_FOREGROUND, 0.4), "line");
}

TEST(UpgradePurchaseTest, AClickBuysTheUnboughtAncestorsFirstFromTheRootDown) {
    Tree t;
    // CORE_HEALTH <- STARTING_GEMS <- the root, none bought; the tile is revealed.
    const UpgradeId target = UpgradeId::CORE_HEALTH;
    // The chain runs from the nearest parent to the root and leaves out the target, so buying has
    // to go through it backwards.
    ASSERT_EQ(t.upgrades.get_dependency_chain(target),
              (std::vector<UpgradeId>{UpgradeId::STARTING_GEMS, UpgradeId::ARROW_TOWER_UNLOCK}));
    // Set by hand because a click on a tile below REVEALED is refused.
    if (UpgradeDefinition* row = t.upgrades.definition(target)) row->activation_level = A::REVEALED;
    t.give(K::BASIC, 1000);
    UpgradePurchase::BuyResult r = UpgradePurchase::increase_level(t.upgrades, t.levels.progress(), target, false, false);
    // Ancestor levels are counted apart from the target's own: one each for the root and
    // STARTING_GEMS here.
    EXPECT_EQ(r.ancestor_levels_gained, 2);
    EXPECT_EQ(r.levels_gained, 1);
    EXPECT_TRUE(r.play_grow());
    EXPECT_FALSE(r.play_artifact);
    for (UpgradeId u : {UpgradeId::ARROW_TOWER_UNLOCK, UpgradeId::STARTING_GEMS, target})
        EXPECT_EQ(t.upgrades.get_current_level(u), 1) << upgrade_name(u);

    // The next click buys the target only: its leveled ancestors are passed over.
    r = UpgradePurchase::increase_level(t.upgrades, t.levels.progress(), target, false, false);
    EXPECT_EQ(r.ancestor_levels_gained, 0);
    EXPECT_EQ(r.levels_gained, 1);
    // Still 1: a plain click does not raise an ancestor further once it has a level.
    EXPECT_EQ(t.upgrades.get_current_level(UpgradeId::STARTING_GEMS), 1);
    EXPECT_EQ(t.upgrades.get_current_level(target), 2);
}

TEST(UpgradePurchaseTest, ABrokenChainKeepsWhatWasBoughtAndShiftBuysEveryMissingLevel) {
    Tree t;
    // With the root already bought, the walk down the chain has its first purchase to make at
    // STARTING_GEMS.
    t.upgrades.increase_level(UpgradeId::ARROW_TOWER_UNLOCK, true);
    // CORE_HEALTH_2 (TIME) <- CORE_HEALTH (BASIC, 5 levels) <- STARTING_GEMS (BASIC, 5 levels) <- root.
    const UpgradeId target = UpgradeId::CORE_HEALTH_2;
    for (UpgradeId u : {UpgradeId::STARTING_GEMS, UpgradeId::CORE_HEALTH, target})
        t.upgrades.update_activation_level(u, true);
    // Reveal the target by hand: the test is about the chain, not the reveal rule.
    if (UpgradeDefinition* row = t.upgrades.definition(target)) row->activation_level = A::REVEALED;

    // Enough BASIC for STARTING_GEMS level 1 only (3): the chain breaks at CORE_HEALTH.
    t.give(K::BASIC, 3 - t.tokens.get_token_value(K::BASIC));
    // TIME pays for the target alone, so finding all 5 left afterwards shows that the broken chain
    // never charged for it.
    t.give(K::TIME, 5);
    // The walk passes the root, spends the 3 BASIC on STARTING_GEMS and has nothing left for the
    // first level of CORE_HEALTH, which costs 5. It stops there without trying the target.
    UpgradePurchase::BuyResult r = UpgradePurchase::increase_level(t.upgrades, t.levels.progress(), target, false, false);
    EXPECT_TRUE(r.chain_broken);
    EXPECT_EQ(r.ancestor_levels_gained, 1);
    EXPECT_EQ(r.levels_gained, 0);
    // The grow effect follows from any level gained, so the ancestor's level is enough although
    // the target got none.
    EXPECT_TRUE(r.play_grow());
    EXPECT_EQ(t.upgrades.get_current_level(UpgradeId::STARTING_GEMS), 1);
    EXPECT_EQ(t.upgrades.get_current_level(UpgradeId::CORE_HEALTH), 0);
    EXPECT_EQ(t.tokens.get_token_value(K::TIME), 5);

    // Shift with plenty: every ancestor below LEVELED to its max, then the target to its max.
    t.give(K::BASIC, 100000);
    t.give(K::TIME, 10);
    // Puts the ancestor below LEVELED but open to buying, which is the state in which Shift takes
    // it to its maximum.
    if (UpgradeDefinition* row = t.upgrades.definition(UpgradeId::CORE_HEALTH)) row->activation_level = A::REVEALED;
    // The first flag stands for Shift, the second for the demo.
    r = UpgradePurchase::increase_level(t.upgrades, t.levels.progress(), target, true, false);
    EXPECT_FALSE(r.chain_broken);
    // It has 5 levels and the wallet could pay for more, yet it stays at 1: Shift fills up only
    // ancestors that had no level, and the target itself.
    EXPECT_EQ(t.upgrades.get_current_level(UpgradeId::STARTING_GEMS), 1) << "a leveled ancestor is passed over";
    EXPECT_EQ(t.upgrades.get_current_level(UpgradeId::CORE_HEALTH), t.upgrades.get_max_level(UpgradeId::CORE_HEALTH));
    EXPECT_EQ(t.upgrades.get_current_level(target), t.upgrades.get_max_level(target));
}

TEST(UpgradePurchaseTest, RefusalsMilestonesAndTheLevelSelect) {
    Tree t;
    t.upgrades.increase_level(UpgradeId::ARROW_TOWER_UNLOCK, true);
    // Below REVEALED nothing happens.
    if (UpgradeDefinition* row = t.upgrades.definition(UpgradeId::STARTING_GEMS)) row->activation_level = A::DISCOVERED;
    // Plenty of BASIC, so the refusal below can only come from the activation level. The same gift
    // also raises the lifetime total that the milestone further down is claimed by.
    t.give(K::BASIC, 1000);
    UpgradePurchase::BuyResult r =
        UpgradePurchase::increase_level(t.upgrades, t.levels.progress(), UpgradeId::STARTING_GEMS, false, false);
    EXPECT_TRUE(r.refused);
    EXPECT_EQ(t.upgrades.get_current_level(UpgradeId::STARTING_GEMS), 0);

    // A milestone is claimed by the lifetime total alone, and no ancestor is bought.
    const UpgradeId milestone = UpgradeId::TOWER_DEMOLISH_UNLOCK;  // parent TOWER_UPGRADE_UNLOCK, both milestones
    if (UpgradeDefinition* row = t.upgrades.definition(milestone)) row->activation_level = A::AVAILABLE;
    // Read just before the claim, so an equal balance after it shows that a milestone costs
    // nothing.
    const int unspent = t.tokens.get_token_value(K::BASIC);
    r = UpgradePurchase::increase_level(t.upgrades, t.levels.progress(), milestone, false, false);
    EXPECT_EQ(r.ancestor_levels_gained, 0);
    EXPECT_EQ(r.levels_gained, 1);
    // The parent stays at 0 and does not hold the claim up, unlike the ancestors of a paid
    // upgrade, which are bought first.
    EXPECT_EQ(t.upgrades.get_current_level(UpgradeId::TOWER_UPGRADE_UNLOCK), 0);
    EXPECT_EQ(t.tokens.get_token_value(K::BASIC), unspent);
    // It cannot be refunded.
    EXPECT_EQ(UpgradePurchase::decrease_level(t.upgrades, milestone, false).levels_refunded, 0);

    // The second artifact of a kind needs its artifact level: with enough stars the level
    // select opens at it (positions 11 to 15) and nothing is bought; with too few, nothing.
    const UpgradeId second = UpgradeId::FIRE_ARTIFACT_2_UNLOCK;
    std::optional<LevelType> needed = t.upgrades.get_required_completed_level(second);
    // ASSERT, because needed is dereferenced below.
    ASSERT_TRUE(needed);
    if (UpgradeDefinition* row = t.upgrades.definition(second)) row->activation_level = A::AVAILABLE;
    // No stars were given yet. The price is looked at before the missing level, so the level
    // select does not open for an upgrade that cannot be paid.
    r = UpgradePurchase::increase_level(t.upgrades, t.levels.progress(), second, false, false);
    EXPECT_FALSE(r.open_level_select_at);
    EXPECT_EQ(t.upgrades.get_current_level(second), 0);
    t.give(K::STAR, 1000);
    // The same call again with only the stars changed, so the different answer comes from them.
    r = UpgradePurchase::increase_level(t.upgrades, t.levels.progress(), second, false, false);
    ASSERT_TRUE(r.open_level_select_at);
    EXPECT_EQ(*r.open_level_select_at, Levels::get_level_order(*needed));
    EXPECT_GE(*r.open_level_select_at, 11);
    // Having the stars does not replace the level: the upgrade stays unbought until that level is
    // completed.
    EXPECT_EQ(t.upgrades.get_current_level(second), 0);

    // The demo refuses what it leaves out.
    for (const UpgradeDefinition& row : catalogue()) {
        // The root is passed over since this test has already bought it. The loop tries the first
        // row the demo leaves out and then stops.
        if (row.id == UpgradeId::ARROW_TOWER_UNLOCK || t.upgrades.get_available_in_demo(row.id)) continue;
        if (UpgradeDefinition* def = t.upgrades.definition(row.id)) def->activation_level = A::AVAILABLE;
        // The last argument turns the demo rule on. The tile was made AVAILABLE just before, so
        // its activation level is not what refuses it.
        EXPECT_TRUE(UpgradePurchase::increase_level(t.upgrades, t.levels.progress(), row.id, false, true).refused);
        break;
    }
}

TEST(UpgradePurchaseTest, RefundingATileToZeroRefundsItsDependantsToo) {
    Tree t;
    t.give(K::BASIC, 100000);
    t.upgrades.increase_level(UpgradeId::ARROW_TOWER_UNLOCK, true);
    // STARTING_GEMS is listed three times to bring it to level 3; its two dependants get one level
    // each. Parents come before the upgrades that depend on them.
    for (UpgradeId u : {UpgradeId::STARTING_GEMS, UpgradeId::STARTING_GEMS, UpgradeId::STARTING_GEMS, UpgradeId::CORE_HEALTH,
                        UpgradeId::CORE_LOST_HEALTH_INCREASE_DAMAGE})
        ASSERT_TRUE(t.upgrades.increase_level(u, true));
    // Taken after the last purchase and before the first refund, so the final difference covers
    // both clicks: 33 for the three levels of STARTING_GEMS and 105 for the dependants, 138 in
    // all.
    const int before = t.tokens.get_token_value(K::BASIC);
    // One right click takes one level.
    UpgradePurchase::RefundResult r = UpgradePurchase::decrease_level(t.upgrades, UpgradeId::STARTING_GEMS, false);
    EXPECT_EQ(r.levels_refunded, 1);
    EXPECT_TRUE(r.play_shrink);
    EXPECT_EQ(t.upgrades.get_current_level(UpgradeId::STARTING_GEMS), 2);
    // Dependants keep their levels as long as the parent has at least one, here 2.
    EXPECT_EQ(t.upgrades.get_current_level(UpgradeId::CORE_HEALTH), 1);
    // Shift takes the rest, and at 0 the dependants go with it, paid back.
    r = UpgradePurchase::decrease_level(t.upgrades, UpgradeId::STARTING_GEMS, true);
    // Counts only the levels of the clicked tile; the two dependants lose one level each as well,
    // but are not part of this number.
    EXPECT_EQ(r.levels_refunded, 2);
    EXPECT_EQ(t.upgrades.get_current_level(UpgradeId::STARTING_GEMS), 0);
    EXPECT_EQ(t.upgrades.get_current_level(UpgradeId::CORE_HEALTH), 0);
    EXPECT_EQ(t.upgrades.get_current_level(UpgradeId::CORE_LOST_HEALTH_INCREASE_DAMAGE), 0);
    // Back: STARTING_GEMS 20 + 10 + 3, CORE_HEALTH 5, CORE_LOST_HEALTH_INCREASE_DAMAGE 100.
    EXPECT_EQ(t.tokens.get_token_value(K::BASIC), before + 20 + 10 + 3 + 5 + 100);
    // A tile at level 0 refunds nothing and plays nothing.
    r = UpgradePurchase::decrease_level(t.upgrades, UpgradeId::STARTING_GEMS, false);
    EXPECT_EQ(r.levels_refunded, 0);
    EXPECT_FALSE(r.play_shrink);
}

TEST(UpgradeTreeCameraControlTest, ZoomKeepsThePointUnderThePointerAndStopsAtItsLimits) {
    engine::SceneTree tree;
    auto* cam = tree.get_root()->make_child<LevelCamera>();
    UpgradeTreeCameraControl control;
    control.set_camera(cam);
    // Half of this size, 960 by 540, is the distance from the camera's position to the edges of
    // the view at zoom 1, which the pan limits below rely on.
    control.set_view_size({1920, 1080});
    cam->pan_to({300, -200});
    cam->zoom_to(0.5);

    const Vec2 pointer{1500, 200};
    // The world point has to be read before the zoom, as it is what must stay under the pointer.
    const Vec2 under = control.world_at(pointer);
    // The pointer is (540, -340) from the middle of the view. At zoom 0.5 that is world (300 +
    // 1080, -200 - 680) = (1380, -880). At 0.525 the same offset spans only about (1028.6,
    // -647.6), so the camera has to move to about (351.4, -232.4) to keep the point in place.
    control.zoom_about(-UpgradeTreeCameraControl::ZOOM_RATE, pointer);  // a notch closer
    EXPECT_NEAR(cam->zoom.x, 0.525, 1e-6);
    EXPECT_NEAR(control.world_at(pointer).x, under.x, 1e-2);
    EXPECT_NEAR(control.world_at(pointer).y, under.y, 1e-2);

    // At the ends a notch changes neither zoom nor place.
    cam->zoom_to(1.0);
    const Vec2 at = cam->get_position();
    control.zoom_about(-UpgradeTreeCameraControl::ZOOM_RATE, pointer);
    EXPECT_DOUBLE_EQ(cam->zoom.x, 1.0);
    // Exact equality on purpose of the rule: a shift worked out from the zoom before it was
    // limited would make the camera creep with each notch at the end.
    EXPECT_EQ(cam->get_position(), at);
    cam->zoom_to(0.25);
    control.zoom_about(UpgradeTreeCameraControl::ZOOM_RATE, pointer);
    EXPECT_DOUBLE_EQ(cam->zoom.x, 0.25);
    // The position read at zoom 1 still holds, so neither zoom_to nor the notch at the far end
    // moved the camera.
    EXPECT_EQ(cam->get_position(), at);

    // Panning keeps the view inside the limits: bounds plus the 2000 margin.
    cam->zoom_to(1.0);
    // The rectangle is corner and size, so it spans -1000 to 1000 on both axes, and with the
    // margin -3000 to 3000.
    control.set_limits_from_bounds({-1000, -1000, 2000, 2000});
    control.pan({-100000, 0});
    // The left edge of the view stops at -3000, so the camera, in the middle of the view, stops
    // 960 further in, at -2040.
    EXPECT_FLOAT_EQ(cam->get_position().x, -3000 + 960);
    control.pan({0, 100000});
    // The same at the bottom with half the height: 3000 - 540 = 2460.
    EXPECT_FLOAT_EQ(cam->get_position().y, 3000 - 540);

    // A drag follows the pointer.
    cam->pan_to({0, 0});
    cam->zoom_to(0.5);
    control.begin_drag({100, 100});
    control.drag_to({150, 80});
    // The pointer went (50, -20) on the screen, which at zoom 0.5 is (100, -40) in the world. The
    // camera moves the opposite way, so the world seems to stick to the pointer.
    EXPECT_EQ(cam->get_position(), Vec2(-100, 40));
    control.end_drag();
    // Once the drag has ended, further pointer moves must not pan.
    control.drag_to({500, 500});
    EXPECT_EQ(cam->get_position(), Vec2(-100, 40));
}

TEST(UpgradeTreeCameraControlTest, KeysReachTheirCapAndGlideToAStopAndPinchesZoomAboutTheirCentre) {
    engine::SceneTree tree;
    auto* cam = tree.get_root()->make_child<LevelCamera>();
    UpgradeTreeCameraControl control;
    control.set_camera(cam);
    const double dt = 1.0 / 60.0;
    Vec2 last = cam->get_position();
    double fastest = 0;
    // Half a second of a held key. The speed is measured from the distance the camera really
    // covers in each step, not from the velocity the control reports.
    for (int i = 0; i < 30; ++i) {
        control.key_step({1, 0}, dt);
        fastest = std::max(fastest, double((cam->get_position() - last).length()) / dt);
        last = cam->get_position();
    }
    // Dividing by dt multiplies rounding in the positions by 60, hence the 0.1 % of slack.
    EXPECT_LE(fastest, UpgradeTreeCameraControl::KEYBOARD_PAN_SPEED * 1.001);  // float positions
    // The lower bound shows that the keys get close to the cap; without it a camera that never
    // moved would pass.
    EXPECT_GT(fastest, UpgradeTreeCameraControl::KEYBOARD_PAN_SPEED * 0.9);
    int steps = 0;
    // The velocity has to reach exactly zero. The limit of 200 steps keeps a glide that never ends
    // from hanging the test, and the check after the loop then fails.
    while (control.key_velocity().length() > 0 && steps < 200) {
        control.key_step({}, dt);
        ++steps;
    }
    // 60 steps of 1/60 s make the second.
    EXPECT_LT(steps, 60) << "the glide stops within a second of release";

    // Spreading two fingers from 200 to 220 apart zooms in by 10 %, about their midpoint.
    cam->zoom_to(0.5);
    cam->pan_to({0, 0});
    control.touch(0, true, {860, 540});
    control.touch(1, true, {1060, 540});
    EXPECT_TRUE(control.is_pinching());
    const Vec2 mid = control.world_at({960, 540});
    // Only finger 1 moves, so the distance grows from 200 to 220 and the zoom from 0.5 to 0.5 *
    // 1.1 = 0.55.
    control.touch_drag(1, {1080, 540});
    EXPECT_NEAR(cam->zoom.x, 0.55, 1e-4);
    // The fixed point is the midpoint from before the move, (960, 540), not the new one at (970,
    // 540). Zooming about the new one would shift this point by about 1.8 world units, far over
    // the tolerance.
    EXPECT_NEAR(control.world_at({960, 540}).x, mid.x, 1e-2);
    control.touch(1, false, {1080, 540});
    // Lifting one of the two fingers is enough to end the pinch.
    EXPECT_FALSE(control.is_pinching());
}

TEST(UpgradeTreeRulesTest, TheStartButtonNeedsTheRootAndTheFirstLevelStartsDirectly) {
    Tree t;
    EXPECT_FALSE(UpgradeTreeRules::can_start(t.upgrades));
    t.upgrades.increase_level(UpgradeId::ARROW_TOWER_UNLOCK, true);
    EXPECT_TRUE(UpgradeTreeRules::can_start(t.upgrades));
    EXPECT_TRUE(UpgradeTreeRules::starts_first_level_directly(t.levels.progress()));
    // One completed level is enough to end the direct start.
    t.levels.progress().register_completed_level(1);
    EXPECT_FALSE(UpgradeTreeRules::starts_first_level_directly(t.levels.progress()));
}

TEST(UpgradeTreeRulesTest, TheTreeIsCompleteOnlyWithEveryLevelEveryArtifactAndEveryPaidLevel) {
    Tree t;
    std::vector<UpgradeId> in_tree;
    for (const UpgradeDefinition& row : catalogue()) in_tree.push_back(row.id);
    // Worked out before anything is bought and passed unchanged to each check below, so the total
    // must not shrink as levels are bought.
    const TokenAmounts total = UpgradeTreeRules::total_cost(t.upgrades, in_tree);
    for (K kind : UpgradeTreeRules::TREE_KINDS) EXPECT_TRUE(total.has(kind));
    EXPECT_GT(total.get(K::BASIC), 0);
    const int levels = t.levels.get_level_count();
    EXPECT_FALSE(UpgradeTreeRules::is_max_tree(t.upgrades, t.levels.progress(), levels, 5, 5, in_tree, total));
    // Levels are numbered from 1, so the last one is included.
    for (int i = 1; i <= levels; ++i) t.levels.progress().register_completed_level(i);
    EXPECT_FALSE(UpgradeTreeRules::is_max_tree(t.upgrades, t.levels.progress(), levels, 5, 5, in_tree, total))
        << "nothing bought";
    // This Tree was given no tokens; increase_level with true raises the levels all the same. The
    // break leaves a row that refuses to go up, which would otherwise keep the while loop running
    // for ever.
    for (const UpgradeDefinition& row : catalogue())
        while (t.upgrades.get_current_level(row.id) < t.upgrades.get_max_level(row.id))
            if (!t.upgrades.increase_level(row.id, true)) break;
    EXPECT_TRUE(UpgradeTreeRules::is_max_tree(t.upgrades, t.levels.progress(), levels, 5, 5, in_tree, total));
    // Everything is bought and completed, but 4 of 5 artifacts are not enough.
    EXPECT_FALSE(UpgradeTreeRules::is_max_tree(t.upgrades, t.levels.progress(), levels, 4, 5, in_tree, total));
    // Taking back a single level of one paid upgrade makes the tree incomplete again.
    t.upgrades.decrease_level(UpgradeId::CORE_HEALTH_2, 1);
    EXPECT_FALSE(UpgradeTreeRules::is_max_tree(t.upgrades, t.levels.progress(), levels, 5, 5, in_tree, total));
}

TEST(TokenPanelRulesTest, Thresholds) {
    EXPECT_FALSE(TokenPanelRules::is_respec_visible(9));
    EXPECT_TRUE(TokenPanelRules::is_respec_visible(10));
    // The totals sit on both sides of each step: 460 holds up to and including 100, 600 from 101
    // to 999, and 680 from 1000 on.
    const std::pair<int, float> widths[] = {{0, 460}, {100, 460}, {101, 600}, {999, 600}, {1000, 680}, {50000, 680}};
    for (auto [total, width] : widths) EXPECT_FLOAT_EQ(TokenPanelRules::panel_min_width(total), width) << total;

    Tree t;
    // ADVANCED has no milestone to wait for here: its row is hidden at 0 and shows from the first
    // token.
    EXPECT_FALSE(TokenPanelRules::is_row_visible(K::ADVANCED, 0, t.upgrades));
    EXPECT_TRUE(TokenPanelRules::is_row_visible(K::ADVANCED, 1, t.upgrades));
    // TIME and CHALLENGE wait for their milestones, whatever was earned; then show with 0.
    EXPECT_FALSE(TokenPanelRules::is_row_visible(K::TIME, 30, t.upgrades));
    EXPECT_FALSE(TokenPanelRules::is_row_visible(K::CHALLENGE, 30, t.upgrades));
    // With the milestones taken, the amount no longer matters, and both rows show even at 0, where
    // ADVANCED stays hidden.
    t.upgrades.increase_level(UpgradeId::TIME_CHALLENGE_UNLOCK, true);
    t.upgrades.increase_level(UpgradeId::LEVEL_CHALLENGE_UNLOCK, true);
    EXPECT_TRUE(TokenPanelRules::is_row_visible(K::TIME, 0, t.upgrades));
    EXPECT_TRUE(TokenPanelRules::is_row_visible(K::CHALLENGE, 0, t.upgrades));
}
