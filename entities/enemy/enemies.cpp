/*
 * Holds the catalogue of enemy kinds. Tables indexed by the enum value give each kind its name,
 * looks, spawn offsets and rewards, and a further table holds the factory that creates it. Row and
 * scene lookups log a warning for a value outside the catalogue and answer with the blank first
 * row or an empty scene. Kinds without a built-in factory get theirs through set_enemy_scene;
 * until then a plain enemy carrying that type takes their place.
 */
#include "entities/enemy/enemies.h"

#include <string>

#include "engine/core/enum_names.h"
#include "engine/core/log.h"
#include "entities/enemy/enemy.h"
#include "entities/enemy/grunt.h"
#include "entities/enemy/leaper_boss.h"
#include "entities/enemy/leaper_elite.h"
#include "entities/enemy/runner.h"
#include "entities/enemy/runner_boss.h"
#include "entities/enemy/runner_elite.h"
#include "entities/enemy/shielder.h"
#include "utilities/upgrade_values.h"
#include "gameplay/level/level_interface.h"
#include "ui/project_colors.h"

namespace {
using PC = ProjectColors;
using T = Enemies::Types;

// The position is the enum value, so this list, the rows below and the enum have to change
// together. An entry inserted in only one of them would give every later kind its neighbour's
// data.
constexpr std::array<std::string_view, Enemies::TYPE_COUNT> TYPE_NAMES = {
    "BASE",         "GRUNT",        "GRUNT_BOSS", "GRUNT_ELITE",  "RUNNER",    "RUNNER_ELITE",   "RUNNER_BOSS",
    "LEAPER",       "LEAPER_ELITE", "LEAPER_BOSS", "SLIME_BOSS", "TWIN_BOSS", "CENTIPEDE_BOSS", "SHIELDER",
};

// name, plural, icon, colour, offset range, boss, elite, gems, tokens, health
const std::array<EnemyTypeRow, Enemies::TYPE_COUNT> ROWS = {{
    {},
    {"GRUNT_ENEMY", "GRUNT_ENEMY_PLURAL", "enemies/grunt.png", PC::ENEMY_GRUNT, {5, 25}, false, false, 2, 1, 50},
    {"BOSS_ENEMY", "BOSS_ENEMY_PLURAL", "enemies/grunt_boss.png", PC::ENEMY_GRUNT_BOSS, {0, 0}, true, false, 30, 50, 1200},
    {"ELITE_ENEMY", "ELITE_ENEMY_PLURAL", "enemies/grunt_elite.png", PC::ENEMY_GRUNT_ELITE, {5, 20}, false, true, 5, 6, 300},
    {"RUNNER_ENEMY", "RUNNER_ENEMY_PLURAL", "enemies/runner_right.png", PC::ENEMY_RUNNER, {5, 25}, false, false, 3, 1, 50},
    {"ELITE_RUNNER_ENEMY", "ELITE_RUNNER_ENEMY_PLURAL", "enemies/runner_elite_right.png", PC::ENEMY_RUNNER_ELITE, {5, 25}, false, true, 6, 8, 150},
    {"BOSS_ENEMY", "BOSS_ENEMY_PLURAL", "enemies/runner_boss_right.png", PC::ENEMY_RUNNER_BOSS, {0, 0}, true, false, 40, 50, 2500},
    {"LEAPER_ENEMY", "LEAPER_ENEMY_PLURAL", "enemies/leaper.png", PC::ENEMY_LEAPER, {5, 25}, false, false, 3, 1, 50},
    {"ELITE_LEAPER_ENEMY", "ELITE_LEAPER_ENEMY_PLURAL", "enemies/leaper_elite.png", PC::ENEMY_LEAPER_ELITE, {5, 25}, false, true, 6, 8, 250},
    {"BOSS_ENEMY", "BOSS_ENEMY_PLURAL", "enemies/leaper_boss.png", PC::ENEMY_LEAPER_BOSS, {0, 0}, true, false, 50, 50, 2500},
    {"BOSS_ENEMY", "BOSS_ENEMY_PLURAL", "enemies/slime_boss.png", PC::ENEMY_SLIME_BOSS, {0, 0}, true, false, 50, 50, 1200},
    {"BOSS_ENEMY", "BOSS_ENEMY_PLURAL", "enemies/twin_boss_top.png", PC::ENEMY_TWIN_BOSS, {0, 0}, true, false, 50, 50, 1200},
    {"BOSS_ENEMY", "BOSS_ENEMY_PLURAL", "enemies/centipede_boss_icon.png", PC::ENEMY_CENTIPEDE_BOSS, {0, 0}, true, false, 100, 50, 1200},
    {"SHIELDER_ENEMY", "SHIELDER_ENEMY_PLURAL", "enemies/shielder.png", PC::ENEMY_SHIELDER, {0, 0}, false, true, 5, 10, 300},
}};

// Value 0, the base kind, is left out on purpose: its row is blank and it has no scene of its own.
bool in_range(T type) {
    int i = static_cast<int>(type);
    return i > 0 && i < Enemies::TYPE_COUNT;
}

// The table is built on the first call, so a boss can install its scene at any time, and the
// built-in entries are already there when it does.
std::array<Enemies::Scene, Enemies::TYPE_COUNT>& scenes() {
    static std::array<Enemies::Scene, Enemies::TYPE_COUNT> table = [] {
        std::array<Enemies::Scene, Enemies::TYPE_COUNT> s{};
        // Three kinds share one class, so the kind is captured by value and passed on when the
        // factory runs.
        auto grunt = [](T type) { return [type] { return std::unique_ptr<Enemy>(Grunt::make(type).release()); }; };
        s[int(T::GRUNT)] = grunt(T::GRUNT);
        s[int(T::GRUNT_BOSS)] = grunt(T::GRUNT_BOSS);
        s[int(T::GRUNT_ELITE)] = grunt(T::GRUNT_ELITE);
        s[int(T::RUNNER)] = [] { return std::unique_ptr<Enemy>(Runner::Scene::instantiate().release()); };
        s[int(T::RUNNER_ELITE)] = [] { return std::unique_ptr<Enemy>(RunnerElite::Scene::instantiate().release()); };
        s[int(T::RUNNER_BOSS)] = [] { return std::unique_ptr<Enemy>(RunnerBoss::Scene::instantiate().release()); };
        s[int(T::LEAPER)] = [] { return std::unique_ptr<Enemy>(Leaper::Scene::instantiate().release()); };
        s[int(T::LEAPER_ELITE)] = [] { return std::unique_ptr<Enemy>(LeaperElite::Scene::instantiate().release()); };
        s[int(T::LEAPER_BOSS)] = [] { return std::unique_ptr<Enemy>(LeaperBoss::Scene::instantiate().release()); };
        s[int(T::SHIELDER)] = [] { return std::unique_ptr<Enemy>(Shielder::Scene::instantiate().release()); };
        return s;
    }();
    return table;
}
} // namespace

