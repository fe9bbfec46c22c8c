// The gem wallet with the display shown: the wallet keeps its place in the
// level (what the rules use) whatever the view and the zoom, and only its look
// goes on screen; flying gems are drawn from where they rose into the drawn
// wallet, and a cannon shot is drawn leaving the drawn wallet.

#include <gtest/gtest.h>

#include "entities/gem/gem.h"
#include "entities/gem/gem_multi_mesh.h"
#include "entities/gem_stash/gem_stash.h"
#include "entities/gem_stash/gem_stash_look.h"
#include "gameplay/gem_cannon/gem_cannon_bullet.h"
#include "gameplay/gem_cannon/gun_mode.h"
#include "gameplay/level/level_camera.h"
#include "gameplay/level/level_world.h"
#include "gameplay/tiles/tiles.h"
#include "hud_fixture.h"

namespace {

using engine::Vec2;
using hud_test::HudFixture;

LevelConfig quiet_row() { return test_support::LevelFixture::row_with_waves({test_support::LevelFixture::wave_of(Enemies::Types::GRUNT, 3)}); }

/// The world point at the middle of map cell `cell`.
Vec2 cell_point(Level& level, Vec2 cell) {
    return level.get_tiles()->to_global((cell + Vec2{0.5f, 0.5f}) * Tiles::CELL_SIZE);
}

struct DrawnLevel {
    explicit DrawnLevel(bool cannon = false) : h(quiet_row(), false, {}, hud_test::WIDE_ROUTE) {
        if (cannon) h.f.upgrades->set(UpgradeId::GEM_CANNON, 1.0, 1);
        level = &h.start();
        wallet = level->get_gem_stash();
        pool = GemMultiMesh::of(*LevelWorld::of(level));
    }
    HudFixture h;
    Level* level = nullptr;
    GemStash* wallet = nullptr;
    GemMultiMesh* pool = nullptr;
};

} // namespace

TEST(WalletOnDisplay, TheWalletKeepsItsPlaceInTheLevelWhateverTheViewAndZoomAndOnlyItsLookMoves) {
    Vec2 headless;
    {
        test_support::LevelFixture plain(quiet_row(), hud_test::WIDE_ROUTE);
        headless = plain.start().get_gem_stash()->get_world_position();
    }
    DrawnLevel d;
    ASSERT_NE(d.wallet, nullptr);
    EXPECT_EQ(d.wallet->get_parent(), d.level);
    ASSERT_NE(d.wallet->get_look(), nullptr);
    EXPECT_EQ(d.wallet->get_look()->get_parent(), d.h.hud.get());
    EXPECT_EQ(d.wallet->get_world_position(), headless);
    const Vec2 drawn = d.wallet->get_drawn_world_position();
    EXPECT_GT(drawn.distance_to(headless), 100.0f);  // the counter is far from the wallet's place

    d.h.gui->set_viewport_size({2560, 1080});
    d.level->get_camera()->zoom_to(1.6);
    d.h.f.ticks(3);
    EXPECT_EQ(d.wallet->get_world_position(), headless);
    EXPECT_GT(d.wallet->get_drawn_world_position().distance_to(drawn), 10.0f);
}

TEST(WalletOnDisplay, AFlyingGemIsDrawnFromWhereItRoseAndLandsInTheDrawnWalletAsItCounts) {
    DrawnLevel d;
    ASSERT_NE(d.pool, nullptr);
    const auto& slots = d.pool->get_instances();
    auto drawn_at = [&](int slot) { return d.pool->to_global(d.pool->get_drawn_position(slots[size_t(slot)])); };

    // A gem picked up on the map: drawn where it lay, then into the drawn counter.
    const Vec2 from = cell_point(*d.level, {2, 1});
    const int64_t before = d.wallet->value;
    const int picked = d.pool->get_instance_index();
    d.pool->spawn_gem(from, 1.0, 3);
    EXPECT_TRUE(drawn_at(picked).is_equal_approx(from));

    // Interest rises from below the wallet as drawn.
    const int interest = d.pool->get_instance_index();
    d.wallet->drop_gems_below(1);
    ASSERT_TRUE(slots[size_t(interest)].active);
    EXPECT_NEAR(drawn_at(interest).distance_to(d.wallet->get_drawn_world_position()), GemStash::INTEREST_DROP_OFFSET,
                2.0f * Gem::FLYING_SCATTER);

    for (int i = 0; i < 600 && (slots[size_t(picked)].active || slots[size_t(interest)].active); ++i) d.h.f.ticks(1);
    ASSERT_FALSE(slots[size_t(picked)].active);
    EXPECT_EQ(d.wallet->value, before + 4);
    // Where each was last drawn, in the step it counted: within the catch distance of the drawn wallet.
    const float catch_distance = float(std::sqrt(d.wallet->get_pickup_distance_squared()));
    for (int slot : {picked, interest})
        EXPECT_LT(drawn_at(slot).distance_to(d.wallet->get_drawn_world_position()), catch_distance) << slot;
}

TEST(WalletOnDisplay, ACannonShotFliesFromTheWalletsPlaceAndIsDrawnLeavingTheDrawnWallet) {
    DrawnLevel d(true);
    ASSERT_TRUE(d.wallet->can_shoot);
    const Vec2 target = cell_point(*d.level, {6, 2});
    d.wallet->get_gun_mode()->shoot(target, DamageRoll{10.0, 0});
    GemCannonBullet* bullet = nullptr;
    for (const auto& child : d.level->children())
        if (auto* b = engine::object_cast<GemCannonBullet>(child.get())) bullet = b;
    ASSERT_NE(bullet, nullptr);
    EXPECT_TRUE(bullet->get_global_position().is_equal_approx(d.wallet->get_world_position()));
    EXPECT_TRUE(bullet->get_drawn_position().is_equal_approx(d.wallet->get_drawn_world_position()));

    // Near its target it is drawn on its own path.
    const float offset = d.wallet->get_drawn_world_position().distance_to(d.wallet->get_world_position());
    engine::Handle<GemCannonBullet> alive(bullet);
    float last = offset;
    for (int i = 0; i < 300 && alive && !alive->is_queued_for_deletion(); ++i) {
        last = alive->get_drawn_position().distance_to(alive->get_global_position());
        d.h.f.ticks(1);
    }
    EXPECT_LT(last, offset * 0.25f);
}
