#pragma once
// Audio: the game's sound effects. Every sound has a fixed id and a small
// pool of players made once in the ready step (59 in all, never more).
// Callers name the sound and pass options; the sound starts at the next
// physics step. Sounds marked with a cooldown refuse a replay within
// 0.01 s (real time) of their last start.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/math/vec2.h"

class Services;

class Audio : public engine::Object {
    ENGINE_CLASS(Audio, engine::Object)

public:
    enum class sfx {
        COINS, COINS_2, DAMAGE, SHOOT, CLICK, GROW, SHRINK, EXPLOSION, COMBUST, SLOW, WAVE_SPAWN, HOVER,
        SPEEDUP, CRUNCH, COIN_DROP, DAMAGE_2, LOSE, WIN, CRUNCH_KICK, BURN_DAMAGE, LIGHTNING, RUMBLE,
        FLAME, CHARGE, SLIME_HIT, SLIME_SPLIT, ARTIFACT, RAILGUN_SHOT, RAILGUN_RELOAD, SHIELD_UP,
        SHIELD_DOWN, SHIELD_HIT, POISON_SHOT, CORE_HEALED,
    };
    static constexpr int SFX_COUNT = 34;

    static constexpr double MIN_TIME_SINCE_LAST_SAME_SOUND_S = 0.01;
    static constexpr double MIN_DB = -80.0;
    static constexpr double MAX_DB = 0.0;
    /// Mixer buses the effect volume preference controls.
    static constexpr std::array<const char*, 1> SFX_BUSES = {"SFX"};

    /// Properties set on the player before it plays; unset ones keep their
    /// defaults (pitch 1, bus "SFX", position (0, 0)) or, for the volume,
    /// what the player was given last.
    struct SfxOptions {
        std::optional<double> volume_db;
        std::optional<double> pitch_scale;
        std::optional<std::string> bus;
        std::optional<engine::Vec2> global_position;
    };

    /// One sound: its asset, its pool and its cooldown.
    struct SFX {
        std::string source;
        int pool_size = 1;
        double cooldown = MIN_TIME_SINCE_LAST_SAME_SOUND_S;
        bool use_cooldown = false;
        int pool = -1;  ///< the mixer's pool, made in the ready step
    };

    explicit Audio(Services& services);
    void ready_step();

    /// Plays a sound at the next physics step; never waits the caller.
    void play_fx(sfx sound_effect, const SfxOptions& opts = {});
    /// 20 * log10(percent / 100), clamped to -80..0 dB.
    static double map_percent_to_dbs(double percent);
    /// Forgets every cooldown moment.
    void reset();
    /// Adds a high-pass filter (350 Hz, resonance 0.5) to the "Music" bus.
    void lopass_music();

    /// The record of a sound, or null for an id that names none.
    const SFX* find_sound(sfx id) const;
    /// Total players made.
    int player_count() const;
    /// Name of a sound id ("DAMAGE"), "?" when out of range.
    static const char* sfx_name(sfx id);

private:
    engine::Task<> play_on_next_step(sfx id, SfxOptions opts);
    void play_now(sfx id, const SfxOptions& opts);

    Services& services_;
    std::unordered_map<int, SFX> fx_sources_;
    std::unordered_map<int, int64_t> time_since_last_sound_;
};
