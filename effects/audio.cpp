#include "effects/audio.h"

#include <cmath>

#include "effects/audio_output.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "utilities/console.h"
#include "utilities/services.h"

ENGINE_REGISTER_CLASS(Audio)

namespace {

struct SoundRow {
    const char* name;
    const char* source;
    int pool;
    bool cooldown;
};

// Asset names follow the ids, except DAMAGE_2 (shares DAMAGE's), WIN (a
// fanfare) and HOVER (the button-hover sound).
constexpr SoundRow SOUNDS[Audio::SFX_COUNT] = {
    {"COINS", "coins", 2, true},
    {"COINS_2", "coins_2", 2, false},
    {"DAMAGE", "damage", 4, true},
    {"SHOOT", "shoot", 1, false},
    {"CLICK", "click", 1, false},
    {"GROW", "grow", 1, false},
    {"SHRINK", "shrink", 1, false},
    {"EXPLOSION", "explosion", 1, false},
    {"COMBUST", "combust", 4, false},
    {"SLOW", "slow", 1, false},
    {"WAVE_SPAWN", "wave_spawn", 1, false},
    {"HOVER", "button_hover", 1, false},
    {"SPEEDUP", "speedup", 1, false},
    {"CRUNCH", "crunch", 1, false},
    {"COIN_DROP", "coin_drop", 1, false},
    {"DAMAGE_2", "damage", 1, false},
    {"LOSE", "lose", 1, false},
    {"WIN", "fanfare", 1, false},
    {"CRUNCH_KICK", "crunch_kick", 1, false},
    {"BURN_DAMAGE", "burn_damage", 4, false},
    {"LIGHTNING", "lightning", 2, true},
    {"RUMBLE", "rumble", 1, false},
    {"FLAME", "flame", 5, true},
    {"CHARGE", "charge", 1, false},
    {"SLIME_HIT", "slime_hit", 1, false},
    {"SLIME_SPLIT", "slime_split", 1, false},
    {"ARTIFACT", "artifact", 1, false},
    {"RAILGUN_SHOT", "railgun_shot", 1, false},
    {"RAILGUN_RELOAD", "railgun_reload", 1, false},
    {"SHIELD_UP", "shield_up", 4, false},
    {"SHIELD_DOWN", "shield_down", 4, false},
    {"SHIELD_HIT", "shield_hit", 4, false},
    {"POISON_SHOT", "poison_shot", 1, false},
    {"CORE_HEALED", "core_healed", 1, false},
};

constexpr float MAX_DISTANCE = 10000.0f;

}  // namespace

Audio::Audio(Services& services) : services_(services) {
    for (int i = 0; i < SFX_COUNT; ++i) {
        SFX s;
        s.source = SOUNDS[i].source;
        s.pool_size = SOUNDS[i].pool;
        s.use_cooldown = SOUNDS[i].cooldown;
        fx_sources_.emplace(i, s);
    }
}

void Audio::ready_step() {
    AudioOutput& out = services_.audio_output();
    for (auto& [id, s] : fx_sources_) s.pool = out.add_pool(s.source, s.pool_size, "SFX", MAX_DISTANCE);
}

const char* Audio::sfx_name(sfx id) {
    int i = static_cast<int>(id);
    return i >= 0 && i < SFX_COUNT ? SOUNDS[i].name : "?";
}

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

engine::Task<> Audio::play_on_next_step(sfx id, SfxOptions opts) {
    co_await services_.tree().physics_frame;
    play_now(id, opts);
}

void Audio::play_now(sfx id, const SfxOptions& opts) {
    AudioOutput::PlayerProps props;
    props.pitch_scale = static_cast<float>(opts.pitch_scale.value_or(1.0));
    props.bus = opts.bus.value_or("SFX");
    props.global_position = opts.global_position.value_or(engine::Vec2{0, 0});
    if (opts.volume_db) {
        double db = *opts.volume_db;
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
    // The first idle player; when all are busy the first one starts over.
    int player = 0;
    for (int i = 0; i < size; ++i) {
        if (!out.is_player_playing(s.pool, i)) {
            player = i;
            break;
        }
    }
    if (s.use_cooldown) {
        int64_t now = services_.real_time_msec();
        auto last = time_since_last_sound_.find(static_cast<int>(id));
        int64_t last_ms = last == time_since_last_sound_.end() ? 0 : last->second;
        if (static_cast<double>(last_ms) + s.cooldown * 1000.0 > static_cast<double>(now)) return;
        time_since_last_sound_[static_cast<int>(id)] = now;
    }
    out.play(s.pool, player, props);
}

double Audio::map_percent_to_dbs(double percent) {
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
