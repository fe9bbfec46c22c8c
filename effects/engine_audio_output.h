#pragma once
// AudioOutput over the engine's mixer: pools of its players, its buses and
// its music stream. The sounds and clips come from a SoundBank installed
// into the server.

#include <map>
#include <memory>
#include <string>

#include "effects/audio_output.h"
#include "engine/audio/audio_server.h"

namespace engine {
class AudioBackend;
class SoundBank;
}

class EngineAudioOutput : public AudioOutput {
public:
    /// Installs the bank's sounds and clips into `server`.
    EngineAudioOutput(std::shared_ptr<engine::AudioServer> server, const engine::SoundBank& bank);
    /// The game's mixer: a server on `device`, with every recipe of content/audio rendered.
    static std::shared_ptr<EngineAudioOutput> from_content(std::unique_ptr<engine::AudioBackend> device);

    int find_bus(std::string_view name) const override { return server_->find_bus(name); }
    void set_bus_volume_db(int bus, float db) override { server_->set_bus_volume_db(bus, db); }
    void set_bus_mute(int bus, bool mute) override { server_->set_bus_mute(bus, mute); }
    void add_bus_high_pass(int bus, float cutoff_hz, float resonance) override;
    int add_pool(const std::string& sound, int size, const std::string& bus, float max_distance) override;
    int pool_size(int pool) const override { return server_->pool_size(pool); }
    bool is_player_playing(int pool, int player) const override { return server_->is_player_playing(pool, player); }
    int play(int pool, const PlayerProps& props) override;
    bool has_music_clip(std::string_view name) const override { return server_->has_music_clip(name); }
    void switch_music_clip(std::string_view name) override { server_->switch_music_clip(name); }
    std::string music_clip() const override { return server_->music_clip(); }
    void play_music() override { server_->play_music(); }
    bool is_music_playing() const override { return server_->is_music_playing(); }
    void set_music_volume_db(float db) override { server_->set_music_volume_db(db); }
    float music_volume_db() const override { return server_->music_volume_db(); }
    void update(double real_seconds) override { server_->update(real_seconds); }

    engine::AudioServer& server() { return *server_; }

private:
    std::shared_ptr<engine::AudioServer> server_;
    std::map<std::string, engine::SampleId, std::less<>> samples_;
};
