#pragma once
// The mixer as the game's sound services use it: named buses, pools of
// sound players and the interactive music stream of named clips. The
// engine's audio server implements it for the game; tests use a fake.

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/vec2.h"

class AudioOutput {
public:
    /// Player properties set before a play; an unset one keeps the value the
    /// player was given last (0 dB, pitch 1, its pool's bus at first).
    struct PlayerProps {
        std::optional<float> volume_db;
        std::optional<float> pitch_scale;
        std::optional<std::string> bus;
        std::optional<engine::Vec2> global_position;
    };

    virtual ~AudioOutput() = default;

    // --- buses ----------------------------------------------------------------
    /// Bus id by name, -1 when there is none.
    virtual int find_bus(std::string_view name) const = 0;
    virtual void set_bus_volume_db(int bus, float db) = 0;
    virtual void set_bus_mute(int bus, bool mute) = 0;
    /// Appends a high-pass filter to the bus.
    virtual void add_bus_high_pass(int bus, float cutoff_hz, float resonance) = 0;

    // --- sound players ----------------------------------------------------------
    /// Makes `size` players of the named sound on `bus`; returns the pool id (-1 on failure).
    virtual int add_pool(const std::string& sound, int size, const std::string& bus, float max_distance) = 0;
    virtual int pool_size(int pool) const = 0;
    virtual bool is_player_playing(int pool, int player) const = 0;
    /// Sets the properties on the pool's first idle player, or on its first
    /// player when all are busy (cutting that one off), and starts it from
    /// the beginning. Returns the player, -1 when nothing could play.
    virtual int play(int pool, const PlayerProps& props) = 0;

    // --- music ------------------------------------------------------------------
    virtual bool has_music_clip(std::string_view name) const = 0;
    /// Switches the stream to a clip; the stream handles the hand-over.
    virtual void switch_music_clip(std::string_view name) = 0;
    virtual std::string music_clip() const = 0;
    virtual void play_music() = 0;
    virtual bool is_music_playing() const = 0;
    virtual void set_music_volume_db(float db) = 0;
    virtual float music_volume_db() const = 0;

    /// Called once per frame with real seconds.
    virtual void update(double real_seconds) {}
};
