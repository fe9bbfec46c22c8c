// The damage meter and level end sandboxes: their sample data and what they open.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "sandbox/damage_meter_sandbox.h"
#include "sandbox/level_end_sandbox.h"
#include "shell/shell_world.h"
#include "ui/level_end_panel/damage_meter_bar.h"
#include "ui/level_end_panel/level_end_panel.h"
#include "ui/project_colors.h"

using R = DamageComponent::DamageReportType;
using T = Tokens::Types;

// Builds the sandbox alone in a test world and reads its bars straight after creation, without
// running a tick. Damage falls by 100 from bar to bar, so bar 3 holds 700 and bar 9 holds 100. The
// shared total of 1000 equals the largest bar, not the sum of all ten, which would be 5500; bar 3
// is therefore filled to 700 / 1000 = 0.7.
TEST(DamageMeterSandbox, ShowsTenBarsOfAThousandLargestFirst) {
    TestWorld world;
    auto* scene = world.tree->get_root()->make_child<DamageMeterSandbox>();
    const std::vector<DamageMeterBar*> bars = scene->bars();
    const R order[] = {R::LINKED, R::COMBUST, R::BURN,       R::EXPLOSION,       R::OVERKILL,
                       R::POISON, R::GEM_CANNON, R::BANK_TOWER, R::LIGHTNING_TOWER, R::ARROW_TOWER};
    // Stops the test on a wrong count, because the loop uses the bar index to read the ten entries
    // of the order table.
    ASSERT_EQ(bars.size(), 10u);
    for (size_t i = 0; i < bars.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bars[i]->report_type, order[i]);
        EXPECT_EQ(bars[i]->damage, std::int64_t(1000 - 100 * i));
        EXPECT_EQ(bars[i]->total_damage, 1000);
        EXPECT_FLOAT_EQ(bars[i]->fill_ratio, float(1000 - 100 * i) / 1000.0f);
    }
}

TEST(LevelEndSandbox, OpensTheWonDialogWithItsSampleRows) {
    const LevelRewards r = LevelEndSandbox::sample_rewards();
    // Nine enemy rows, one challenge row and three single-token rows make 13; the fixed indices up
    // to 12 below rely on this.
    ASSERT_EQ(r.reward_items.size(), 13u);
    for (size_t i = 0; i < 9; ++i) {
        const RewardItem& row = r.reward_items[i];
        EXPECT_EQ(row.title, "ENEMIES_DEFEATED");
        EXPECT_EQ(row.title_data.at("enemy_type"), "Enemy");
        EXPECT_EQ(row.input_text, "10");
        EXPECT_EQ(row.input_icon, "enemies/grunt.png");
        EXPECT_EQ(row.input_modulate, ProjectColors::ENEMY_GRUNT);
        EXPECT_EQ(row.token_count, 50);
        EXPECT_EQ(row.token_type, T::BASIC);
    }
    EXPECT_EQ(r.reward_items[9].title, "LEVEL_CHALLENGE_COMPLETED");
    EXPECT_EQ(r.reward_items[9].token_count, 50);
    EXPECT_EQ(r.reward_items[9].token_type, T::ADVANCED);
    const T ones[] = {T::STAR, T::TIME, T::CHALLENGE};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r.reward_items[10 + i].title, "ENEMIES_DEFEATED");
        EXPECT_EQ(r.reward_items[10 + i].token_count, 1);
        EXPECT_EQ(r.reward_items[10 + i].token_type, ones[i]);
    }
    // The totals are sample data of their own and not a sum of the rows: nine rows of 50 would
    // give BASIC 450, while the text shows 15.
    EXPECT_EQ(r.totals_text(), "BASIC 15 ADVANCED 500 STAR 1 TIME 1 CHALLENGE 1");

    shell_test::ShellWorld w({}, false);
    w.tree().get_root()->make_child<LevelEndSandbox>();
    // The dialog is only looked for after a second of game time, so it may open some ticks after
    // the sandbox enters the tree.
    w.run_seconds(1.0);
    EXPECT_EQ(w.modal().current_modal_type(), ModalService::ModalType::LEVEL_END);
    auto* panel = engine::object_cast<LevelEndPanel>(w.modal().active_panel());
    // The following checks dereference the panel, so a missing or differently typed one has to end
    // the test here.
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->did_win);
    EXPECT_EQ(panel->get_reward_rows().size(), 13u);
}

TEST(LevelEndSandbox, WithoutADialogLayerSaysSo) {
    ServicesConfig config;
    config.startup_order = std::vector<ServiceStep>{};
    TestWorld world({}, std::move(config));
    // Capturing starts before the sandbox is made, since no tick runs afterwards and the message
    // has to come from its creation.
    engine::LogCapture log;
    world.tree->get_root()->make_child<LevelEndSandbox>();
    EXPECT_TRUE(log.contains("no dialog layer"));
}
