#pragma once
// The enemy catalogue: the kinds, one constant row per kind, and the
// per-kind facts everything else asks for. BASE has no row: asking for it
// (or for a value outside the enum) logs a warning and answers a neutral row.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/vec2.h"
#include "entities/enemy/enemy_type_row.h"

class Enemy;

class Enemies {
public:
    enum class Types {
        BASE,
        GRUNT,
        GRUNT_BOSS,
        GRUNT_ELITE,
        RUNNER,
        RUNNER_ELITE,
        RUNNER_BOSS,
        LEAPER,
        LEAPER_ELITE,
        LEAPER_BOSS,
        SLIME_BOSS,
        TWIN_BOSS,
        CENTIPEDE_BOSS,
        SHIELDER,
    };
    static constexpr int TYPE_COUNT = 14;

    /// Makes a new enemy of a kind, its children built.
    using Scene = std::function<std::unique_ptr<Enemy>()>;

    /// The member's name ("GRUNT_ELITE"), as saves and content files write it.
    static std::string_view type_name(Types type);
    /// The member named `name`, or nothing for an unknown name.
    static std::optional<Types> type_from_name(std::string_view name);

    static const EnemyTypeRow& get_row(Types type);
    static bool has_row(Types type);

    /// The kind's scene. Kinds built elsewhere (the multi-part bosses) install theirs with set_enemy_scene.
    static Scene get_enemy_scene(Types type);
    static void set_enemy_scene(Types type, Scene scene);
    /// A new enemy of the kind (get_enemy_scene, then run).
    static std::unique_ptr<Enemy> instantiate(Types type);

    /// The largest spawn offset × a uniform draw in [-1, 1] (the level's generator).
    static float get_path_offset(Types type);
    /// `direction` normalised, turned a quarter left or right at random, times a length within the range.
    static engine::Vec2 get_spawn_offset(Types type, engine::Vec2 direction);
    static std::string_view get_icon(Types type) { return get_row(type).icon; }
    /// The name key; with "_EXPLOSIVE" appended for an explosive enemy.
    static std::string get_enemy_name(Types type, bool is_explosive = false);
    static std::string_view get_enemy_name_plural(Types type) { return get_row(type).name_plural; }
    static bool is_enemy_boss(Types type) { return get_row(type).is_boss; }
    static bool is_enemy_elite(Types type) { return get_row(type).is_elite; }
    static bool is_enemy_leaper(Types type);
    static bool is_enemy_runner(Types type);
    /// False only for a centipede part other than its head.
    static bool is_main_boss_part(const Enemy& enemy);
    /// Base gem drops, plus 1 with GEM_DROPS when `include_gem_drops`.
    static int get_gem_drops(Types type, bool include_gem_drops = true);
    static engine::Color get_base_color(Types type) { return get_row(type).base_color; }
    static int get_base_token_drops(Types type) { return get_row(type).base_token_drops; }
    static int get_base_max_health(Types type) { return get_row(type).base_max_health; }
};
