// The level's side of the wave cycle: starting (or accelerating) waves, the
// completion of a wave with its interest, auto start and victory, and the
// start button while dialogs are open.

#include "effects/music_player.h"
#include "engine/scene/scene_tree.h"
#include "gameplay/challenges/level_challenge.h"
#include "gameplay/challenges/time_challenge.h"
#include "gameplay/level/level.h"
#include "gameplay/level/spawn_manager.h"
#include "levels/levels.h"
#include "levels/wave_generator.h"
#include "utilities/save_game_service.h"
#include "utilities/services.h"
#include "utilities/upgrade_values.h"

namespace {
MusicPlayer* music() {
    Services* s = Services::current();
    return s ? s->find<MusicPlayer>() : nullptr;
}
Levels* find_levels() {
    Services* s = Services::current();
    return s ? s->find<Levels>() : nullptr;
}
} // namespace

// Serves the button and also the auto start, which calls it from on_wave_completed. The index
// moves before the wave starts, so everything after the increment sees the new wave as current.
void Level::_on_start_wave_button_pressed() {
    if (game_over_) return;
    SpawnManager* sm = spawn_manager_.get();
    if (!sm) return;
    const bool endless = is_any_endless_mode();
    // 1: every wave is out: accelerate the last one (with early spawning) or do nothing.
    if (!endless && current_wave >= int(waves.size()) - 1) {
        if (early_spawn_enabled) {
            // No wave is left to start, so the press speeds up the one already out. The button is
            // disabled at once and the detached task enables it later, which keeps repeated
            // presses from stacking speedups in the meantime.
            sm->apply_speedup_to_wave(current_wave, ACCELERATE_LAST_WAVE_DURATION);
            start_wave_button.disable();
            engine::detach(reenable_start_button_later());
        }
        return;
    }
    // 2: the first start of a save clears its first-play mark and saves.
    if (Levels* levels = find_levels(); levels && levels->progress().first_play) {
        // Cleared before saving, so that the saved game already carries the change.
        levels->progress().first_play = false;
        save_game();
    }
    // 3-6.
    ++current_wave;
    // In the finite modes the check above left current_wave below the last index, so the
    // incremented index is valid. Endless waves come from the generator, and an empty wave stands
    // in when there is none.
    Wave wave = endless ? (endless_wave_generator ? endless_wave_generator->get_next_wave(current_wave) : Wave{})
                        : waves[size_t(current_wave)];
    // Starting a wave and emitting the signal both run other code that may remove the level, so
    // the handle is tested after each.
    engine::Handle<Level> self(this);
    sm->start_wave(wave, current_wave);
    if (!self) return;
    // 7-8.
    if (early_spawn_enabled) start_wave_button.set_start_early(true);
    // current_wave counts from 0 while the button shows numbers from 1: after wave index 0 has
    // started, the next number is 2.
    start_wave_button.set_next_wave_number(current_wave + 2);
    // 9-10.
    static_signals.wave_started.emit(get_instance_id(), current_wave);
    if (!self) return;
    // Boss music keeps playing; only the other states change to the dark track.
    if (MusicPlayer* m = music(); m && m->state != MusicPlayer::State::BOSS_FIGHT) m->set_to_dark();
    // 11: the challenges start with the first wave.
    if (current_wave == 0) {
        // Runs for wave index 0 only, so later waves do not start the challenges again.
        if (TimeChallenge* t = time_challenge.get()) t->start();
        Levels* levels = find_levels();
        if (LevelChallenge* c = level_challenge.get())
            if (!levels || !levels->progress().has_completed_level_challenge(level)) c->start();
    }
}

engine::Task<> Level::reenable_start_button_later() {
    co_await engine::wait_seconds(ACCELERATE_REENABLE_SECONDS, false, true);
    start_wave_button.enable();
}

void Level::_on_start_wave_button_long_pressed() { mobile_auto_start_wave_enabled = !mobile_auto_start_wave_enabled; }

// Needs a quiet field, one of the two switches and the bought upgrade.
bool Level::should_auto_start_wave() const {
    SpawnManager* sm = spawn_manager_.get();
    if (!sm || sm->is_any_wave_in_progress()) return false;
    return (auto_start_wave_toggle_pressed || mobile_auto_start_wave_enabled) &&
           upgrade_values().is_bought(UpgradeId::AUTO_START_WAVE);
}

void Level::on_wave_completed(int) {
    if (game_over_) return;
    SpawnManager* sm = spawn_manager_.get();
    if (!sm) return;
    if (!sm->is_any_wave_in_progress()) {
        // While another wave is still running, the button keeps its early-start look and the music
        // stays as it is.
        start_wave_button.set_start_early(false);
        if (MusicPlayer* m = music()) m->set_to_light();
    }
    // Victory counts completed waves; "at least" also covers waves completed past the count.
    if (!is_any_endless_mode() && sm->waves_completed >= int(waves.size())) {
        // Victory leaves before the interest and the auto start, so the final wave triggers
        // neither.
        level_completed();
        return;
    }
    earn_interest();
    if (should_auto_start_wave()) _on_start_wave_button_pressed();
}

void Level::on_wave_progress(int wave_index, double progress) {
    if (SpawnManager* sm = spawn_manager_.get())
        start_wave_button.on_wave_progress(wave_index, current_wave, progress, sm->get_early_spawn_rewards().gems);
    static_signals.wave_progress.emit(get_instance_id(), wave_index, progress);
}

void Level::on_spawn_wave_started(int wave_index) { start_wave_button.on_wave_started(wave_index); }

void Level::_on_modal_opened_or_closed(int, bool opened) {
    if (opened) {
        // Remembers the state before disabling, so closing the dialog does not enable a button
        // that was already off when it opened.
        start_wave_button_was_enabled = start_wave_button.is_enabled();
        start_wave_button.disable();
    } else if (start_wave_button_was_enabled) {
        start_wave_button.enable();
    }
}

std::string Level::wave_label_text() const {
    SpawnManager* sm = spawn_manager_.get();
    const int completed = sm ? sm->waves_completed : 0;
    if (is_any_endless_mode()) return "COMPLETED_WAVES " + std::to_string(completed);
    return "WAVE " + std::to_string(current_wave + 1) + "/" + std::to_string(waves.size());
}

std::string Level::small_wave_label_text() const {
    SpawnManager* sm = spawn_manager_.get();
    // Completed waves come first, then started ones: 4 completed with current_wave at 5 reads "4 /
    // 6".
    if (is_any_endless_mode())
        return std::to_string(sm ? sm->waves_completed : 0) + " / " + std::to_string(current_wave + 1);
    return std::to_string(current_wave + 1) + " / " + std::to_string(waves.size());
}
