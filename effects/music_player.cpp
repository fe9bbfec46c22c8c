/*
 * Turns game events into a clip and a volume on the audio output. A state setter switches the
 * clip, starts a fade through tween_to_volume and then records the new state. _process moves the
 * volume on each frame and switches itself off once no fade is running. One fade at a time is
 * current, held in volume_tween_ and shared with callers who want its finished signal.
 */
#include "effects/music_player.h"

#include "effects/audio_output.h"
#include "engine/core/log.h"
#include "utilities/console.h"
#include "utilities/services.h"

ENGINE_REGISTER_CLASS(MusicPlayer)

MusicPlayer::MusicPlayer(Services& services) : Node("MusicPlayer"), services_(services) {
    set_process_mode(ProcessMode::ALWAYS);
}

const char* MusicPlayer::state_name(State s) {
    switch (s) {
        case State::LIGHT: return "LIGHT";
        case State::DARK: return "DARK";
        case State::MUTED: return "MUTED";
        case State::BOSS_FIGHT: return "BOSS_FIGHT";
        case State::UPGRADE_TREE: return "UPGRADE_TREE";
        case State::FINAL_LEVEL: return "FINAL_LEVEL";
        case State::CREDITS: return "CREDITS";
    }
    return "?";
}

void MusicPlayer::ready_step() {
    // The state starts LIGHT, so there is no set_to_light: the stream starts on its first clip.
    AudioOutput& out = get_playback();
    // Set before the fade starts, because tween_to_volume takes the present volume as its start:
    // from -60 to -20 dB in 2 seconds is 20 dB per second.
    out.set_music_volume_db(static_cast<float>(MUTE_VOLUME));
    out.play_music();
    tween_to_volume(LIGHT_VOLUME, 2.0);
}

AudioOutput& MusicPlayer::get_playback() { return services_.audio_output(); }

void MusicPlayer::switch_clip(const char* clip) {
    AudioOutput& out = get_playback();
    // An unknown clip leaves the current one playing. The calling setter still fades the volume
    // and records its state.
    if (!out.has_music_clip(clip)) {
        engine::log_warning(std::string("MusicPlayer: no clip '") + clip + "'");
        return;
    }
    out.switch_music_clip(clip);
}

std::shared_ptr<MusicPlayer::Fade> MusicPlayer::tween_to_volume(double volume, double duration) {
    if (volume_tween_) volume_tween_->running = false;
    auto fade = std::make_shared<Fade>();
    // Starting from the volume reached so far avoids a jump: a fade from -60 to -20 dB replaced
    // halfway hands over at -40.
    fade->from_db = get_playback().music_volume_db();
    fade->to_db = volume;
    fade->duration = duration;
    volume_tween_ = fade;
    set_process(true);
    return fade;
}

void MusicPlayer::_process(double delta) {
    // This copy keeps the fade alive after volume_tween_ is reset below, up to the end of the
    // emit.
    std::shared_ptr<Fade> fade = volume_tween_;
    if (!fade || !fade->running) {
        set_process(false);
        return;
    }
    fade->elapsed += delta;
    // A duration of 0 or less arrives on the first step and avoids the division.
    double t = fade->duration > 0 ? fade->elapsed / fade->duration : 1.0;
    // The tolerance lets a sum of frame times that rounds to just under the duration still count
    // as arrived.
    if (t >= 1.0 - 1e-9) {
        fade->running = false;
        get_playback().set_music_volume_db(static_cast<float>(fade->to_db));
        if (volume_tween_ == fade) {
            volume_tween_.reset();
            set_process(false);
        }
        // Emitted last, after the member is cleared and processing is off, so a handler can start
        // the next fade without having it undone here.
        fade->finished.emit();
        return;
    }
    get_playback().set_music_volume_db(static_cast<float>(fade->from_db + (fade->to_db - fade->from_db) * t));
}

void MusicPlayer::set_to_light(double duration) {
    // Asking for the state already set neither switches the clip again nor restarts a fade that is
    // under way.
    if (state == State::LIGHT) return;
    switch_clip("Light");
    tween_to_volume(LIGHT_VOLUME, duration);
    state = State::LIGHT;
}

void MusicPlayer::set_to_dark(double duration) {
    if (state == State::DARK) return;
    switch_clip("Dark");
    tween_to_volume(DARK_VOLUME, duration);
    state = State::DARK;
}

void MusicPlayer::set_to_boss_fight() {
    if (state == State::BOSS_FIGHT) return;
    switch_clip("Boss");
    tween_to_volume(BOSS_VOLUME, 2.0);
    state = State::BOSS_FIGHT;
}

void MusicPlayer::set_to_final_level() {
    if (state == State::FINAL_LEVEL) return;
    switch_clip("FinalLevel");
    tween_to_volume(BOSS_VOLUME, 2.0);
    state = State::FINAL_LEVEL;
}

void MusicPlayer::set_to_upgrade_tree_music() {
    switch_clip("Upgrade");
    tween_to_volume(LIGHT_VOLUME, 2.0);
    state = State::UPGRADE_TREE;
}

void MusicPlayer::set_to_credits(bool intro) {
    switch_clip(intro ? "Credits" : "CreditsNoIntro");
    tween_to_volume(DARK_VOLUME, 2.0);
    state = State::CREDITS;
}

std::shared_ptr<MusicPlayer::Fade> MusicPlayer::fade_out(double duration) {
    auto fade = tween_to_volume(MUTE_VOLUME, duration);
    // Marked at once, not on arrival, so that set_to_light or set_to_dark called during the fade
    // is not skipped as already set.
    state = State::MUTED;
    return fade;
}

void MusicPlayer::stop() {
    tween_to_volume(MUTE_VOLUME, DEFAULT_DURATION);
    state = State::MUTED;
}

void MusicPlayer::set_to_state(State s) {
    services_.console().log("set to state: ", state_name(s));
    switch (s) {
        case State::LIGHT: set_to_light(); break;
        case State::DARK: set_to_dark(); break;
        case State::BOSS_FIGHT: set_to_boss_fight(); break;
        case State::CREDITS: set_to_credits(true); break;
        case State::MUTED: stop(); break;
        case State::UPGRADE_TREE:
        case State::FINAL_LEVEL: break;
    }
}

void MusicPlayer::on_level_finished() { set_to_light(); }

void MusicPlayer::on_enemy_spawned(const SpawnedEnemy& enemy) {
    // Tested before the boss check, so in the final level a boss keeps the final level's music
    // too.
    if (enemy.in_final_level) {
        set_to_final_level();
        return;
    }
    if (!enemy.is_boss) return;
    // A part of another boss: the main part already brought the music.
    if (enemy.main_boss_id != engine::INVALID_OBJECT_ID && enemy.main_boss_id != enemy.id) return;
    set_to_boss_fight();
}
