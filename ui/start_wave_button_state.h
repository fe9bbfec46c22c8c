#pragma once
// What the start-wave button shows and whether it can be pressed, without
// its widget: the next wave's number, the early-start offer with its gem
// reward and the remaining share of the running wave, and, once every wave
// has started, the offer to accelerate the last one (with early spawning) or
// no button at all (without). The level drives it from its own and its spawn
// manager's signals; the heads-up display draws it.

#include <cstdint>
#include <string>

#include "engine/core/signal.h"
#include "engine/math/vec2.h"

class StartWaveButtonState {
public:
    /// Waves of a level before the level sets its count.
    static constexpr int DEFAULT_TOTAL_WAVES = 5;
    /// The count shown in the endless modes.
    static constexpr int ENDLESS_TOTAL_WAVES = 9999;

    enum class Icon { PLAY, FAST_FORWARD };

    int next_wave_number = 1;
    int total_waves = DEFAULT_TOTAL_WAVES;
    bool start_early = false;
    bool is_last_wave = false;
    /// The level's early spawning (upgrade EARLY_SPAWN).
    bool early_spawn_enabled = false;

    void set_total_waves(int count);
    /// After each start: the 1-based number of the wave after the one just started. Disables the button.
    void set_next_wave_number(int number);
    void set_start_early(bool value);

    bool is_enabled() const { return enabled_; }
    bool is_visible() const { return visible_; }
    void enable();
    void disable();
    void hide() { visible_ = false; }

    /// The spawn manager offers the next start: enables, unless every wave has started.
    void on_spawn_available();
    /// The spawn manager released a wave's first enemy: the last wave's accelerate offer opens.
    void on_wave_started(int wave_index);
    /// A wave's defeated share changed; `current_wave` is the level's, `early_gems` the spawn manager's offer.
    void on_wave_progress(int wave_index, int current_wave, double progress, std::int64_t early_gems);

    /// The text's translation key; its `wave_number` placeholder takes next_wave_number.
    std::string text_key() const;
    Icon icon() const;
    bool progress_visible() const;
    bool reward_visible() const;
    /// Share of the running wave still to be beaten, 1 to 0.
    double remaining() const { return remaining_; }
    std::int64_t reward_gems() const { return reward_gems_; }
    /// "+4".
    std::string reward_text() const { return "+" + std::to_string(reward_gems_); }

    /// Where the early-start gems drop (world); the widget sets it to its gem icon.
    engine::Vec2 get_gem_drop_position() const { return gem_drop_position_; }
    void set_gem_drop_position(engine::Vec2 position) { gem_drop_position_ = position; }

    /// Any change of what is shown or of the enabled state.
    engine::Signal<> changed;

private:
    bool accelerate_offered() const { return next_wave_number > total_waves && early_spawn_enabled; }

    bool enabled_ = true;
    bool visible_ = true;
    bool waiting_for_last_wave_ = false;
    double remaining_ = 0.0;
    std::int64_t reward_gems_ = 0;
    engine::Vec2 gem_drop_position_;
};
