/*
 * Builds a running level in which plain nodes act as towers, and lets a test drive it by ticks,
 * clicks and a clock of its own. Construction replaces process-wide state (input bindings, tower
 * catalogue, wall clock) and destruction undoes it, so one fixture should live at a time. Towers
 * made by the catalogue join the active level when they enter the tree and leave it on exit;
 * previews do neither.
 */
#include "runtime_fixture.h"

#include "engine/input/input_map.h"
#include "gameplay/level/level.h"
#include "entities/spawn_point/spawn_point.h"
#include "gameplay/level/spawn_manager.h"
#include "ui/floating_option_list/floating_option_item.h"
#include "ui/floating_option_list/floating_option_list.h"

namespace core_test {

void FakeTower::_ready() {
    if (preview) return;
    if (Level* level = Level::get_active_level()) level->register_built_tower(*this);
}

void FakeTower::_exit_tree() {
    if (preview) return;
    if (Level* level = Level::get_active_level()) level->remove_tower(*this);
}

std::unique_ptr<engine::Node2D> FakeCatalogue::instantiate(const TowerPlan& plan) const {
    // The interface method is const, yet tests read the list of plans. The write is defined
    // because the fixture creates its catalogue as a non-const object.
    const_cast<FakeCatalogue*>(this)->made.push_back(plan);
    auto tower = std::make_unique<FakeTower>();
    tower->kind = plan.kind;
    tower->preview = plan.preview;
    tower->set_position(plan.position);
    return tower;
}

int64_t FakeCatalogue::get_upgrade_cost(engine::Node& node) const {
    auto* tower = dynamic_cast<FakeTower*>(&node);
    return tower ? tower->upgrade_cost : -1;
}

bool FakeCatalogue::upgrade(engine::Node& node) const {
    auto* tower = dynamic_cast<FakeTower*>(&node);
    Level* level = Level::get_active_level();
    // Payment comes last in the chain, so a foreign node or a missing level costs nothing, and a
    // refused payment leaves level and upgrade list unchanged.
    if (!tower || !level || !level->spend_gems(tower->upgrade_cost)) return false;
    ++tower->level;
    FakeTower::upgrades.push_back(tower->get_instance_id());
    return true;
}

namespace {
LevelConfig row_of(std::vector<Wave> waves) {
    if (waves.empty()) waves.push_back(test_support::LevelFixture::wave_of(Enemies::Types::GRUNT, 1));
    LevelConfig row = test_support::LevelFixture::row_with_waves(std::move(waves));
    row.mode[Mode::ENDLESS] = ModeConfig{};  // endless runs place the locked build points
    return row;
}
} // namespace

RuntimeFixture::RuntimeFixture(std::vector<Wave> waves, std::string map) : f(row_of(std::move(waves)), std::move(map)) {
    engine::InputMap& input = engine::InputMap::global();
    input.clear();
    input.add_binding("SELECT", engine::InputBinding::of_mouse(engine::MouseButton::LEFT));
    input.add_binding("TARGET", engine::InputBinding::of_mouse(engine::MouseButton::RIGHT));
    input.add_binding("QUICK_MENU", engine::InputBinding::of_key(engine::Key::SHIFT));
    picker = f.tree->get_root()->make_child<engine::WorldPicker>();
    picker->set_view_size({1280, 720});
    previous_catalogue_ = TowerCatalogueLink::install(catalogue);
    // The lambda reads now_msec on every call, so advance_clock takes effect at once. It captures
    // this, which ties the override to the fixture's lifetime.
    clock_ = std::make_unique<WallClock::Override>([this] { return now_msec; });
    // This value and the upgrade list are static and would otherwise carry over from an earlier
    // test.
    FloatingOptionList::any_last_appeared_at = -9999;
    FakeTower::upgrades.clear();
}

RuntimeFixture::~RuntimeFixture() {
    TowerCatalogueLink::install(previous_catalogue_);
    clock_.reset();
    engine::InputMap::global().clear();
}

Level& RuntimeFixture::start(Mode mode) {
    Level& level = f.start(mode);
    ticks(1);
    return level;
}

Enemy* RuntimeFixture::standing_grunt(engine::Vec2 at, int health) {
    auto enemy = Enemies::instantiate(Enemies::Types::GRUNT);
    SpawnManager* sm = f.level->get_spawn_manager();
    if (sm && !sm->spawn_points.empty()) enemy->spawn_point = engine::Handle<engine::Node>(sm->spawn_points.front().get());
    enemy->active = false;
    enemy->wave_prop_overrides.set("max_health", health);
    // The caller gives a world point, but a child of the level is placed in level coordinates.
    enemy->set_position(f.level->to_level_local(at));
    return static_cast<Enemy*>(f.level->add_child(std::move(enemy)));
}

void RuntimeFixture::click(engine::Vec2 screen, bool pressed) {
    f.tree->push_input(engine::InputEvent::mouse_button_event(engine::MouseButton::LEFT, pressed, screen));
}

} // namespace core_test
