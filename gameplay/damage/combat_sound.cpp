/*
 * Draws a pitch, then sends the sound to the installed player or, without one, to the Audio
 * service. With neither, the request is still counted but makes no sound. The player and the
 * generator are function-local statics, shared by all callers.
 */
#include "gameplay/damage/combat_sound.h"

#include "utilities/services.h"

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

void CombatSound::play(Audio::sfx sound, engine::Vec2 position, float pitch_low, float pitch_high, float volume_db,
                       std::string_view bus) {
    ++played_;
    // Drawn before the branch, so the cosmetic generator advances equally on either route.
    const float pitch = cosmetic_rng().randf_range(pitch_low, pitch_high);
    if (player()) {
        player()(sound, position, pitch, volume_db);
        return;
    }
    Services* services = Services::current();
    if (Audio* audio = services ? services->find<Audio>() : nullptr) {
        Audio::SfxOptions options{.volume_db = volume_db, .pitch_scale = pitch, .global_position = position};
        // An empty name leaves the bus that SfxOptions starts with.
        if (!bus.empty()) options.bus = std::string(bus);
        audio->play_fx(sound, options);
    }
}

engine::Rng& CombatSound::cosmetic_rng() {
    static engine::Rng rng(0x5eed, 7);
    return rng;
}
