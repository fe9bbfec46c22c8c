/*
 * Mixes sound players and music into buses, and the buses into one interleaved stereo stream.
 * Calls such as play and switch_music_clip set up voices; sound is produced when a back end calls
 * mix, or advance if it has no device, and both cut the time into blocks for mix_block. A block
 * sums voices into bus buffers, then filters, ducks and scales each bus into its send until Master
 * reaches the output. One mutex guards this state because a device may mix on its own thread;
 * helpers such as mix_block and pan_locked take no lock and expect it to be held.
 */
#include "engine/audio/audio_server.h"

#include "engine/audio/decibels.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

struct AudioServer::Bus {
    std::string name;
    // Index of a bus made earlier; Master has none and writes to the output.
    BusId send = INVALID_AUDIO_ID;
    float volume_db = 0.0f;
    bool mute = false;
    std::vector<BiquadFilter> filters;
    BusId duck_trigger = INVALID_AUDIO_ID;
    // A positive number of decibels to take away, so 12 means down to -12 dB.
    float duck_depth_db = 0.0f;
    float duck_attack_s = 0.01f;
    float duck_release_s = 0.25f;
    // Follows the trigger's loudness from 0 (no ducking) to 1 (full depth).
    float duck_env = 0.0f;
    // Gain reached at the end of the last block, where the next block's ramp begins.
    float applied_gain = 1.0f;
    // Level before filters and volume, read by buses that duck under this one; `peak` is the level
    // after them.
    float raw_peak = 0.0f;
    float peak = 0.0f;
    std::vector<float> buffer;
};

struct AudioServer::Player {
    // Shared ownership keeps a sound alive to its end even when add_sample replaces it meanwhile.
    std::shared_ptr<const AudioSample> sample;
    SampleId sample_id = INVALID_AUDIO_ID;
    float volume_db = 0.0f;
    float pitch_scale = 1.0f;
    BusId bus = INVALID_AUDIO_ID;
    std::optional<Vec2> position;
    bool playing = false;
    // Place in the sample in source frames, with a fraction; `step` is how many source frames pass
    // per output frame.
    double pos = 0.0;
    double step = 1.0;
    float gain_l = 1.0f;
    float gain_r = 1.0f;
    // Grows with each start, so the lowest number in a pool marks the oldest sound.
    std::uint64_t start_serial = 0;
};

struct AudioServer::Pool {
    PoolDef def;
    BusId bus = INVALID_AUDIO_ID;
    std::vector<Player> players;
};

struct AudioServer::MusicVoice {
    // The clip's sample id; `sample` is taken from it once the sample has
    // frames, so a clip still being rendered starts when it arrives.
    SampleId sample_id = INVALID_AUDIO_ID;
    std::shared_ptr<const AudioSample> sample;
    double pos = 0.0;
    float gain = 1.0f;
    float gain_step = 0.0f; // per frame
    // Frames left in the voice's own fade; at 0 the gain stays where it is.
    int ramp_frames = 0;
};

AudioServer::AudioServer(int output_rate) : output_rate_(output_rate > 0 ? output_rate : AUDIO_SAMPLE_RATE) {
    // The order of these calls fixes the ids: Master is 0, the fallback for unknown names, and
    // Music is 1, which mix_block relies on.
    BusId master = add_bus_locked("Master", INVALID_AUDIO_ID);
    BusId music = add_bus_locked("Music", master);
    add_bus_locked("SFX", master);
    BusId side = add_bus_locked("SideChainer", master);
    // Whatever plays on the side-chain bus pushes the music down under it.
    buses_[music].duck_trigger = side;
    buses_[music].duck_depth_db = 12.0f;
    buses_[music].duck_attack_s = 0.01f;
    buses_[music].duck_release_s = 0.3f;
}

AudioServer::~AudioServer() { shutdown(); }

bool AudioServer::start(std::unique_ptr<AudioBackend> backend) {
    shutdown();
    // The old back end is already closed here, so passing null simply leaves the server without
    // one.
    if (!backend) return false;
    AudioBackend* raw = backend.get();
    {
        std::lock_guard lock(mutex_);
        backend_ = std::move(backend);
    }
    // Open outside the lock: the device may call mix() right away.
    return raw->open(*this);
}

// Takes the back end out under the lock but closes it outside: close may have to wait for a device
// thread that is itself waiting for the lock inside mix. With no back end it does nothing.
void AudioServer::shutdown() {
    std::unique_ptr<AudioBackend> old;
    {
        std::lock_guard lock(mutex_);
        old = std::move(backend_);
    }
    if (old) old->close();
}