std::string_view Enemies::type_name(Types type) { return engine::enum_name(TYPE_NAMES, type); }

std::optional<Enemies::Types> Enemies::type_from_name(std::string_view name) {
    return engine::enum_from_name<Types>(TYPE_NAMES, name);
}

bool Enemies::has_row(Types type) { return in_range(type); }

// The reference points into a static table and stays valid, so callers may keep it.
const EnemyTypeRow& Enemies::get_row(Types type) {
    if (!in_range(type)) {
        engine::log_warning("Enemies: no catalogue row for enemy type " + std::to_string(static_cast<int>(type)));
        return ROWS[0];
    }
    return ROWS[static_cast<size_t>(type)];
}

Enemies::Scene Enemies::get_enemy_scene(Types type) {
    if (!in_range(type)) {
        engine::log_warning("Enemies: no scene for enemy type " + std::to_string(static_cast<int>(type)));
        return {};
    }
    // An empty slot tests false and falls through to the plain enemy below.
    if (const Scene& s = scenes()[static_cast<size_t>(type)]) return s;
    // A kind whose own scene is not installed walks as a plain enemy of its type.
    return [type] {
        auto enemy = Enemy::Scene::instantiate();
        enemy->type = type;
        return enemy;
    };
}

// A value outside the catalogue is ignored without a warning. Passing an empty scene brings the
// plain fallback back for that kind.
void Enemies::set_enemy_scene(Types type, Scene scene) {
    if (in_range(type)) scenes()[static_cast<size_t>(type)] = std::move(scene);
}

// Null for a value outside the catalogue, so the result needs a check.
std::unique_ptr<Enemy> Enemies::instantiate(Types type) {
    Scene scene = get_enemy_scene(type);
    return scene ? scene() : nullptr;
}

// Uses only the upper end of the range, in both directions: {5, 25} gives anything from -25 to 25.
// Kinds with 0 return before drawing a random number and so leave the level's random sequence
// untouched.
float Enemies::get_path_offset(Types type) {
    float max = static_cast<float>(get_row(type).spawn_offset_range[1]);
    if (max == 0.0f) return 0.0f;
    return max * LevelInterface::rng().randf_range(-1.0f, 1.0f);
}

// Unlike the path offset, this keeps the lower end of the range: {5, 25} puts the enemy 5 to 25
// units to one side of the walking direction, the side being an even draw. Both random numbers are
// drawn even for {0, 0}.
engine::Vec2 Enemies::get_spawn_offset(Types type, engine::Vec2 direction) {
    engine::Rng& rng = LevelInterface::rng();
    const auto& range = get_row(type).spawn_offset_range;
    engine::Vec2 side = direction.normalized().orthogonal();
    if (rng.randf() < 0.5f) side = -side;
    return side * rng.randf_range(float(range[0]), float(range[1]));
}

// Gives "GRUNT_ENEMY_EXPLOSIVE" for an explosive grunt. All bosses share "BOSS_ENEMY", so this
// name can't tell one boss from another; type_name can.
std::string Enemies::get_enemy_name(Types type, bool is_explosive) {
    std::string name(get_row(type).name);
    if (is_explosive) name += "_EXPLOSIVE";
    return name;
}

bool Enemies::is_enemy_leaper(Types type) {
    return type == Types::LEAPER || type == Types::LEAPER_ELITE || type == Types::LEAPER_BOSS;
}

bool Enemies::is_enemy_runner(Types type) {
    return type == Types::RUNNER || type == Types::RUNNER_ELITE || type == Types::RUNNER_BOSS;
}

// Only the centipede is tested; parts of the other bosses all count as main. Its head stores its
// own id and passes, while a follower or an id not yet set compares unequal.
bool Enemies::is_main_boss_part(const Enemy& enemy) {
    if (enemy.type != Types::CENTIPEDE_BOSS) return true;
    return enemy.main_boss_id == enemy.get_instance_id();
}

// The upgrade adds one gem however high its value is: a runner goes from 3 to 4.
int Enemies::get_gem_drops(Types type, bool include_gem_drops) {
    int drops = get_row(type).base_gem_drops;
    if (include_gem_drops && upgrade_values().get_value(UpgradeId::GEM_DROPS) > 0.0) drops += 1;
    return drops;
}
