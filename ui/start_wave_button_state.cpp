/*
 * Holds the button's state between the level's calls and works out text, icon and extras from it
 * on demand. A start passes through set_next_wave_number, which disables the button;
 * on_spawn_available enables it again for ordinary waves, on_wave_started for the last wave's
 * accelerate offer.
 */
#include "ui/start_wave_button_state.h"

void StartWaveButtonState::set_total_waves(int count) {
    total_waves = count;
    is_last_wave = next_wave_number > total_waves;
    changed.emit();
}

void StartWaveButtonState::set_next_wave_number(int number) {
    next_wave_number = number;
    // With 5 waves, starting the fifth passes 6 here, and 6 > 5 means no wave is left to start.
    is_last_wave = number > total_waves;
    if (is_last_wave) {
        // With early spawning the accelerate offer opens when the last wave's first enemy is out.
        if (early_spawn_enabled) waiting_for_last_wave_ = true;
        else visible_ = false;
    }
    // Comes last because it emits changed: listeners then read the new flags and visibility.
    disable();
}

void StartWaveButtonState::set_start_early(bool value) {
    start_early = value;
    changed.emit();
}

void StartWaveButtonState::enable() {
    enabled_ = true;
    changed.emit();
}

void StartWaveButtonState::disable() {
    enabled_ = false;
    changed.emit();
}

void StartWaveButtonState::on_spawn_available() {
    if (!is_last_wave) enable();
}

void StartWaveButtonState::on_wave_started(int wave_index) {
    // wave_index counts from 0, so with 5 waves only index 4 passes, and only while the offer is
    // pending.
    if (!waiting_for_last_wave_ || wave_index != total_waves - 1) return;
    waiting_for_last_wave_ = false;
    enable();
}

void StartWaveButtonState::on_wave_progress(int wave_index, int current_wave, double progress,
                                            std::int64_t early_gems) {
    if (wave_index != current_wave) return;
    remaining_ = 1.0 - progress;
    reward_gems_ = early_gems;
    changed.emit();
}

std::string StartWaveButtonState::text_key() const {
    if (accelerate_offered()) return "ACCELERATE_WAVE";
    if (total_waves == 1) return "START";
    return start_early ? "START_EARLY_WAVE" : "START_WAVE";
}

StartWaveButtonState::Icon StartWaveButtonState::icon() const {
    if (accelerate_offered()) return Icon::FAST_FORWARD;
    if (total_waves == 1) return Icon::PLAY;
    return start_early ? Icon::FAST_FORWARD : Icon::PLAY;
}

bool StartWaveButtonState::progress_visible() const { return !accelerate_offered() && start_early; }

bool StartWaveButtonState::reward_visible() const {
    return !accelerate_offered() && reward_gems_ > 0 && start_early && !is_last_wave;
}
