/*
 * Sets up a level with its services for each tower test, fills it with enemies and map tiles, and
 * takes it all down again. The order in SetUp matters: the context is built on the tree, the tower
 * kinds go into the context's catalogue, and the pools go into the level. The tree owns the level
 * and the level owns what the helpers add, so the returned pointers are borrowed. Combat sounds
 * reach the tests through one global player, which is redirected for the length of a test.
 */
#include "kinds_fixture.h"

#include "engine/tiles/tile_map_parser.h"
#include "entities/artifact/artifacts.h"
#include "entities/combat_kinds.h"
#include "entities/enemy/enemies.h"
#include "entities/pool/pool_manager.h"
#include "entities/tower/tower_kinds.h"
#include "entities/tower/towers.h"
#include "gameplay/damage/combat_sound.h"
#include "gameplay/tiles/tiles.h"
#include "support/level_teardown.h"
#include "support/spawn_point_paths.h"

namespace {
// Put in front of the grid by map(), so a test writes only the rows. A new kind of tile needs a
// line here before a grid can use it.
const char* LEGEND = R"([legend]
. empty
_
# type=WALL
R type=SPAWN_POINT direction=1,0
D type=SPAWN_POINT direction=0,1
v type=TURN_POINT direction=0,1
> type=TURN_POINT direction=1,0
C type=CORE
)";
} // namespace

void KindsTest::SetUp() {
    register_combat_kinds();
    tree = std::make_unique<engine::SceneTree>();
    context = std::make_unique<test_support::UpgradeContext>(
        *tree, std::vector<ServiceStep>{
                   service_step<Towers>("Towers", [](Services&) { return std::make_unique<Towers>(); }),
                   service_step<Artifacts>("Artifacts", [](Services&) { return std::make_unique<Artifacts>(); }),
               });
    register_tower_kinds(context->services().get<Towers>());
    upgrades = &context->table();
    level = static_cast<test_support::FixtureLevel*>(
        tree->get_root()->add_child(std::make_unique<test_support::FixtureLevel>()));
    pools = level->make_child<PoolManager>();
    CombatSound::set_player([this](Audio::sfx sound, engine::Vec2 at, float, float) { sounds.push_back({sound, at}); });
}

// The sound player goes first because it captures this fixture. The context was built on the tree,
// so it is dropped while the tree still exists.
void KindsTest::TearDown() {
    CombatSound::set_player({});
    context.reset();
    test_support::end_level(tree);
}

// An inactive enemy stays where it is put. The health is cut to a whole number and set before the
// enemy joins the level, the priority afterwards.
Enemy* KindsTest::enemy_at(engine::Vec2 at, double priority, double health, Enemies::Types kind) {
    auto enemy = Enemies::instantiate(kind);
    enemy->active = false;
    enemy->set_position(at);
    enemy->wave_prop_overrides.set("max_health", int(health));
    auto* e = static_cast<Enemy*>(level->add_child(std::move(enemy)));
    e->cached_targetting_priority = priority;
    return e;
}

// All walkers share one spawn point, made on first use. Each call replaces its paths, so it then
// holds only the path of the latest walker.
Enemy* KindsTest::walker(std::vector<engine::Vec2> path, Enemies::Types kind, double health) {
    if (!spawn_point_) spawn_point_ = level->make_child<SpawnPoint>();
    spawn_point_->paths.clear();
    spawn_point_->rounded_paths.clear();
    spawn_point_->leaper_paths.clear();
    test_support::add_path(*spawn_point_, std::move(path));
    auto enemy = Enemies::instantiate(kind);
    enemy->spawn_point = engine::Handle<engine::Node>(spawn_point_);
    enemy->wave_prop_overrides.set("max_health", int(health));
    return static_cast<Enemy*>(level->add_child(std::move(enemy)));
}

Tiles* KindsTest::map(const std::string& grid) {
    // A failed parse is reported but does not stop here, because a fatal assertion cannot be used
    // in a function that returns a value. The node is then added without a layer.
    auto layer = engine::TileMapParser::parse(std::string(LEGEND) + "[grid]\n" + grid, "kinds.map", Tiles::layer_schema());
    EXPECT_TRUE(layer.has_value());
    auto node = std::make_unique<Tiles>();
    node->portrait_layout = false;
    if (layer) node->set_layer(std::move(*layer));
    return static_cast<Tiles*>(level->add_child(std::move(node)));
}

engine::Vec2 KindsTest::cell_center(engine::Vec2i cell) {
    // Half a cell is added before scaling, so cell (3, 1) gives (3.5, 1.5) times the cell size.
    return (cell.to_vec2() + engine::Vec2{0.5f, 0.5f}) * Tiles::CELL_SIZE;
}

std::vector<Gem*> KindsTest::gems_on_map() const {
    std::vector<Gem*> gems;
    for (const auto& child : level->children())
        if (auto* g = engine::object_cast<Gem>(child.get()); g && !g->is_queued_for_deletion()) gems.push_back(g);
    return gems;
}

int64_t KindsTest::gem_value_on_map() const {
    int64_t total = 0;
    for (Gem* g : gems_on_map()) total += g->value;
    return total;
}

int KindsTest::count_sounds(Audio::sfx sound) const {
    int n = 0;
    for (const Sound& s : sounds) n += s.sound == sound;
    return n;
}
