#pragma once
// The one door combat sounds go through until the sound service is wired:
// the service installs a player; without one, sounds are counted and dropped.
// Pitches are drawn from a cosmetic generator, so sound never shifts the
// level's gameplay rolls.

#include <functional>
#include <string_view>

#include "engine/math/vec2.h"
#include "engine/random/rng.h"

class CombatSound {
public:
    using Player = std::function<void(std::string_view sfx, engine::Vec2 position, float pitch_scale, float volume_db)>;

    /// Installs the player and returns the previous one.
    static Player set_player(Player player);
    /// Plays `sfx` at `position` with a pitch drawn from [pitch_low, pitch_high].
    static void play(std::string_view sfx, engine::Vec2 position, float pitch_low, float pitch_high, float volume_db);
    /// Sounds asked for since start (with or without a player).
    static int played_count() { return played_; }
    /// Randomness for looks and sound only.
    static engine::Rng& cosmetic_rng();

private:
    static inline int played_ = 0;
};