void AudioServer::update(double dt) {
    AudioBackend* b = nullptr;
    {
        std::lock_guard lock(mutex_);
        b = backend_.get();
    }
    // Called without the lock, since a back end with no device calls advance from here and advance
    // locks. The pointer is used after unlocking, so start and shutdown must not run at the same
    // time.
    if (b) b->update(dt);
}

// --- Samples -------------------------------------------------------------

SampleId AudioServer::add_sample(std::string name, std::shared_ptr<const AudioSample> sample) {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        if (samples_[i].name == name) {
            // Replacing in place keeps the id, so pools and clips that hold it get the new sound
            // at their next start. The pointer may be null for a sound that is still being
            // rendered.
            samples_[i].sample = std::move(sample);
            return SampleId(i);
        }
    }
    samples_.push_back({std::move(name), std::move(sample)});
    return SampleId(samples_.size() - 1);
}

SampleId AudioServer::find_sample(std::string_view name) const {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < samples_.size(); ++i)
        if (samples_[i].name == name) return SampleId(i);
    return INVALID_AUDIO_ID;
}

std::shared_ptr<const AudioSample> AudioServer::sample(SampleId id) const {
    std::lock_guard lock(mutex_);
    // Null comes back both for an unknown id and for a sample that has not arrived.
    if (id < 0 || std::size_t(id) >= samples_.size()) return nullptr;
    return samples_[id].sample;
}

// --- Buses ---------------------------------------------------------------

bool AudioServer::valid_bus(BusId bus) const { return bus >= 0 && std::size_t(bus) < buses_.size(); }
bool AudioServer::valid_pool(PoolId pool) const { return pool >= 0 && std::size_t(pool) < pools_.size(); }

// An existing name returns that bus with its send unchanged. As a send must exist before its
// sender, it has the lower index, which the backward walk in mix_block depends on.
BusId AudioServer::add_bus_locked(std::string name, BusId send) {
    for (std::size_t i = 0; i < buses_.size(); ++i)
        if (buses_[i].name == name) return BusId(i);
    Bus b;
    b.name = std::move(name);
    b.send = send;
    // Sized once for the largest block, two floats per frame.
    b.buffer.assign(BLOCK_FRAMES * 2, 0.0f);
    buses_.push_back(std::move(b));
    return BusId(buses_.size() - 1);
}

BusId AudioServer::add_bus(std::string name, std::string_view send) {
    std::lock_guard lock(mutex_);
    BusId send_id = INVALID_AUDIO_ID;
    for (std::size_t i = 0; i < buses_.size(); ++i)
        if (buses_[i].name == send) send_id = BusId(i);
    if (send_id == INVALID_AUDIO_ID) {
        log_warning("Audio bus '" + std::string(send) + "' not found, '" + name + "' sends to Master");
        send_id = 0;
    }
    return add_bus_locked(std::move(name), send_id);
}

BusId AudioServer::find_bus(std::string_view name) const {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < buses_.size(); ++i)
        if (buses_[i].name == name) return BusId(i);
    return INVALID_AUDIO_ID;
}

int AudioServer::bus_count() const {
    std::lock_guard lock(mutex_);
    return int(buses_.size());
}

std::string AudioServer::bus_name(BusId bus) const {
    std::lock_guard lock(mutex_);
    return valid_bus(bus) ? buses_[bus].name : std::string();
}

void AudioServer::set_bus_volume_db(BusId bus, float db) {
    std::lock_guard lock(mutex_);
    // Non-finite values are refused here because clamp would let NaN through into the mix.
    if (!valid_bus(bus) || !std::isfinite(db)) return;
    buses_[bus].volume_db = std::clamp(db, MIN_DB, 24.0f);
}

float AudioServer::bus_volume_db(BusId bus) const {
    std::lock_guard lock(mutex_);
    return valid_bus(bus) ? buses_[bus].volume_db : MIN_DB;
}

void AudioServer::set_bus_mute(BusId bus, bool mute) {
    std::lock_guard lock(mutex_);
    if (valid_bus(bus)) buses_[bus].mute = mute;
}

bool AudioServer::is_bus_muted(BusId bus) const {
    std::lock_guard lock(mutex_);
    return valid_bus(bus) && buses_[bus].mute;
}

