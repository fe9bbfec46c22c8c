#pragma once
// Software mixer of the game: buses, pooled sound players and the music stream.
//
// Sections: types (bus, pool, play options and results), set-up (samples,
// buses, pools), playing sounds, music, mixing (called by the back end).
//
// Everything is mixed here in float, so pitch, panning, bus volumes, filters
// and ducking behave the same on every back end, and a test back end can
// check them without a device. A back end may call mix() from its own audio
// thread; every public function takes the server's lock.

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_sample.h"
#include "engine/audio/biquad_filter.h"
#include "engine/math/vec2.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using SampleId = int;
using BusId = int;
using PoolId = int;
inline constexpr int INVALID_AUDIO_ID = -1;

/// What a pool does when every player is busy.
enum class BusyPolicy {
    RESTART_FIRST,  ///< restart the first player of the pool (cuts it off)
    RESTART_OLDEST, ///< restart the player that started longest ago
    DROP,           ///< play nothing and report the drop
};

struct PoolDef {
    SampleId sample = INVALID_AUDIO_ID;
    int size = 1;
    std::string bus = "SFX";
    BusyPolicy busy = BusyPolicy::RESTART_FIRST;
    /// Sounds farther than this from the listener are not heard (world units).
    float max_distance = 10000.0f;
};

/// Player properties to set before a play. An unset field keeps the value the
/// player was given last (volume 0 dB, pitch 1, its pool's bus, centred at first).
struct PlayOptions {
    std::optional<float> volume_db;
    std::optional<float> pitch_scale;
    std::optional<std::string> bus;
    /// World position; it only places the sound in the stereo field.
    std::optional<Vec2> position;
};

enum class PlayOutcome {
    STARTED,   ///< a free player took it
    RESTARTED, ///< every player was busy; one was cut off and restarted
    DROPPED,   ///< every player was busy and the pool drops in that case
    FAILED,    ///< no such pool, an empty pool or no sample
    NOT_READY, ///< the pool's sound is still being rendered: nothing plays, nothing is said
};

struct PlayResult {
    PlayOutcome outcome = PlayOutcome::FAILED;
    int player = -1; ///< index within the pool, -1 when nothing plays
    bool played() const { return outcome == PlayOutcome::STARTED || outcome == PlayOutcome::RESTARTED; }
};

/// One started sound, as back ends and tests see it.
struct PlayRecord {
    std::string sample;
    std::string bus;
    PoolId pool = INVALID_AUDIO_ID;
    int player = -1;
    float volume_db = 0.0f;
    float pitch_scale = 1.0f;
    float pan = 0.0f;  ///< -1 left .. 1 right
    bool audible = true; ///< false when beyond the pool's max distance
    bool restarted = false;
};

class AudioServer {
public:
    explicit AudioServer(int output_rate = AUDIO_SAMPLE_RATE);
    ~AudioServer();
    AudioServer(const AudioServer&) = delete;
    AudioServer& operator=(const AudioServer&) = delete;

    /// Gives the server its output device and opens it. False means the device
    /// did not open; the back end then runs silently and the game goes on.
    bool start(std::unique_ptr<AudioBackend> backend);
    /// Closes the back end (also done by the destructor).
    void shutdown();
    /// Call once per frame with real seconds; lets device-less back ends advance.
    void update(double dt);
    AudioBackend* backend() { return backend_.get(); }
    int output_rate() const { return output_rate_; }

    // --- Samples ---------------------------------------------------------
    /// Adds or replaces a named sample; returns its id. A null sample keeps the
    /// name for one still being rendered: pools of it play nothing and a clip of
    /// it waits silently until the sample is added under the same name.
    SampleId add_sample(std::string name, std::shared_ptr<const AudioSample> sample);
    SampleId find_sample(std::string_view name) const;
    std::shared_ptr<const AudioSample> sample(SampleId id) const;

    // --- Buses -----------------------------------------------------------
    // "Master", "Music", "SFX" and "SideChainer" exist from the start, all
    // sending to "Master"; "Music" ducks under "SideChainer".
    /// Adds a bus sending to `send` (an existing bus); returns the existing id when the name is taken.
    BusId add_bus(std::string name, std::string_view send = "Master");
    BusId find_bus(std::string_view name) const;
    int bus_count() const;
    /// Name of a bus, empty for a bad id.
    std::string bus_name(BusId bus) const;
    void set_bus_volume_db(BusId bus, float db);
    float bus_volume_db(BusId bus) const;
    void set_bus_mute(BusId bus, bool mute);
    bool is_bus_muted(BusId bus) const;
    /// Appends a filter to the bus's effect chain; returns its index in the chain.
    int add_bus_filter(BusId bus, FilterKind kind, float cutoff_hz, float resonance);
    int bus_filter_count(BusId bus) const;
    void clear_bus_filters(BusId bus);
    /// Makes `bus` duck by up to `depth_db` while `trigger` carries sound
    /// (a side-chain compressor in miniature). Depth 0 removes the duck.
    void set_bus_duck(BusId bus, BusId trigger, float depth_db, float attack_s = 0.01f, float release_s = 0.25f);
    /// Current duck gain of a bus in dB (0 when not ducking).
    float bus_duck_db(BusId bus) const;
    /// Peak of the bus's last mixed block after its volume (linear).
    float bus_peak(BusId bus) const;

