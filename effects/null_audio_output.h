/*
 * Lets callers of the audio interface run unchanged by remembering what they set and giving it
 * back. Buses and pools are addressed by their index, while the music side is just a clip name, a
 * playing flag and a volume.
 */
#pragma once
// An AudioOutput without sound: it keeps buses, pools and the music state,
// and never has a player playing. Used when no mixer is given.

#include <string>
#include <vector>

#include "effects/audio_output.h"

class NullAudioOutput : public AudioOutput {
public:
    NullAudioOutput();

    int find_bus(std::string_view name) const override;
    void set_bus_volume_db(int bus, float db) override;
    void set_bus_mute(int bus, bool mute) override;
    void add_bus_high_pass(int bus, float cutoff_hz, float resonance) override {}
    int add_pool(const std::string& sound, int size, const std::string& bus, float max_distance) override;
    int pool_size(int pool) const override;
    bool is_player_playing(int pool, int player) const override { return false; }
    // Reports player 0 for a pool with room and -1 for an empty or unknown pool; nothing is
    // recorded.
    int play(int pool, const PlayerProps& props) override { return pool_size(pool) > 0 ? 0 : -1; }
    // Accepting any name lets MusicPlayer's clip switches through without a warning.
    bool has_music_clip(std::string_view name) const override { return true; }
    void switch_music_clip(std::string_view name) override { clip_ = name; }
    std::string music_clip() const override { return clip_; }
    void play_music() override { playing_ = true; }
    bool is_music_playing() const override { return playing_; }
    // Fades read this value back as their starting point, so it has to be kept.
    void set_music_volume_db(float db) override { music_db_ = db; }
    float music_volume_db() const override { return music_db_; }

    struct Bus {
        std::string name;
        float volume_db = 0.0f;
        bool mute = false;
    };
    std::vector<Bus> buses;

private:
    std::vector<int> pools_;
    std::string clip_;
    bool playing_ = false;
    float music_db_ = 0.0f;
};
