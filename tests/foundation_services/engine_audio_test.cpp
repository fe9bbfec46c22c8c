/*
 * Runs the audio services on the engine's mixer, with a backend that records plays instead of
 * sounding them. Text recipes go into a sound bank, EngineAudioOutput joins the bank to the
 * server, and the services play on that output; results are read from the backend's records or
 * from the server's buses, volumes and samples. The test about memory leaves the services out and
 * drives the output directly, because there the bank loads in the background and the output has to
 * be updated until the sounds are ready.
 */
#include <gtest/gtest.h>

#include "effects/audio.h"
#include "effects/engine_audio_output.h"
#include "effects/music_player.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/audio/sound_bank.h"
#include "engine/audio/sound_cache.h"
#include "engine/core/log.h"
#include "engine/io/user_files.h"
#include "support/temp_dir.h"
#include "test_world.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

namespace {

constexpr const char* TICK = "layer\n  wave sine\n  freq 880\n  adsr 0.001 0.3 0 0.1\n";
// Serves twice: as an in-memory recipe in the fixture and as the content of Dark.txt in the folder
// test.
constexpr const char* CLIP = "tempo 96\nbars 1\ninstrument a\n  wave sine\ntrack t\n  instrument a\n  steps 4\n  notes A4 . . .\n";

// The engine's mixer with a recording device and a few recipes.
struct EngineAudioWorld {
    std::shared_ptr<engine::AudioServer> server = std::make_shared<engine::AudioServer>();
    // Does not own the backend: the server does, so this is valid only as long as the server keeps
    // it.
    engine::RecordingAudioBackend* device = nullptr;
    // Built last, since its configuration needs an output made from a started server and a filled
    // bank. As the last member it is also destroyed first, while the server still exists.
    std::unique_ptr<TestWorld> world;

    EngineAudioWorld() {
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        // Must be read before the move below, which leaves backend null.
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
    // Four requests make three records: the second DAMAGE came 5 ms after the first and was
    // refused by its cooldown, while SHOOT has none.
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
    // The sound has four players, so the fifth request returns to player 0, and the restarted flag
    // shows that it was still sounding.
    EXPECT_EQ(records[4].player, 0);
    EXPECT_TRUE(records[4].restarted);
}

TEST(EngineAudio, MusicAndBusesReachTheServer) {
    EngineAudioWorld w;
    EXPECT_TRUE(w.server->is_music_playing());
    // Start-up alone begins the music. Its fade lasts 2 s, so after 2.5 s the volume rests at -20.
    w.world->run_seconds(2.5);
    EXPECT_NEAR(w.server->music_volume_db(), -20.0f, 0.01f);
    w.world->services->music_player().set_to_boss_fight();
    // The clip changes as soon as the state does, without waiting for the fade.
    EXPECT_EQ(w.server->music_clip(), "Boss");
    // Default preferences: music at 50 %.
    EXPECT_NEAR(w.server->bus_volume_db(w.server->find_bus("Music")), -6.0206f, 1e-3);
    EXPECT_FALSE(w.server->is_bus_muted(w.server->find_bus("Music")));
}

TEST(EngineAudio, OnlyThePlayingClipStaysInMemory) {
    test_support::TempDir content, data;
    // This setting is process-wide. It points to a temporary folder before the cache is created,
    // and the end of the test resets it for whatever runs next.
    engine::user_files::set_user_data_root(data.path());
    std::filesystem::create_directories(content.path() / "music");
    std::ofstream(content.path() / "music" / "Dark.txt") << CLIP;
    std::ofstream(content.path() / "music" / "Light.txt")
        << "tempo 120\nbars 2\ninstrument a\n  wave sine\ntrack t\n  instrument a\n  steps 4\n  notes A4 C5 E5 A5\n";
    auto server = std::make_shared<engine::AudioServer>();
    auto backend = std::make_unique<engine::RecordingAudioBackend>();
    ASSERT_TRUE(server->start(std::move(backend)));
    auto bank = std::make_unique<engine::SoundBank>();
    // Set before loading starts, so the background work finds the cache in place.
    bank->set_cache(std::make_shared<engine::SoundCache>());
    bank->load_folder_in_background(content.path(), 1);
    EngineAudioOutput out(server, std::move(bank));
    // Waits for at most 2000 rounds with a 1 ms sleep in each, so a load that never completes
    // fails at the assertion instead of hanging. Updating by 0.0 lets no playing time pass.
    for (int i = 0; i < 2000 && !out.sounds_ready(); ++i) {
        out.update(0.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(out.sounds_ready());
    // A null sample means that the clip is not in memory at the moment; the output can still
    // switch to it by name.
    auto held = [&](const char* clip) { return server->sample(server->find_sample(std::string("music/") + clip)) != nullptr; };
    EXPECT_EQ(out.music_clip(), "Dark"); // the first clip
    EXPECT_TRUE(held("Dark"));
    EXPECT_FALSE(held("Light"));

    // Stays active to the end, so the final check for no warnings covers the clip switches and the
    // second start too.
    engine::LogCapture log;
    out.play_music();
    out.switch_music_clip("Light");
    EXPECT_EQ(out.music_clip(), "Light");
    EXPECT_TRUE(held("Light"));
    EXPECT_FALSE(held("Dark"));
    float peak = 0.0f; // the clip read back plays
    // 100 updates of 0.02 s make 2 s of music. The highest peak is kept because a single reading
    // could fall into a quiet moment.
    for (int i = 0; i < 100; ++i) {
        server->update(0.02);
        peak = std::max(peak, server->bus_peak(server->find_bus("Music")));
    }
    EXPECT_GT(peak, 0.0f);
    out.switch_music_clip("Dark");
    // Dark was released by the switch to Light, so it has to be loaded again here.
    EXPECT_TRUE(held("Dark"));

    // A second start finds both clips stored: it reads only the one it plays.
    auto bank_again = std::make_unique<engine::SoundBank>();
    // Bank, cache, server and output are all new objects; what the second start has in common with
    // the first lies on disk.
    bank_again->set_cache(std::make_shared<engine::SoundCache>());
    bank_again->load_folder_in_background(content.path(), 1);
    auto server_again = std::make_shared<engine::AudioServer>();
    ASSERT_TRUE(server_again->start(std::make_unique<engine::RecordingAudioBackend>()));
    EngineAudioOutput again(server_again, std::move(bank_again));
    for (int i = 0; i < 2000 && !again.sounds_ready(); ++i) {
        again.update(0.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(again.sounds_ready());
    auto held_again = [&](const char* clip) {
        return server_again->sample(server_again->find_sample(std::string("music/") + clip)) != nullptr;
    };
    EXPECT_TRUE(held_again("Dark"));
    EXPECT_FALSE(held_again("Light"));
    EXPECT_EQ(log.count(engine::LogLevel::WARNING), 0);
    engine::user_files::set_user_data_root({});
}
