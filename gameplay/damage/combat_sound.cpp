#include "gameplay/damage/combat_sound.h"

namespace {
CombatSound::Player& player() {
    static CombatSound::Player p;
    return p;
}
} // namespace

CombatSound::Player CombatSound::set_player(Player p) {
    Player previous = std::move(player());
    player() = std::move(p);
    return previous;
}

void CombatSound::play(std::string_view sfx, engine::Vec2 position, float pitch_low, float pitch_high, float volume_db) {
    ++played_;
    float pitch = cosmetic_rng().randf_range(pitch_low, pitch_high);
    if (player()) player()(sfx, position, pitch, volume_db);
}

engine::Rng& CombatSound::cosmetic_rng() {
    static engine::Rng rng(0x5eed, 7);
    return rng;
}
