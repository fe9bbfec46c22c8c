#pragma once
// The door combat sounds go through: the game's Audio service when the
// services are up, or an installed player (tests). Pitches are drawn from a
// cosmetic generator, so sound never shifts the level's gameplay rolls.

#include <functional>
#include <string_view>

#include "effects/audio.h"
#include "engine/math/vec2.h"
#include "engine/random/rng.h"

class CombatSound {
public:
    using Player = std::function<void(Audio::sfx sound, engine::Vec2 position, float pitch_scale, float volume_db)>;

    /// Installs a player in place of the Audio service and returns the previous one.
    static Player set_player(Player player);
    /// Plays `sound` at `position` with a pitch drawn from [pitch_low, pitch_high], on `bus`
    /// ("SFX" when empty).
    static void play(Audio::sfx sound, engine::Vec2 position, float pitch_low, float pitch_high, float volume_db,
                     std::string_view bus = {});
    /// Sounds asked for since start.
    static int played_count() { return played_; }
    /// Randomness for looks and sound only.
    static engine::Rng& cosmetic_rng();

private:
    static inline int played_ = 0;
};
