// Level: the developer tools of development builds: cheat keys (gems, the
// wave skip, the game speed) and the wave skip itself. Release builds ignore
// the keys and the skip does nothing.

#include <algorithm>

#include "engine/core/log.h"
#include "engine/input/input_event.h"
#include "engine/scene/scene_tree.h"
#include "entities/enemy/enemy.h"
#include "gameplay/level/level.h"
#include "gameplay/level/spawn_manager.h"
#include "levels/wave_generator.h"
#include "utilities/build.h"
#include "utilities/input_actions.h"
#include "utilities/services.h"
#include "utilities/upgrade_values.h"

bool Level::developer_tools_enabled() {
    Services* s = Services::current();
    Build* build = s ? s->find<Build>() : nullptr;
    // Without a Build service (a bare test world) the flags of the context decide.
    if (!build) return !(s && s->flags().release);
    return !build->is_build;
}

bool Level::handle_cheat_keys(const engine::InputEvent& event) {
    if (!developer_tools_enabled()) return false;
    if (event.is_action_pressed(InputActions::CHEAT_1)) {
        if (event.ctrl) skip_wave();
        else gain_gems(CHEAT_GEMS);
        return true;
    }
    double scale = 0.0;
    if (event.is_action_pressed(InputActions::CHEAT_3)) scale = 1.0;
    else if (event.is_action_pressed(InputActions::CHEAT_4)) scale = 5.0;
    else if (event.is_action_pressed(InputActions::CHEAT_5)) scale = 10.0;
    if (scale <= 0.0) return false;
    if (engine::SceneTree* tree = get_tree()) tree->set_time_scale(scale);
    return true;
}

namespace {

// Gems a wave's entries drop, summed over their counts; and the number of enemies.
std::pair<std::int64_t, int> gems_and_count(const Wave& wave) {
    std::int64_t gems = 0;
    int count = 0;
    for (const SpawnEntry& entry : wave.entries) {
        const std::int64_t n = std::max<std::int64_t>(0, entry.count);
        count += int(n);
        gems += std::int64_t(Enemies::get_gem_drops(entry.type)) * n;
    }
    return {gems, count};
}

} // namespace

void Level::skip_wave() {
    if (!developer_tools_enabled() || game_over_) return;
    SpawnManager* sm = spawn_manager_.get();
    if (!sm) return;
    engine::Handle<Level> self(this);
    std::int64_t gems = 0;
    int wave_index = current_wave;

    if (sm->compute_any_wave_in_progress() && current_wave >= 0) {
        // 1: the running wave: its enemies on the field and its queued spawns.
        std::vector<engine::Handle<Enemy>> enemies;
        for (const SpawnManager::ActiveEnemy& a : sm->active_enemies)
            if (a.wave_index == wave_index) enemies.push_back(a.enemy);
        std::vector<Enemies::Types> queued;
        for (const SpawnManager::QueuedSpawn& q : sm->spawn_queue)
            if (q.wave_index == wave_index) queued.push_back(q.type);
        for (const engine::Handle<Enemy>& h : enemies)
            if (Enemy* e = h.get()) gems += Enemies::get_gem_drops(e->type);
        for (Enemies::Types t : queued) gems += Enemies::get_gem_drops(t);
        for (const engine::Handle<Enemy>& h : enemies) {
            Enemy* e = h.get();
            if (!e) continue;
            register_defeated_enemy(*e, true);
            if (!self) return;
            std::erase_if(sm->active_enemies, [&h](const SpawnManager::ActiveEnemy& a) { return a.enemy == h; });
            // Gone without its death: no drops, no effects.
            if (Enemy* still = h.get()) still->queue_free();
        }
        std::erase_if(sm->spawn_queue, [wave_index](const SpawnManager::QueuedSpawn& q) { return q.wave_index == wave_index; });
        for (Enemies::Types t : queued) {
            auto count = std::find_if(defeated_enemies.begin(), defeated_enemies.end(),
                                      [t](const auto& e) { return e.first == t; });
            if (count == defeated_enemies.end()) {
                defeated_enemies.emplace_back(t, 1);
                defeated_enemy_tokens.push_back({t, {get_enemy_token_type(t), 0.0}});
            } else {
                ++count->second;
            }
            for (auto& [kind, tokens] : defeated_enemy_tokens)
                if (kind == t) tokens.second += Enemies::get_base_token_drops(t);
        }
        sm->defeated_enemies[wave_index] += int(enemies.size() + queued.size());
    } else if (is_any_endless_mode()) {
        // 2: an endless wave passed over: paid, never spawned nor counted for rewards.
        ++current_wave;
        wave_index = current_wave;
        const Wave wave = endless_wave_generator ? endless_wave_generator->get_next_wave(current_wave) : Wave{};
        const auto [wave_gems, total] = gems_and_count(wave);
        gems = wave_gems;
        sm->total_enemies[wave_index] = total;
        sm->defeated_enemies[wave_index] = total;
    } else {
        // 3: the next wave of a normal level, unless every wave has started.
        if (current_wave >= int(waves.size()) - 1) return;
        ++current_wave;
        wave_index = current_wave;
        const auto [wave_gems, total] = gems_and_count(waves[size_t(current_wave)]);
        gems = wave_gems;
        sm->total_enemies[wave_index] = total;
        sm->defeated_enemies[wave_index] = total;
        sm->current_wave_index = current_wave;
        start_wave_button.set_next_wave_number(current_wave + 2);
    }
    engine::log_info("Skipped wave " + std::to_string(wave_index + 1) + ", paying " + std::to_string(gems) + " gems");
    // 4: straight into the wallet.
    if (gems > 0) gain_gems(gems);
    // 5: the completion handler runs: interest and auto start, or victory.
    ++sm->waves_completed;
    sm->wave_completed.emit(wave_index);
    if (!self) return;
    // 6.
    if (is_any_endless_mode()) {
        if (current_wave < sm->waves_completed + 1) sm->spawn_available.emit();
    } else if (upgrade_values().get_current_level(UpgradeId::EARLY_SPAWN) == 0) {
        sm->spawn_available.emit();
    }
    if (!self) return;
    // 7.
    sm->wave_progress.emit(wave_index, 1.0);
}
