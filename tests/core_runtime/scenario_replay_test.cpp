// A replayed scenario acting through the level's build points and its real
// towers: builds, upgrades and demolitions in order, each waiting for the
// gems it needs; the gems left after the last action go into upgrades.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entities/build_point/build_point.h"
#include "entities/tower/tower.h"
#include "entities/tower/tower_kinds.h"
#include "entities/tower/towers.h"
#include "gameplay/level/level.h"
#include "gameplay/level/towers_catalogue_link.h"
#include "gameplay/scenario_player/scenario_player.h"
#include "gameplay/scenario_player/scenario_tower_actions.h"
#include "runtime_fixture.h"

using core_test::RuntimeFixture;
using Type = LevelInterface::ActionType;

namespace {

PlayerAction act(Type type, engine::Vec2i cell, std::optional<TowerType> kind = std::nullopt) {
    PlayerAction a;
    a.type = type;
    a.coords = cell;
    a.tower_type = kind;
    return a;
}

/// A level of the runtime fixture with the real tower catalogue behind its build points.
struct ReplayFixture {
    ReplayFixture() {
        rf.upgrades().set(UpgradeId::ARROW_TOWER_UNLOCK, 1, 1);
        register_tower_kinds(catalogue);
        TowerCatalogueLink::install(std::make_shared<TowersCatalogueLink>(&catalogue));
    }
    /// Starts the level with an empty wallet and a replay of `actions` beside it, idle at first
    /// and then switched on (so no wave starts and no enemy brings gems).
    ScenarioPlayer& replay(std::vector<PlayerAction> actions, bool auto_upgrade = false) {
        level = &rf.start();
        level->spend_gems(level->get_current_gems());
        auto made = std::make_unique<ScenarioPlayer>();
        made->scenario.level = "LEVEL_1";
        made->scenario.actions = std::move(actions);
        made->time_scale = 1.0;
        made->auto_upgrade = auto_upgrade;
        ScenarioPlayer::running = false;
        player = static_cast<ScenarioPlayer*>(rf.f.tree->get_root()->add_child(std::move(made)));
        rf.ticks(2);
        player->toggle_running();
        rf.ticks(2);
        return *player;
    }
    /// Runs until the wallet's change has reached the replay.
    void settle() { rf.ticks(30); }
    /// The replay's log without its ticks.
    std::vector<std::string> done() const {
        std::vector<std::string> out;
        for (const std::string& line : player->replay_log())
            if (line.find("START_WAVE") == std::string::npos) out.push_back(line.substr(line.find(' ') + 1));
        return out;
    }
    Tower* tower_at(engine::Vec2i cell) const { return ScenarioTowerActions::tower_at(*level, cell); }

    RuntimeFixture rf;
    Towers catalogue;
    Level* level = nullptr;
    ScenarioPlayer* player = nullptr;
};

} // namespace

TEST(ScenarioReplay, BuildsAndUpgradesThroughTheBuildPointsWaitingForGems) {
    ReplayFixture r;
    ScenarioPlayer& player = r.replay({
        act(Type::BUILD_TOWER, {1, 0}, TowerType::ARROW),
        act(Type::UPGRADE_TOWER, {1, 0}),
        act(Type::DEMOLISH_TOWER, {4, 0}),  // nothing stands there: passed over
        act(Type::BUILD_TOWER, {1, 0}, TowerType::ARROW),  // a tower stands there: waits
    });
    Level& level = *r.level;
    EXPECT_TRUE(r.done().empty());  // no gems yet
    level.gain_gems(r.catalogue.get_build_cost(TowerType::ARROW, 0, &level));
    r.settle();
    // Built; the upgrade waits for its price.
    ASSERT_NE(r.tower_at({1, 0}), nullptr);
    Tower& tower = *r.tower_at({1, 0});
    EXPECT_EQ(r.done(), std::vector<std::string>{"BUILD_TOWER 1,0"});
    EXPECT_FALSE(ScenarioTowerActions::build_point_at(level, {1, 0})->is_visible());
    const int64_t upgrade = r.catalogue.get_upgrade_cost(tower);
    ASSERT_GT(upgrade, level.get_current_gems());
    level.gain_gems(upgrade - level.get_current_gems() - 1);
    r.settle();
    EXPECT_EQ(tower.level, 1);
    EXPECT_EQ(player.action_index, 1);
    level.gain_gems(1);
    r.settle();
    EXPECT_EQ(tower.level, 2);
    EXPECT_EQ(level.get_current_gems(), 0);
    EXPECT_EQ(r.done(), (std::vector<std::string>{"BUILD_TOWER 1,0", "UPGRADE_TOWER 1,0", "DEMOLISH_TOWER 4,0"}));
    EXPECT_EQ(player.action_index, 3);

    // The level records what the replay did, as it would a player's choices.
    std::vector<Type> recorded;
    for (const PlayerAction& a : Level::action_list) recorded.push_back(a.type);
    EXPECT_EQ(recorded, (std::vector<Type>{Type::BUILD_TOWER, Type::UPGRADE_TOWER}));
}

