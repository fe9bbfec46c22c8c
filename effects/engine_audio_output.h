#pragma once
// AudioOutput over the engine's mixer: pools of its players, its buses and
// its music stream. The sounds and clips come from a SoundBank installed
// into the server. With the bank kept, only the clip that plays is held in
// memory: the others are read back from the sound cache when switched to.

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
    /// Installs the bank's sounds and clips, rendered or still pending, and keeps
    /// the bank: update() hands its background renders to the server as they finish.
    EngineAudioOutput(std::shared_ptr<engine::AudioServer> server, std::unique_ptr<engine::SoundBank> bank);
    ~EngineAudioOutput() override;
    /// The game's mixer: a server on `device`, with every recipe of content/audio
    /// read from the sound cache or rendered on worker threads while the game
    /// starts. Sounds played before their render is in are skipped. Without a
    /// device the mixer waits for start_device().
    static std::shared_ptr<EngineAudioOutput> from_content(std::unique_ptr<engine::AudioBackend> device);
    /// Opens the output device (opening one takes a while: the program does it
    /// after its first frame). False, with a warning, when it did not open;
    /// the game then runs silent.
    bool start_device(std::unique_ptr<engine::AudioBackend> device);

    int find_bus(std::string_view name) const override { return server_->find_bus(name); }
    void set_bus_volume_db(int bus, float db) override { server_->set_bus_volume_db(bus, db); }
    void set_bus_mute(int bus, bool mute) override { server_->set_bus_mute(bus, mute); }
    void add_bus_high_pass(int bus, float cutoff_hz, float resonance) override;
    int add_pool(const std::string& sound, int size, const std::string& bus, float max_distance) override;
    int pool_size(int pool) const override { return server_->pool_size(pool); }
    bool is_player_playing(int pool, int player) const override { return server_->is_player_playing(pool, player); }
    int play(int pool, const PlayerProps& props) override;
    bool has_music_clip(std::string_view name) const override { return server_->has_music_clip(name); }
    /// Reads the clip back from the sound cache first when it was let go.
    void switch_music_clip(std::string_view name) override;
    std::string music_clip() const override { return server_->music_clip(); }
    void play_music() override { server_->play_music(); }
    bool is_music_playing() const override { return server_->is_music_playing(); }
    void set_music_volume_db(float db) override { server_->set_music_volume_db(db); }
    float music_volume_db() const override { return server_->music_volume_db(); }
    void update(double real_seconds) override;

    engine::AudioServer& server() { return *server_; }
    /// True once every sound and clip is rendered and in the mixer.
    bool sounds_ready() const;
    /// Waits until every sound and clip is in the mixer (tools and tests).
    void finish_sounds();

private:
    // Lets go of every clip but the one playing (the cache holds them); a
    // clip still fading out keeps its frames until it ends.
    void release_idle_music();
    // Reads a clip let go back from the sound cache into the server.
    void hold_music(std::string_view name);

    std::shared_ptr<engine::AudioServer> server_;
    // After the server, so it goes first: its workers stop before the server does.
    std::unique_ptr<engine::SoundBank> bank_;
    std::map<std::string, engine::SampleId, std::less<>> samples_;
};
