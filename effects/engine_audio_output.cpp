/*
 * Forwards sound calls to the engine's mixer and keeps the mixer's samples in step with a sound
 * bank. When the bank is kept, update() delivers finished renders until the bank is complete, and
 * idle music is let go after deliveries and clip switches. samples_ links sound names to the
 * mixer's ids, and add_pool depends on it, so the bank is installed in the constructor.
 */
#include "effects/engine_audio_output.h"
#include "engine/io/content_folder.h"

#include <filesystem>

#include "engine/audio/audio_backend.h"
#include "engine/audio/sound_bank.h"
#include "engine/audio/sound_cache.h"
#include "engine/core/log.h"

namespace {
// Worker threads that render sounds missing from the cache. One is enough:
// the game draws meanwhile, the clip the music starts on and the short sounds
// come first, and only one render's buffers are in memory at a time.
constexpr int RENDER_THREADS = 1;
} // namespace

// The bank is only borrowed here and bank_ stays null, so there are no later deliveries, no music
// is let go, and sounds_ready() is true at once.
EngineAudioOutput::EngineAudioOutput(std::shared_ptr<engine::AudioServer> server, const engine::SoundBank& bank)
    : server_(std::move(server)) {
    samples_ = bank.install(*server_);
}

EngineAudioOutput::EngineAudioOutput(std::shared_ptr<engine::AudioServer> server, std::unique_ptr<engine::SoundBank> bank)
    : server_(std::move(server)), bank_(std::move(bank)) {
    if (bank_) {
        samples_ = bank_->install(*server_);
        if (bank_->deliver(server_.get()) > 0) release_idle_music(); // whatever is already done
    }
}

EngineAudioOutput::~EngineAudioOutput() = default;

std::shared_ptr<EngineAudioOutput> EngineAudioOutput::from_content(std::unique_ptr<engine::AudioBackend> device) {
    auto server = std::make_shared<engine::AudioServer>();
    auto bank = std::make_unique<engine::SoundBank>();
    // The cache is set before loading begins, so the background work has it from the start.
    bank->set_cache(std::make_shared<engine::SoundCache>());
    bank->load_folder_in_background(engine::ContentFolder::path() / "audio", RENDER_THREADS);
    auto output = std::make_shared<EngineAudioOutput>(std::move(server), std::move(bank));
    if (device) output->start_device(std::move(device));
    return output;
}

bool EngineAudioOutput::start_device(std::unique_ptr<engine::AudioBackend> device) {
    // A null device counts as a failure to open and gives the same warning.
    if (device && server_->start(std::move(device))) return true;
    engine::log_warning("Audio: no output device; the game runs silent");
    return false;
}

void EngineAudioOutput::update(double real_seconds) {
    // Delivery comes before the mixer's own update, so new samples are in place for it. Once the
    // bank is complete, only the mixer is updated.
    if (bank_ && !bank_->is_complete() && bank_->deliver(server_.get()) > 0) release_idle_music();
    server_->update(real_seconds);
}

void EngineAudioOutput::switch_music_clip(std::string_view name) {
    // The clip is read back before the switch so that its frames are there when it starts. Idle
    // music is released after it, because that step asks the server which clip is current.
    if (bank_) hold_music(name);
    server_->switch_music_clip(name);
    if (bank_) release_idle_music();
}

void EngineAudioOutput::hold_music(std::string_view name) {
    if (!bank_->is_music_released(name)) return;
    // When the bank returns no clip, the server's entry is left as it is.
    if (std::shared_ptr<const engine::AudioSample> clip = bank_->load_music(name))
        server_->add_sample("music/" + std::string(name), std::move(clip));
}

void EngineAudioOutput::release_idle_music() {
    const std::string playing = server_->music_clip();
    // The playing clip may have come from the cache unread.
    if (!playing.empty()) hold_music(playing);
    // With no current clip the name is empty, so every clip is a candidate. The server's sample is
    // replaced by null only when release_music reports success.
    for (const std::string& clip : bank_->music_names())
        if (clip != playing && bank_->release_music(clip)) server_->add_sample("music/" + clip, nullptr);
}

bool EngineAudioOutput::sounds_ready() const { return !bank_ || bank_->is_complete(); }

void EngineAudioOutput::finish_sounds() {
    if (bank_) bank_->finish(server_.get());
}

void EngineAudioOutput::add_bus_high_pass(int bus, float cutoff_hz, float resonance) {
    server_->add_bus_filter(bus, engine::FilterKind::HIGH_PASS, cutoff_hz, resonance);
}

int EngineAudioOutput::add_pool(const std::string& sound, int size, const std::string& bus, float max_distance) {
    auto it = samples_.find(sound);
    // An unknown sound still gets a pool, with an invalid sample id, so the caller receives an
    // index either way.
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
    // -1 tells the caller that no player was started.
    return r.played() ? r.player : -1;
}
