// Combat sounds reach the game's Audio service when the services are up.

#include <gtest/gtest.h>

#include "foundation_services/fakes.h"
#include "foundation_services/test_world.h"
#include "gameplay/damage/combat_sound.h"

// Puts a fake output into the service config, so a sound asked for through the static call can be
// read back after one physics step: one play, name and volume unchanged, pitch anywhere between
// the two bounds.
TEST(CombatSound, PlaysThroughTheAudioService) {
    auto out = std::make_shared<FakeAudioOutput>();
    ServicesConfig config;
    config.audio_output = out;
    TestWorld world{BuildFlags{}, config};
    world.now_msec = 1000;
    CombatSound::play(Audio::sfx::SHIELD_HIT, {10, 20}, 0.85f, 1.15f, -5.0f);
    world.tree->step_physics();
    ASSERT_EQ(out->plays.size(), 1u);
    EXPECT_EQ(out->plays[0].sound, "SHIELD_HIT");
    EXPECT_FLOAT_EQ(out->plays[0].volume_db, -5.0f);
    EXPECT_GE(out->plays[0].pitch_scale, 0.85f);
    EXPECT_LE(out->plays[0].pitch_scale, 1.15f);
}