int AudioServer::add_bus_filter(BusId bus, FilterKind kind, float cutoff_hz, float resonance) {
    std::lock_guard lock(mutex_);
    if (!valid_bus(bus)) return -1;
    // Filters run in the order they were added, and the returned index is the place in that chain.
    buses_[bus].filters.emplace_back(kind, cutoff_hz, resonance, output_rate_);
    return int(buses_[bus].filters.size()) - 1;
}

int AudioServer::bus_filter_count(BusId bus) const {
    std::lock_guard lock(mutex_);
    return valid_bus(bus) ? int(buses_[bus].filters.size()) : 0;
}

void AudioServer::clear_bus_filters(BusId bus) {
    std::lock_guard lock(mutex_);
    if (valid_bus(bus)) buses_[bus].filters.clear();
}

void AudioServer::set_bus_duck(BusId bus, BusId trigger, float depth_db, float attack_s, float release_s) {
    std::lock_guard lock(mutex_);
    if (!valid_bus(bus)) return;
    Bus& b = buses_[bus];
    // Ducking is turned off by an unknown trigger, by the bus itself as trigger, or by a depth
    // that is zero, negative or NaN, which the negated test catches.
    if (!valid_bus(trigger) || trigger == bus || !(depth_db > 0.0f)) {
        b.duck_trigger = INVALID_AUDIO_ID;
        b.duck_depth_db = 0.0f;
        // Without this reset, ducking enabled later would start from an old level.
        b.duck_env = 0.0f;
        return;
    }
    b.duck_trigger = trigger;
    b.duck_depth_db = std::min(depth_db, -MIN_DB);
    // The lower limits keep mix_block from dividing by a zero time.
    b.duck_attack_s = std::max(attack_s, 0.001f);
    b.duck_release_s = std::max(release_s, 0.001f);
}

float AudioServer::bus_duck_db(BusId bus) const {
    std::lock_guard lock(mutex_);
    if (!valid_bus(bus)) return 0.0f;
    // A depth of 12 with the follower at 0.5 reports -6 dB.
    return -buses_[bus].duck_depth_db * buses_[bus].duck_env;
}

float AudioServer::bus_peak(BusId bus) const {
    std::lock_guard lock(mutex_);
    return valid_bus(bus) ? buses_[bus].peak : 0.0f;
}

// --- Sound players -------------------------------------------------------

PoolId AudioServer::add_pool(const PoolDef& def) {
    std::lock_guard lock(mutex_);
    Pool pool;
    pool.def = def;
    // Starts from Master, so a failed search leaves a valid bus; the name check below then tells
    // the two cases apart.
    pool.bus = 0;
    for (std::size_t i = 0; i < buses_.size(); ++i)
        if (buses_[i].name == def.bus) pool.bus = BusId(i);
    if (buses_[pool.bus].name != def.bus)
        log_warning("Audio bus '" + def.bus + "' not found, pool plays on Master");
    if (def.size > MAX_POOL_SIZE) log_warning("Audio pool of " + std::to_string(def.size) + " players cut to " + std::to_string(MAX_POOL_SIZE));
    // A negative size gives an empty pool, which still gets an id but on which play starts
    // nothing.
    pool.players.resize(std::size_t(std::clamp(def.size, 0, MAX_POOL_SIZE)));
    for (Player& p : pool.players) {
        p.sample_id = def.sample;
        p.bus = pool.bus;
    }
    pools_.push_back(std::move(pool));
    return PoolId(pools_.size() - 1);
}

int AudioServer::pool_count() const {
    std::lock_guard lock(mutex_);
    return int(pools_.size());
}

int AudioServer::pool_size(PoolId pool) const {
    std::lock_guard lock(mutex_);
    return valid_pool(pool) ? int(pools_[pool].players.size()) : 0;
}

bool AudioServer::is_player_playing(PoolId pool, int player) const {
    std::lock_guard lock(mutex_);
    if (!valid_pool(pool) || player < 0 || std::size_t(player) >= pools_[pool].players.size()) return false;
    return pools_[pool].players[player].playing;
}

int AudioServer::playing_count(PoolId pool) const {
    std::lock_guard lock(mutex_);
    if (!valid_pool(pool)) return 0;
    return int(std::count_if(pools_[pool].players.begin(), pools_[pool].players.end(),
                             [](const Player& p) { return p.playing; }));
}

