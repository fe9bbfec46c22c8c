// Start-up cost of the synthesized audio: rendering every recipe of the
// content folder, and mixing a busy scene.

#include "engine/audio/audio_server.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/audio/sound_bank.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

const std::filesystem::path AUDIO_DIR = std::filesystem::path(COREHOLD_CONTENT_DIR) / "audio";

void BM_RenderAllAudioContent(benchmark::State& state) {
    for (auto _ : state) {
        engine::SoundBank bank;
        benchmark::DoNotOptimize(bank.load_folder(AUDIO_DIR));
    }
}
BENCHMARK(BM_RenderAllAudioContent)->Unit(benchmark::kMillisecond)->UseRealTime();

// One second of output with every player of 34 pools busy and music playing.
void BM_MixBusyScene(benchmark::State& state) {
    engine::SoundBank bank;
    bank.load_folder(AUDIO_DIR);
    engine::AudioServer server;
    server.start(std::make_unique<engine::RecordingAudioBackend>(0));
    auto ids = bank.install(server);
    std::vector<engine::PoolId> pools;
    for (const auto& [name, id] : ids) {
        engine::PoolDef def;
        def.sample = id;
        def.size = 2;
        pools.push_back(server.add_pool(def));
    }
    server.play_music();
    std::vector<float> out(1024 * 2);
    for (auto _ : state) {
        for (int block = 0; block < 43; ++block) {
            for (engine::PoolId p : pools)
                if (server.playing_count(p) < 2) server.play(p, {.pitch_scale = 1.1f, .position = engine::Vec2{300, 0}});
            server.mix(out.data(), 1024);
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixBusyScene)->Unit(benchmark::kMillisecond);

} // namespace
