/*
 * Plays sound effects from a fixed table through the mixer's player pools. The constructor copies
 * the table into records, and ready_step() must then run to give each record its pool, whose id is
 * -1 until that point. play_fx() starts a detached coroutine that waits for the next physics step;
 * play_now() then settles the options, checks the pool and the cooldown, and lets the mixer choose
 * the player.
 */
#include "effects/audio.h"

#include <cmath>

#include "effects/audio_output.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "utilities/console.h"
#include "utilities/services.h"

ENGINE_REGISTER_CLASS(Audio)

namespace {

// A row's position in SOUNDS is its sfx value, so a new sound needs its enumerator, its row and
// SFX_COUNT changed together, in the same order. Too many rows fail to compile, but a missing one
// is zero-filled and has a null name.
struct SoundRow {
    const char* name;
    int pool;
    bool cooldown;
};

// Each sound's recipe is named after its id (content/audio/sfx/<ID>.txt);
// DAMAGE_2's recipe plays DAMAGE's, WIN's is a fanfare and HOVER's the
// button-hover sound.
constexpr SoundRow SOUNDS[Audio::SFX_COUNT] = {
    {"COINS", 2, true},
    {"COINS_2", 2, false},
    {"DAMAGE", 4, true},
    {"SHOOT", 1, false},
    {"CLICK", 1, false},
    {"GROW", 1, false},
    {"SHRINK", 1, false},
    {"EXPLOSION", 1, false},
    {"COMBUST", 4, false},
    {"SLOW", 1, false},
    {"WAVE_SPAWN", 1, false},
    {"HOVER", 1, false},
    {"SPEEDUP", 1, false},
    {"CRUNCH", 1, false},
    {"COIN_DROP", 1, false},
    {"DAMAGE_2", 1, false},
    {"LOSE", 1, false},
    {"WIN", 1, false},
    {"CRUNCH_KICK", 1, false},
    {"BURN_DAMAGE", 4, false},
    {"LIGHTNING", 2, true},
    {"RUMBLE", 1, false},
    {"FLAME", 5, true},
    {"CHARGE", 1, false},
    {"SLIME_HIT", 1, false},
    {"SLIME_SPLIT", 1, false},
    {"ARTIFACT", 1, false},
    {"RAILGUN_SHOT", 1, false},
    {"RAILGUN_RELOAD", 1, false},
    {"SHIELD_UP", 4, false},
    {"SHIELD_DOWN", 4, false},
    {"SHIELD_HIT", 4, false},
    {"POISON_SHOT", 1, false},
    {"CORE_HEALED", 1, false},
};

constexpr float MAX_DISTANCE = 10000.0f;

}  // namespace

Audio::Audio(Services& services) : services_(services) {
    for (int i = 0; i < SFX_COUNT; ++i) {
        SFX s;
        s.source = SOUNDS[i].name;
        s.pool_size = SOUNDS[i].pool;
        s.use_cooldown = SOUNDS[i].cooldown;
        fx_sources_.emplace(i, s);
    }
}

void Audio::ready_step() {
    AudioOutput& out = services_.audio_output();
    // Each call adds fresh pools and overwrites the stored ids, so this belongs once in start-up.
    for (auto& [id, s] : fx_sources_) s.pool = out.add_pool(s.source, s.pool_size, "SFX", MAX_DISTANCE);
}

const char* Audio::sfx_name(sfx id) {
    int i = static_cast<int>(id);
    return i >= 0 && i < SFX_COUNT ? SOUNDS[i].name : "?";
}

// The pointer stays good for this object's lifetime, because records are added only in the
// constructor and never removed.
const Audio::SFX* Audio::find_sound(sfx id) const {
    auto it = fx_sources_.find(static_cast<int>(id));
    return it == fx_sources_.end() ? nullptr : &it->second;
}

int Audio::player_count() const {
    int n = 0;
    for (const auto& [id, s] : fx_sources_) n += services_.audio_output().pool_size(s.pool);
    return n;
}

void Audio::play_fx(sfx sound_effect, const SfxOptions& opts) { engine::detach(play_on_next_step(sound_effect, opts)); }

// The options are taken by value because the coroutine outlives the play_fx() call, whose argument
// is often a temporary.
engine::Task<> Audio::play_on_next_step(sfx id, SfxOptions opts) {
    co_await services_.tree().physics_frame;
    play_now(id, opts);
}

void Audio::play_now(sfx id, const SfxOptions& opts) {
    AudioOutput::PlayerProps props;
    // Players keep what they were last given, so pitch, bus and position are set on every play;
    // otherwise one sound's pitch would carry over to the next.
    props.pitch_scale = static_cast<float>(opts.pitch_scale.value_or(1.0));
    props.bus = opts.bus.value_or("SFX");
    props.global_position = opts.global_position.value_or(engine::Vec2{0, 0});
    if (opts.volume_db) {
        double db = *opts.volume_db;
        // Written as a negated range test so that NaN is caught too. NaN becomes 0, -100 becomes
        // -80 and 30 becomes 24.
        if (!(db >= -80.0 && db <= 24.0)) {
            engine::log_warning("Volume db should range from -80 to 24, got " + engine::Variant(db).to_string());
            db = std::isnan(db) ? 0.0 : (db < -80.0 ? -80.0 : 24.0);
        }
        props.volume_db = static_cast<float>(db);
    }
    auto it = fx_sources_.find(static_cast<int>(id));
    if (it == fx_sources_.end()) {
        engine::log_warning("Sound effect " + std::to_string(static_cast<int>(id)) + " not found");
        return;
    }
    const SFX& s = it->second;
    AudioOutput& out = services_.audio_output();
    int size = out.pool_size(s.pool);
    if (size <= 0) {
        engine::log_warning("No audio player available for " + std::to_string(static_cast<int>(id)));
        return;
    }
    if (s.use_cooldown) {
        int64_t now = services_.real_time_msec();
        auto last = time_since_last_sound_.find(static_cast<int>(id));
        int64_t last_ms = last == time_since_last_sound_.end() ? 0 : last->second;
        // The cooldown belongs to the sound, not to a player: after a start at 5000 ms, a request
        // at 5009 is dropped and one at 5010 plays. A dropped request leaves the stored moment
        // alone, so steady requests cannot block the sound for good.
        if (static_cast<double>(last_ms) + s.cooldown * 1000.0 > static_cast<double>(now)) return;
        time_since_last_sound_[static_cast<int>(id)] = now;
    }
    // The first idle player plays; when all are busy the first one starts over.
    out.play(s.pool, props);
}

double Audio::map_percent_to_dbs(double percent) {
    // Zero, negatives and NaN have no usable logarithm and map to the floor. Otherwise 100 gives 0
    // dB, 50 about -6 dB, and 200 is held at 0.
    if (!(percent > 0.0)) return MIN_DB;
    double db = 20.0 * std::log10(percent / 100.0);
    return db < MIN_DB ? MIN_DB : (db > MAX_DB ? MAX_DB : db);
}

void Audio::reset() { time_since_last_sound_.clear(); }

void Audio::lopass_music() {
    AudioOutput& out = services_.audio_output();
    int bus = out.find_bus("Music");
    if (bus < 0) return;
    out.add_bus_high_pass(bus, 350.0f, 0.5f);
    services_.console().log("bus_idx: ", bus);
}