void AudioServer::set_listener(Vec2 centre, float view_width) {
    std::lock_guard lock(mutex_);
    listener_ = centre;
    // A width of 1 or less, or a non-finite one, keeps the previous width and so protects the
    // division in pan_locked.
    if (view_width > 1.0f && std::isfinite(view_width)) view_width_ = view_width;
}

float AudioServer::pan_locked(Vec2 position) const {
    float dx = position.x - listener_.x;
    if (!std::isfinite(dx)) return 0.0f;
    // Half a view width to the side is fully panned: with a view of 1000, a sound 250 to the right
    // gets 0.5 and one at 500 or beyond gets 1.
    return std::clamp(2.0f * dx / view_width_, -1.0f, 1.0f);
}

float AudioServer::pan_for_position(Vec2 position) const {
    std::lock_guard lock(mutex_);
    return pan_locked(position);
}

// Chooses a player, applies the options, then fixes its gains and speed for the whole sound; the
// samples themselves are read later by mix_player. Options left out keep what that player had
// before, so a volume given once also holds for its next play.
PlayResult AudioServer::play(PoolId pool_id, const PlayOptions& options) {
    std::lock_guard lock(mutex_);
    PlayResult result;
    if (!valid_pool(pool_id)) return result;
    Pool& pool = pools_[pool_id];
    if (pool.players.empty()) return result;

    int index = -1;
    for (std::size_t i = 0; i < pool.players.size(); ++i) {
        // The first free player wins, so low indexes are reused before higher ones.
        if (!pool.players[i].playing) {
            index = int(i);
            break;
        }
    }
    bool restarted = false;
    if (index < 0) {
        switch (pool.def.busy) {
        case BusyPolicy::DROP:
            // A dropped request returns before the options are applied and changes no player.
            result.outcome = PlayOutcome::DROPPED;
            return result;
        case BusyPolicy::RESTART_FIRST:
            index = 0;
            break;
        case BusyPolicy::RESTART_OLDEST: {
            // Scans for the lowest start serial, which belongs to the sound that began first.
            index = 0;
            for (std::size_t i = 1; i < pool.players.size(); ++i)
                if (pool.players[i].start_serial < pool.players[index].start_serial) index = int(i);
            break;
        }
        }
        restarted = true;
    }

    Player& p = pool.players[index];
    if (options.volume_db && std::isfinite(*options.volume_db))
        p.volume_db = std::clamp(*options.volume_db, MIN_DB, 24.0f);
    if (options.pitch_scale && std::isfinite(*options.pitch_scale))
        p.pitch_scale = std::clamp(*options.pitch_scale, 0.01f, 16.0f);
    if (options.bus) {
        BusId b = INVALID_AUDIO_ID;
        for (std::size_t i = 0; i < buses_.size(); ++i)
            if (buses_[i].name == *options.bus) b = BusId(i);
        if (b == INVALID_AUDIO_ID)
            log_warning("Audio bus '" + *options.bus + "' not found, sound keeps its bus");
        else
            p.bus = b;
    }
    if (options.position) p.position = *options.position;
    // The sample is looked up now, so one that arrived (or was replaced)
    // after the pool was made plays; one still being rendered is skipped.
    const bool known = p.sample_id >= 0 && std::size_t(p.sample_id) < samples_.size();
    std::shared_ptr<const AudioSample> sample = known ? samples_[p.sample_id].sample : nullptr;
    if (!sample || sample->frame_count() == 0) {
        // Only a registered id with no sample yet reports NOT_READY; an unknown id or a sample
        // without frames returns the default outcome.
        if (known && !sample) result.outcome = PlayOutcome::NOT_READY;
        return result;
    }
    p.sample = std::move(sample);

    float pan = 0.0f;
    bool audible = true;
    if (p.position) {
        // Pan and distance are taken once, at the start, so moving the listener does not change
        // sounds already playing.
        pan = pan_locked(*p.position);
        float dist = p.position->distance_to(listener_);
        // Written as a negation so that a NaN distance stays audible. A sound out of range still
        // occupies its player and runs to its end at zero gain.
        audible = !(dist > pool.def.max_distance);
    }
    const float gain = audible ? db_to_gain(p.volume_db) : 0.0f;
    // Balance law: the centre is at full level on both sides.
    p.gain_l = gain * (pan > 0.0f ? 1.0f - pan : 1.0f);
    // A pan of 0.5 leaves the right side at full gain and halves the left; -0.5 does the reverse.
    p.gain_r = gain * (pan < 0.0f ? 1.0f + pan : 1.0f);
    // A 44100 Hz sample at pitch 2 on a 48000 Hz output advances 1.8375 source frames per output
    // frame.
    p.step = double(p.pitch_scale) * p.sample->sample_rate / output_rate_;
    p.pos = 0.0;
    p.playing = true;
    p.start_serial = ++play_serial_;

    result.outcome = restarted ? PlayOutcome::RESTARTED : PlayOutcome::STARTED;
    result.player = index;
    if (backend_) {
        PlayRecord rec;
        rec.sample = (p.sample_id >= 0 && std::size_t(p.sample_id) < samples_.size()) ? samples_[p.sample_id].name : std::string();
        rec.bus = buses_[p.bus].name;
        rec.pool = pool_id;
        rec.player = index;
        rec.volume_db = p.volume_db;
        rec.pitch_scale = p.pitch_scale;
        rec.pan = pan;
        rec.audible = audible;
        rec.restarted = restarted;
        // The lock is still held, so a slow on_play would hold up mixing on a device thread.
        backend_->on_play(rec);
    }
    return result;
}

