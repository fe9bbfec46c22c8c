#include <gtest/gtest.h>

#include "effects/audio.h"
#include "effects/engine_audio_output.h"
#include "effects/music_player.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/log.h"
#include "test_world.h"

namespace {

constexpr const char* TICK = "layer\n  wave sine\n  freq 880\n  adsr 0.001 0.3 0 0.1\n";
constexpr const char* CLIP = "tempo 96\nbars 1\ninstrument a\n  wave sine\ntrack t\n  instrument a\n  steps 4\n  notes A4 . . .\n";

// The engine's mixer with a recording device and a few recipes.
struct EngineAudioWorld {
    std::shared_ptr<engine::AudioServer> server = std::make_shared<engine::AudioServer>();
    engine::RecordingAudioBackend* device = nullptr;
    std::unique_ptr<TestWorld> world;

    EngineAudioWorld() {
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        device = backend.get();
        server->start(std::move(backend));
        engine::SoundBank bank;
        for (const char* name : {"DAMAGE", "SHOOT", "BURN_DAMAGE"}) bank.add_sound_recipe(name, TICK, name);
        for (const char* clip : {"Light", "Dark", "Boss"}) bank.add_music_recipe(clip, CLIP, clip);
        ServicesConfig config;
        config.audio_output = std::make_shared<EngineAudioOutput>(server, bank);
        world = std::make_unique<TestWorld>(BuildFlags{}, std::move(config));
        world->now_msec = 1000;
    }
    void play(Audio::sfx id, Audio::SfxOptions o = {}) {
        world->services->audio().play_fx(id, o);
        world->tree->step_physics();
    }
};

}  // namespace

TEST(EngineAudio, SoundsPlayThroughTheMixer) {
    EngineAudioWorld w;
    engine::LogCapture capture;  // sounds without a recipe here warn once each, at start
    w.play(Audio::sfx::DAMAGE, {.volume_db = -3.0, .pitch_scale = 1.1});
    w.world->now_msec += 5;
    w.play(Audio::sfx::DAMAGE);
    w.play(Audio::sfx::SHOOT);
    w.world->now_msec += 5;
    w.play(Audio::sfx::SHOOT);
    const auto& records = w.device->records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].sample, "DAMAGE");
    EXPECT_FLOAT_EQ(records[0].volume_db, -3.0f);
    EXPECT_FLOAT_EQ(records[0].pitch_scale, 1.1f);
    EXPECT_EQ(records[0].bus, "SFX");
    EXPECT_EQ(records[2].sample, "SHOOT");
    EXPECT_TRUE(records[2].restarted);  // SHOOT's only player started over
    EXPECT_EQ(records[2].player, 0);
}

TEST(EngineAudio, FifthBurnRestartsTheFirst) {
    EngineAudioWorld w;
    for (int i = 0; i < 5; ++i) w.play(Audio::sfx::BURN_DAMAGE);
    const auto& records = w.device->records();
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[4].player, 0);
    EXPECT_TRUE(records[4].restarted);
}

TEST(EngineAudio, MusicAndBusesReachTheServer) {
    EngineAudioWorld w;
    EXPECT_TRUE(w.server->is_music_playing());
    w.world->run_seconds(2.5);
    EXPECT_NEAR(w.server->music_volume_db(), -20.0f, 0.01f);
    w.world->services->music_player().set_to_boss_fight();
    EXPECT_EQ(w.server->music_clip(), "Boss");
    // Default preferences: music at 50 %.
    EXPECT_NEAR(w.server->bus_volume_db(w.server->find_bus("Music")), -6.0206f, 1e-3);
    EXPECT_FALSE(w.server->is_bus_muted(w.server->find_bus("Music")));
}