TEST(ScenarioReplay, ADemolitionEndsBeforeTheNextActionAndLeftoverGemsGoIntoUpgrades) {
    ReplayFixture r;
    ScenarioPlayer& player = r.replay(
        {
            act(Type::BUILD_TOWER, {1, 0}, TowerType::ARROW),
            act(Type::DEMOLISH_TOWER, {1, 0}),
            act(Type::BUILD_TOWER, {1, 0}, TowerType::ARROW),
            act(Type::BUILD_TOWER, {2, 0}, TowerType::ARROW),
        },
        true);
    Level& level = *r.level;
    level.gain_gems(300);
    auto demolishing = [] {
        for (const PlayerAction& a : Level::action_list)
            if (a.type == Type::DEMOLISH_TOWER) return true;
        return false;
    };
    for (int i = 0; i < 60 && !demolishing(); ++i) r.rf.ticks(1);
    ASSERT_TRUE(demolishing());
    // The demolition is under way: the rebuild waits for the old tower to be gone.
    r.rf.ticks(1);
    EXPECT_TRUE(player.running_action);
    EXPECT_EQ(r.done(), std::vector<std::string>{"BUILD_TOWER 1,0"});
    r.rf.ticks(60);
    EXPECT_FALSE(player.running_action);
    EXPECT_EQ(r.done(), (std::vector<std::string>{"BUILD_TOWER 1,0", "DEMOLISH_TOWER 1,0", "BUILD_TOWER 1,0",
                                                  "BUILD_TOWER 2,0"}));
    ASSERT_EQ(level.built_towers.size(), 2u);
    // Every action done: the rest of the gems bought upgrades, cheapest tower first.
    Tower* a = r.tower_at({1, 0});
    Tower* b = r.tower_at({2, 0});
    ASSERT_TRUE(a && b);
    EXPECT_GT(a->level + b->level, 2);
    for (Tower* t : {a, b}) {
        const int64_t next = r.catalogue.get_upgrade_cost(*t);
        EXPECT_TRUE(next == -1 || next > level.get_current_gems()) << next << " " << level.get_current_gems();
    }
}

TEST(ScenarioReplay, TheReplaySwitchGoesOffWithTheLastPlayer) {
    ReplayFixture r;
    r.replay({act(Type::BUILD_TOWER, {1, 0}, TowerType::ARROW)});
    EXPECT_TRUE(ScenarioPlayer::running);
    r.player->queue_free();
    r.rf.ticks(1);
    // A level played by hand after a replay: its mark does not pick targets by itself.
    EXPECT_FALSE(ScenarioPlayer::running);
}

TEST(ScenarioReplay, AnEnchantGoesThroughTheEnchantsOrTheInstalledEnchanting) {
    PlayerAction enchant = act(Type::ENCHANT_TOWER, {1, 0});
    enchant.enchant = Enchants::Type::ICE;
    PlayerAction nothing = act(Type::ENCHANT_TOWER, {1, 0});
    nothing.enchant = Enchants::Type::NONE;
    {
        // Nothing installed: the enchants fix it from an artifact and record the action.
        ReplayFixture r;
        ScenarioPlayer& player = r.replay({act(Type::BUILD_TOWER, {1, 0}, TowerType::ARROW), enchant});
        r.level->gain_gems(100);
        r.settle();
        EXPECT_EQ(player.action_index, 2);
        ASSERT_TRUE(r.tower_at({1, 0}));
        EXPECT_EQ(r.tower_at({1, 0})->enchant, Enchants::Type::ICE);
        EXPECT_EQ(r.tower_at({1, 0})->applied_artifact, Enchants::Type::ICE);
        EXPECT_TRUE(r.tower_at({1, 0})->enchant_node);
    }
    std::vector<Enchants::Type> given;
    struct Uninstall {
        ~Uninstall() { ScenarioTowerActions::add_enchant = nullptr; }
    } uninstall;
    ScenarioTowerActions::add_enchant = [&given](Tower& tower, Enchants::Type kind) {
        tower.enchant = kind;
        given.push_back(kind);
        return true;
    };
    {
        ReplayFixture r;
        ScenarioPlayer& player = r.replay({act(Type::BUILD_TOWER, {1, 0}, TowerType::ARROW), enchant, nothing});
        r.level->gain_gems(100);
        r.settle();
        EXPECT_EQ(given, std::vector<Enchants::Type>{Enchants::Type::ICE});
        ASSERT_TRUE(r.tower_at({1, 0}));
        EXPECT_EQ(r.tower_at({1, 0})->enchant, Enchants::Type::ICE);
        EXPECT_EQ(player.action_index, 2);  // an enchant of NONE never counts as done
    }
}