void AudioServer::stop_pool(PoolId pool) {
    std::lock_guard lock(mutex_);
    if (!valid_pool(pool)) return;
    // Sounds are cut without a fade; the players count as free at once.
    for (Player& p : pools_[pool].players) p.playing = false;
}

// --- Music ---------------------------------------------------------------

void AudioServer::add_music_clip(std::string name, SampleId sample) {
    std::lock_guard lock(mutex_);
    for (NamedClip& c : clips_) {
        if (c.name == name) {
            // A voice already playing this clip keeps its sample; the new id counts from the next
            // start or switch.
            c.sample = sample;
            return;
        }
    }
    // The first clip becomes the selected one. The name is copied here, before the next line moves
    // it away.
    if (clips_.empty()) music_clip_ = name;
    clips_.push_back({std::move(name), sample});
}

bool AudioServer::has_music_clip(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return std::any_of(clips_.begin(), clips_.end(), [&](const NamedClip& c) { return c.name == name; });
}

void AudioServer::play_music() {
    std::lock_guard lock(mutex_);
    // A repeated call must not restart the running clip.
    if (music_playing_) return;
    music_playing_ = true;
    // The first block starts from the volume set before playing, not from
    // whatever level the idle stream last had (0 dB before any mix).
    music_applied_gain_ = db_to_gain(music_db_);
    for (const NamedClip& c : clips_) {
        if (c.name == music_clip_ && c.sample >= 0 && std::size_t(c.sample) < samples_.size()) {
            music_ = std::make_unique<MusicVoice>();
            music_->sample_id = c.sample;
            music_->sample = samples_[c.sample].sample;
            // A few milliseconds of fade-in keep the start from clicking.
            music_->gain = 0.0f;
            // This is 5 ms, 240 frames at 48000 Hz; the minimum of 1 keeps the next division valid
            // at very low rates.
            music_->ramp_frames = std::max(1, output_rate_ / 200);
            music_->gain_step = 1.0f / float(music_->ramp_frames);
        }
    }
}

bool AudioServer::is_music_playing() const {
    std::lock_guard lock(mutex_);
    return music_playing_;
}

