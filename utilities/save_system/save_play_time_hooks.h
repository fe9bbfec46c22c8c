#pragma once
// What the save system asks of the play timer. Any hook left empty is played
// by the save system itself: it then keeps the loaded seconds and the
// validity flag, so a save written before the timer exists loses no time.

#include <cstdint>
#include <functional>

struct SavePlayTimeHooks {
    /// Seconds played on the current save (a real number).
    std::function<double()> time;
    /// Sets the clock to whole seconds (0 when a slot is chosen, the file's time on a load).
    std::function<void(std::int64_t seconds)> load_time;
    /// Marks the time as not fit for the leaderboards (a flagged save).
    std::function<void()> invalidate_time;
    /// Marks it fit again.
    std::function<void()> uninvalidate_time;
    /// Whether the time is marked fit.
    std::function<bool()> is_valid;
};
