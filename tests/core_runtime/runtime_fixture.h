#pragma once
// A real level on a small map with buildable walls, a world picker at the
// default view, the input actions of a level, a tower catalogue of two kinds
// whose towers are plain nodes, and a wall clock the test moves by hand.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/scene/node2d.h"
#include "engine/scene/world_picker.h"
#include "entities/enemy/enemy.h"
#include "gameplay/damage/tower_interface.h"
#include "gameplay/level/tower_catalogue_link.h"
#include "support/level_fixture.h"
#include "utilities/wall_clock.h"

namespace core_test {

/// A tower of the fake catalogue: it counts as built once in the level, and its
/// upgrade price is a field.
class FakeTower : public engine::Node2D, public TowerInterface {
public:
    std::vector<double> charges;
    void charge(double seconds, bool) override { charges.push_back(seconds); }
    std::string kind;
    int level = 1;
    int64_t upgrade_cost = 10;
    bool preview = false;
    /// Upgrades happened in this order (ids of towers), across all fake towers.
    static inline std::vector<engine::ObjectId> upgrades;

protected:
    void _ready() override;
    void _exit_tree() override;
};

class FakeCatalogue : public TowerCatalogueLink {
public:
    std::vector<std::string> unlocked{"ARROW", "FIRE"};
    int64_t arrow_cost = 30;
    int64_t fire_cost = 50;
    std::vector<TowerPlan> made;

    std::vector<std::string> get_unlocked_towers() const override { return unlocked; }
    int64_t get_build_cost(const std::string& kind) const override { return kind == "ARROW" ? arrow_cost : fire_cost; }
    std::unique_ptr<engine::Node2D> instantiate(const TowerPlan& plan) const override;
    int64_t get_upgrade_cost(engine::Node& tower) const override;
    bool upgrade(engine::Node& tower) const override;
};

/// One spawn point on the left, a road of five cells to the core; walls with
/// build points above the road at cells (1, 0) and (2, 0).
inline const std::string BUILDABLE_ROUTE =
    "[legend]\n. empty\n_ type=FLOOR\nR type=SPAWN_POINT direction=1,0\nC type=CORE\n# type=WALL\n"
    "B type=WALL buildable=true\n[grid]\n#BB####\nR_____C\n#######\n";

class RuntimeFixture {
public:
    explicit RuntimeFixture(std::vector<Wave> waves = {}, std::string map = BUILDABLE_ROUTE);
    ~RuntimeFixture();

    Level& start(Mode mode = Mode::NORMAL);
    UpgradeTable& upgrades() { return *f.upgrades; }
    void ticks(int n) { f.ticks(n); }
    /// A grunt of `health` that stands at the world point `at`.
    Enemy* standing_grunt(engine::Vec2 at, int health = 100);
    /// A pointer press, or release, of SELECT at a screen point.
    void click(engine::Vec2 screen, bool pressed = true);
    /// Screen point of a world point under the current camera.
    engine::Vec2 on_screen(engine::Vec2 world) const { return picker->world_to_screen(world); }
    /// Moves the wall clock on.
    void advance_clock(int64_t msec) { now_msec += msec; }

    test_support::LevelFixture f;
    engine::WorldPicker* picker = nullptr;
    std::shared_ptr<FakeCatalogue> catalogue = std::make_shared<FakeCatalogue>();
    int64_t now_msec = 100000;

private:
    std::shared_ptr<TowerCatalogueLink> previous_catalogue_;
    std::unique_ptr<WallClock::Override> clock_;
};

} // namespace core_test
