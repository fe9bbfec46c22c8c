// The start-wave button's states through a level's course.

#include <gtest/gtest.h>

#include "ui/start_wave_button_state.h"

// Wave numbers shown to the player start at 1, while the reports carry indices from 0.
TEST(StartWaveButtonState, NamesTheNextWaveAndOffersAnEarlyStart) {
    StartWaveButtonState b;
    b.early_spawn_enabled = true;
    b.set_total_waves(3);
    EXPECT_EQ(b.text_key(), "START_WAVE");
    b.set_start_early(true);
    // Moving on to wave 2 disables the button until on_spawn_available arrives.
    b.set_next_wave_number(2);
    EXPECT_FALSE(b.is_enabled());
    EXPECT_EQ(b.text_key(), "START_EARLY_WAVE");
    EXPECT_EQ(b.icon(), StartWaveButtonState::Icon::FAST_FORWARD);
    // While wave 2 is next, the reports of index 0 count: progress 0.25 leaves 1 - 0.25 = 0.75,
    // and the 4 becomes the reward text.
    b.on_wave_progress(0, 0, 0.25, 4);
    EXPECT_DOUBLE_EQ(b.remaining(), 0.75);
    EXPECT_TRUE(b.reward_visible());
    EXPECT_EQ(b.reward_text(), "+4");
    b.on_wave_progress(1, 0, 0.9, 1);  // another wave's report is ignored
    EXPECT_DOUBLE_EQ(b.remaining(), 0.75);
    b.on_spawn_available();
    EXPECT_TRUE(b.is_enabled());
}

// Next wave 3 of 2 means that no wave is left to start. Without the early-spawn upgrade the button
// hides, though its text key stays START_WAVE.
TEST(StartWaveButtonState, PastTheLastWaveItAcceleratesOrHides) {
    struct Case {
        bool early_spawn;
        bool visible;
        const char* text;
    };
    for (Case c : {Case{true, true, "ACCELERATE_WAVE"}, Case{false, false, "START_WAVE"}}) {
        StartWaveButtonState b;
        b.early_spawn_enabled = c.early_spawn;
        b.set_total_waves(2);
        b.set_next_wave_number(3);
        EXPECT_EQ(b.is_visible(), c.visible);
        EXPECT_EQ(b.text_key(), c.text);
        b.on_spawn_available();  // every wave started: a start offer does not enable it
        EXPECT_FALSE(b.is_enabled());
        b.on_wave_started(1);  // the last wave's first enemy opens the accelerate offer
        EXPECT_EQ(b.is_enabled(), c.early_spawn);
    }
}

// A total of one switches the text from START_WAVE to START.
TEST(StartWaveButtonState, ASingleWaveLevelSaysStart) {
    StartWaveButtonState b;
    b.set_total_waves(1);
    EXPECT_EQ(b.text_key(), "START");
    EXPECT_EQ(b.icon(), StartWaveButtonState::Icon::PLAY);
}