bool AudioServer::switch_music_clip(std::string_view name, float crossfade_s) {
    std::lock_guard lock(mutex_);
    const NamedClip* clip = nullptr;
    for (const NamedClip& c : clips_)
        if (c.name == name) clip = &c;
    if (!clip) {
        log_warning("Music clip '" + std::string(name) + "' not found");
        return false;
    }
    // Asking for the current clip changes nothing, except when music is on but has no voice, as
    // after a start with an invalid sample id; then a voice is made below.
    if (music_clip_ == name && (music_ || !music_playing_)) return true;
    music_clip_ = std::string(name);
    // While music is stopped the choice is just remembered, and play_music picks it up.
    if (!music_playing_) return true;

    std::shared_ptr<const AudioSample> s;
    if (clip->sample >= 0 && std::size_t(clip->sample) < samples_.size()) s = samples_[clip->sample].sample;
    // Half a second at 48000 Hz gives 24000 frames. A zero or negative time still leaves one
    // frame, so the gain steps never divide by zero.
    const int ramp = std::max(1, int(std::max(crossfade_s, 0.0f) * output_rate_));
    // Clips of the same length and form (same tempo and bars) stay in step:
    // the new one picks up at the old one's place, so the beat carries on.
    double start_pos = 0.0;
    if (music_ && music_->sample && s && music_->sample->frame_count() == s->frame_count() &&
        music_->sample->loop_start == s->loop_start && music_->sample->sample_rate == s->sample_rate)
        start_pos = music_->pos;
    if (music_) {
        // A clip still fading in fades out from where it got to.
        music_->ramp_frames = ramp;
        // Ends at zero from any level: a voice at 0.4 loses 0.4 / ramp per frame.
        music_->gain_step = -music_->gain / float(ramp);
        // Quick repeated switches would pile up voices, so no more than four fade out together.
        if (music_out_.size() >= 4) music_out_.erase(music_out_.begin()); // the oldest is nearly silent
        music_out_.push_back(std::move(music_));
    }
    music_ = std::make_unique<MusicVoice>();
    music_->sample_id = clip->sample;
    // May be null; mix_music_voice then looks the sample up by id in later blocks.
    music_->sample = std::move(s);
    music_->pos = start_pos;
    music_->gain = 0.0f;
    music_->ramp_frames = ramp;
    music_->gain_step = 1.0f / float(ramp);
    return true;
}

std::string AudioServer::music_clip() const {
    std::lock_guard lock(mutex_);
    return music_clip_;
}

void AudioServer::set_music_volume_db(float db) {
    std::lock_guard lock(mutex_);
    if (!std::isfinite(db)) return;
    music_db_ = std::clamp(db, MIN_DB, 24.0f);
    // A directly set volume ends a running fade, or the next block would move it again.
    fading_ = false;
}

float AudioServer::music_volume_db() const {
    std::lock_guard lock(mutex_);
    return music_db_;
}

void AudioServer::fade_music_volume_db(float target_db, float seconds) {
    std::lock_guard lock(mutex_);
    if (!std::isfinite(target_db)) return;
    // Counts each accepted request, immediate ones too, so a caller can compare numbers to see
    // whether another fade has followed its own.
    ++fade_serial_;
    fade_target_db_ = std::clamp(target_db, MIN_DB, 24.0f);
    // Zero, negative and NaN times all jump straight to the target.
    if (!(seconds > 0.0f)) {
        music_db_ = fade_target_db_;
        fading_ = false;
        return;
    }
    // The fade is linear in decibels: from 0 to -24 dB in 2 s at 48000 Hz is -0.00025 dB per
    // frame.
    fade_db_per_frame_ = double(fade_target_db_ - music_db_) / (double(seconds) * output_rate_);
    fading_ = fade_target_db_ != music_db_;
}

bool AudioServer::is_music_fading() const {
    std::lock_guard lock(mutex_);
    return fading_;
}

std::uint64_t AudioServer::music_fade_serial() const {
    std::lock_guard lock(mutex_);
    return fade_serial_;
}

// --- Mixing --------------------------------------------------------------

void AudioServer::mix(float* out, int frames) {
    std::lock_guard lock(mutex_);
    while (frames > 0) {
        // Bus buffers hold BLOCK_FRAMES frames, so longer requests are split; `out` moves on by
        // two floats per frame.
        int n = std::min(frames, BLOCK_FRAMES);
        mix_block(out, n);
        out += n * 2;
        frames -= n;
    }
}

void AudioServer::advance(double seconds) {
    // The negated test also turns away NaN.
    if (!(seconds > 0.0)) return;
    // A long stall (a debugger, a suspended laptop) need not be replayed in
    // full: every sound and fade is over within this.
    seconds = std::min(seconds, MAX_ADVANCE_S);
    std::lock_guard lock(mutex_);
    scratch_.resize(BLOCK_FRAMES * 2);
    // Rounded to whole frames: 1/60 s at 44100 Hz is 735. The mixed sound goes to a scratch buffer
    // and is dropped, while voices, fades and counters move exactly as in mix.
    long long frames = std::llround(seconds * output_rate_);
    while (frames > 0) {
        int n = int(std::min<long long>(frames, BLOCK_FRAMES));
        mix_block(scratch_.data(), n);
        frames -= n;
    }
}

double AudioServer::mixed_seconds() const {
    std::lock_guard lock(mutex_);
    return double(frames_mixed_) / output_rate_;
}