    // --- Sound players ---------------------------------------------------
    /// Makes a pool of players for one sample (at most 64). Players are made here only.
    PoolId add_pool(const PoolDef& def);
    int pool_count() const;
    int pool_size(PoolId pool) const;
    bool is_player_playing(PoolId pool, int player) const;
    int playing_count(PoolId pool) const;
    /// Sets the options on a player of the pool (chosen by the pool's policy)
    /// and starts it from the beginning.
    PlayResult play(PoolId pool, const PlayOptions& options = {});
    /// Stops every player of the pool.
    void stop_pool(PoolId pool);
    /// The stereo field is centred on the listener; `view_width` is the width
    /// at which a sound at the view's edge is fully on that side.
    void set_listener(Vec2 centre, float view_width);
    /// Pan (-1..1) of a sound at `position` for the current listener.
    float pan_for_position(Vec2 position) const;

    // --- Music -----------------------------------------------------------
    /// Adds or replaces a named clip of the music stream. The first clip added
    /// is the one the stream starts on.
    void add_music_clip(std::string name, SampleId sample);
    bool has_music_clip(std::string_view name) const;
    /// Starts the stream on its current clip if it is not playing.
    void play_music();
    bool is_music_playing() const;
    /// Switches to a clip, cross-fading over `crossfade_s`; an unknown name warns and changes nothing.
    /// A clip as long as the current one, with the same loop start, continues from the
    /// current place; any other starts from its beginning.
    bool switch_music_clip(std::string_view name, float crossfade_s = 1.0f);
    std::string music_clip() const;
    /// Sets the music player's volume at once and cancels a running fade.
    void set_music_volume_db(float db);
    float music_volume_db() const;
    /// Fades the music volume linearly in dB to `target_db` over `seconds`,
    /// replacing a running fade wherever it had got to.
    void fade_music_volume_db(float target_db, float seconds);
    bool is_music_fading() const;
    /// Bumps with every fade started; lets a caller tell its fade from a later one.
    std::uint64_t music_fade_serial() const;

    // --- Mixing (back ends) ----------------------------------------------
    /// Mixes `frames` interleaved stereo frames into `out` (overwrites) and
    /// advances every player and fade by that much time.
    void mix(float* out, int frames);
    /// Advances time by `seconds` (at most 30 per call) as mix() would, discarding the sound.
    void advance(double seconds);
    /// Seconds of audio mixed since start.
    double mixed_seconds() const;

private:
    struct Bus;
    struct Player;
    struct Pool;
    struct MusicVoice;

    static constexpr int BLOCK_FRAMES = 512;
    static constexpr int MAX_POOL_SIZE = 64;
    static constexpr double MAX_ADVANCE_S = 30.0;

    bool valid_bus(BusId bus) const;
    bool valid_pool(PoolId pool) const;
    BusId add_bus_locked(std::string name, BusId send);
    void mix_block(float* out, int frames);
    void mix_player(Player& p, int frames);
    void mix_music_voice(MusicVoice& v, float* dest, int frames, float gain_from, float gain_to);
    float pan_locked(Vec2 position) const;

    mutable std::mutex mutex_;
    int output_rate_;
    std::unique_ptr<AudioBackend> backend_;

    struct NamedSample { std::string name; std::shared_ptr<const AudioSample> sample; };
    std::vector<NamedSample> samples_;
    std::vector<Bus> buses_;
    std::vector<Pool> pools_;
    Vec2 listener_{0.0f, 0.0f};
    float view_width_ = 1920.0f;
    std::uint64_t play_serial_ = 0;
    std::uint64_t frames_mixed_ = 0;

    struct NamedClip { std::string name; SampleId sample; };
    std::vector<NamedClip> clips_;
    std::unique_ptr<MusicVoice> music_;
    std::vector<std::unique_ptr<MusicVoice>> music_out_; // clips fading out after switches
    std::string music_clip_;
    bool music_playing_ = false;
    float music_db_ = 0.0f;
    float music_applied_gain_ = 1.0f;
    float fade_target_db_ = 0.0f;
    double fade_db_per_frame_ = 0.0;
    bool fading_ = false;
    std::uint64_t fade_serial_ = 0;
    std::vector<float> scratch_;
};

} // namespace engine
