#include "effects/engine_audio_output.h"
#include "engine/io/content_folder.h"

#include <filesystem>

#include "engine/audio/audio_backend.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/log.h"

EngineAudioOutput::EngineAudioOutput(std::shared_ptr<engine::AudioServer> server, const engine::SoundBank& bank)
    : server_(std::move(server)) {
    samples_ = bank.install(*server_);
}

std::shared_ptr<EngineAudioOutput> EngineAudioOutput::from_content(std::unique_ptr<engine::AudioBackend> device) {
    auto server = std::make_shared<engine::AudioServer>();
    if (device && !server->start(std::move(device)))
        engine::log_warning("Audio: no output device; the game runs silent");
    engine::SoundBank bank;
    bank.load_folder(engine::ContentFolder::path() / "audio");
    return std::make_shared<EngineAudioOutput>(std::move(server), bank);
}

void EngineAudioOutput::add_bus_high_pass(int bus, float cutoff_hz, float resonance) {
    server_->add_bus_filter(bus, engine::FilterKind::HIGH_PASS, cutoff_hz, resonance);
}

int EngineAudioOutput::add_pool(const std::string& sound, int size, const std::string& bus, float max_distance) {
    auto it = samples_.find(sound);
    if (it == samples_.end()) engine::log_warning("Audio: no sound '" + sound + "' in the sound bank");
    engine::PoolDef def;
    def.sample = it == samples_.end() ? engine::INVALID_AUDIO_ID : it->second;
    def.size = size;
    def.bus = bus;
    def.busy = engine::BusyPolicy::RESTART_FIRST;
    def.max_distance = max_distance;
    return server_->add_pool(def);
}

int EngineAudioOutput::play(int pool, const PlayerProps& props) {
    engine::PlayOptions o;
    o.volume_db = props.volume_db;
    o.pitch_scale = props.pitch_scale;
    o.bus = props.bus;
    o.position = props.global_position;
    engine::PlayResult r = server_->play(pool, o);
    return r.played() ? r.player : -1;
}