namespace {

// Reads one frame of a sample's float or 16-bit form; the mixing loops are
// written once over this and instantiated for each form.
struct FloatFrames {
    const float* src;
    float left(std::size_t i) const { return src[i * 2]; }
    float right(std::size_t i) const { return src[i * 2 + 1]; }
};
// With one channel the offset CHANNELS - 1 is 0, so right reads the same value as left; with two
// it reads the neighbour.
template <int CHANNELS>
struct PcmFrames {
    const std::int16_t* src;
    static constexpr float SCALE = 1.0f / 32767.0f;
    float left(std::size_t i) const { return float(src[i * CHANNELS]) * SCALE; }
    float right(std::size_t i) const { return float(src[i * CHANNELS + CHANNELS - 1]) * SCALE; }
};

// Calls `f` with the reader that fits the sample's form.
template <typename F>
void with_frames(const AudioSample& s, F&& f) {
    if (!s.data.empty()) f(FloatFrames{s.data.data()});
    else if (s.channels == 1) f(PcmFrames<1>{s.pcm.data()});
    else f(PcmFrames<2>{s.pcm.data()});
}

} // namespace

// Adds one player to its bus, resampling by linear interpolation. The caller must have checked
// that the player has a sample and a valid bus.
void AudioServer::mix_player(Player& p, int frames) {
    const AudioSample& s = *p.sample;
    const std::size_t count = s.frame_count();
    float* dst = buses_[p.bus].buffer.data();
    double pos = p.pos;
    with_frames(s, [&](const auto& src) {
        for (int i = 0; i < frames; ++i) {
            std::size_t i0 = std::size_t(pos);
            if (i0 >= count) break;
            // At position 10.25 the output is three quarters of frame 10 and one quarter of frame
            // 11.
            float t = float(pos - double(i0));
            // The last frame has no successor and blends with itself instead of reading past the
            // end.
            std::size_t i1 = i0 + 1 < count ? i0 + 1 : i0;
            float l0 = src.left(i0), r0 = src.right(i0);
            float l = l0 + (src.left(i1) - l0) * t;
            float r = r0 + (src.right(i1) - r0) * t;
            dst[i * 2] += l * p.gain_l;
            dst[i * 2 + 1] += r * p.gain_r;
            pos += p.step;
        }
    });
    p.pos = pos;
    // Reaching the end is what frees the player for the next play call.
    if (std::size_t(pos) >= count) p.playing = false;
}

// Adds one music voice to `dest`. The shared music volume runs from gain_from to gain_to across
// the block and is multiplied by the voice's own crossfade gain. Frames are picked without
// interpolation.
void AudioServer::mix_music_voice(MusicVoice& v, float* dest, int frames, float gain_from, float gain_to) {
    if (!v.sample || v.sample->frame_count() == 0) {
        // A clip still being rendered: pick it up once it is there; until
        // then the voice waits at its start.
        if (v.sample_id < 0 || std::size_t(v.sample_id) >= samples_.size()) return;
        const std::shared_ptr<const AudioSample>& arrived = samples_[v.sample_id].sample;
        // Leaving early keeps position, gain and ramp as they are, so the fade-in is heard in full
        // once the sample arrives.
        if (!arrived || arrived->frame_count() == 0) return;
        v.sample = arrived;
    }
    const AudioSample& s = *v.sample;
    const std::size_t count = s.frame_count();
    // A loop start outside the clip falls back to 0, which keeps the looped stretch at least one
    // frame long.
    const std::size_t loop_start = s.loop_start < count ? s.loop_start : 0;
    const double step = double(s.sample_rate) / output_rate_;
    with_frames(s, [&](const auto& src) {
        for (int i = 0; i < frames; ++i) {
            // The stream never stops: every clip loops, from its loop start.
            if (v.pos >= double(count)) v.pos -= double(count - loop_start);
            std::size_t i0 = std::size_t(v.pos);
            if (i0 >= count) break;
            float vol = gain_from + (gain_to - gain_from) * (float(i) / float(frames));
            if (v.ramp_frames > 0) {
                // Clamping removes the rounding error that many small steps add up to.
                v.gain = std::clamp(v.gain + v.gain_step, 0.0f, 1.0f);
                --v.ramp_frames;
            }
            float g = vol * v.gain;
            dest[i * 2] += src.left(i0) * g;
            dest[i * 2 + 1] += src.right(i0) * g;
            v.pos += step;
        }
    });
}

// Mixes one block of at most BLOCK_FRAMES frames, with the lock held. Voices must fill the bus
// buffers first, then levels are measured, and only then are buses sent onward, since sending
// changes the buffers of the buses that receive.
void AudioServer::mix_block(float* out, int frames) {
    for (Bus& b : buses_) std::fill(b.buffer.begin(), b.buffer.begin() + frames * 2, 0.0f);

    for (Pool& pool : pools_)
        for (Player& p : pool.players)
            if (p.playing && p.sample && valid_bus(p.bus)) mix_player(p, frames);

    // Music volume: fade in dB, ramped across the block to avoid zipper noise.
    if (fading_) {
        double next = double(music_db_) + fade_db_per_frame_ * frames;
        // The sign of the step tells which side the target is approached from; on reaching or
        // passing it the volume lands exactly on the target.
        bool done = fade_db_per_frame_ > 0 ? next >= fade_target_db_ : next <= fade_target_db_;
        music_db_ = done ? fade_target_db_ : float(next);
        if (done) fading_ = false;
    }
    const float music_gain = db_to_gain(music_db_);
    BusId music_bus = 1; // "Music" is made second in the constructor
    if (music_playing_) {
        float* dest = buses_[music_bus].buffer.data();
        if (music_) mix_music_voice(*music_, dest, frames, music_applied_gain_, music_gain);
        for (auto& v : music_out_) mix_music_voice(*v, dest, frames, music_applied_gain_, music_gain);
        // Outgoing voices go once their fade has run out or they are silent.
        std::erase_if(music_out_, [](const std::unique_ptr<MusicVoice>& v) { return v->ramp_frames <= 0 || v->gain <= 0.0f; });
    }
    // Updated after the voices have used the old value, and also while music is stopped.
    music_applied_gain_ = music_gain;

    // Levels are taken for all buses before any is sent, so ducking does not depend on bus order.
    // They cover what plays directly on a bus, not what other buses send to it.
    for (Bus& b : buses_) {
        float pk = 0.0f;
        for (int i = 0; i < frames * 2; ++i) pk = std::max(pk, std::fabs(b.buffer[i]));
        b.raw_peak = pk;
    }

    std::fill(out, out + frames * 2, 0.0f);
    const float block_s = float(frames) / float(output_rate_);
    // A bus only sends to one made before it, so walking backwards mixes
    // every child into its parent before the parent is processed.
    for (std::size_t k = buses_.size(); k-- > 0;) {
        Bus& b = buses_[k];
        for (BiquadFilter& f : b.filters) f.process(b.buffer.data(), frames);
        float duck_gain = 1.0f;
        if (b.duck_trigger != INVALID_AUDIO_ID && valid_bus(b.duck_trigger)) {
            // A trigger peak of 0.25 already asks for full ducking; 0.1 asks for 0.4 of it.
            float level = std::min(buses_[b.duck_trigger].raw_peak * 4.0f, 1.0f);
            // A rising level follows the attack time, a falling one the release time.
            float tau = level > b.duck_env ? b.duck_attack_s : b.duck_release_s;
            // Exponential smoothing keeps the speed independent of block length: a block as long
            // as tau covers about 63% of the remaining distance.
            float coef = 1.0f - std::exp(-block_s / tau);
            b.duck_env += (level - b.duck_env) * coef;
            // With a depth of 12 dB and the follower at 0.5, the gain is -6 dB, about half the
            // amplitude.
            duck_gain = db_to_gain(-b.duck_depth_db * b.duck_env);
        }
        // Mute is just a target of zero, so it fades over one block instead of clicking.
        const float target = b.mute ? 0.0f : db_to_gain(b.volume_db) * duck_gain;
        const float from = b.applied_gain;
        float pk = 0.0f;
        float* dst = b.send != INVALID_AUDIO_ID ? buses_[b.send].buffer.data() : out;
        for (int i = 0; i < frames; ++i) {
            // Using i + 1 makes the last frame reach the target exactly, where the next block
            // begins.
            float g = from + (target - from) * (float(i + 1) / float(frames));
            float l = b.buffer[i * 2] * g;
            float r = b.buffer[i * 2 + 1] * g;
            pk = std::max(pk, std::max(std::fabs(l), std::fabs(r)));
            dst[i * 2] += l;
            dst[i * 2 + 1] += r;
        }
        b.applied_gain = target;
        b.peak = pk;
    }
    // Both mix and advance end up here, so mixed_seconds counts either kind of playback.
    frames_mixed_ += std::uint64_t(frames);
}

} // namespace engine
