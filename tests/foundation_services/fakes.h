/*
 * Records what the code under test asks of audio and Steam, so tests can read plain fields instead
 * of hearing sound. Setters write straight into buses, pools and the music fields, and the const
 * queries answer from that same state. A pool is made first with add_pool, whose returned index
 * then names it in play and is_player_playing. Tests may also change the public fields directly to
 * set up a situation.
 */
#pragma once
// Stand-ins for the mixer and the Steam client.

#include <map>
#include <string>
#include <vector>

#include "effects/audio_output.h"
#include "support/fake_steam_client.h"
#include "utilities/steamworks.h"

class FakeAudioOutput : public AudioOutput {
public:
    struct Bus {
        std::string name;
        float volume_db = 0;
        bool mute = false;
        int high_pass_filters = 0;
    };
    struct Player {
        bool playing = false;
        float volume_db = 0, pitch_scale = 1;
        std::string bus;
        engine::Vec2 position;
        int starts = 0;
    };
    struct Pool {
        std::string sound;
        std::vector<Player> players;
    };
    struct Play {
        std::string sound;
        int player;
        float volume_db, pitch_scale;
        std::string bus;
    };

    std::vector<Bus> buses{{"Master"}, {"Music"}, {"SFX"}, {"SideChainer"}};
    std::vector<Pool> pools;
    std::vector<Play> plays;
    std::vector<std::string> clips{"Light", "Dark", "Upgrade", "Boss", "FinalLevel", "Credits", "CreditsNoIntro"};
    std::string clip = "Light";
    bool music_playing = false;
    float music_db = 0;
    /// When false, players stop as soon as they start (short sounds).
    bool players_keep_playing = true;

    // An unknown name yields a shared default bus, so a misspelt name reads as 0 dB, unmuted and
    // unfiltered rather than failing.
    const Bus& bus(const std::string& name) const {
        for (const auto& b : buses)
            if (b.name == name) return b;
        static Bus none;
        return none;
    }
    // Frees players for reuse; their volume, pitch, bus and start count stay.
    void stop_all() {
        for (auto& p : pools)
            for (auto& pl : p.players) pl.playing = false;
    }

    // A missing bus gives -1. Passing that on to a setter makes at() throw, because it converts to
    // a huge index.
    int find_bus(std::string_view name) const override {
        for (size_t i = 0; i < buses.size(); ++i)
            if (buses[i].name == name) return static_cast<int>(i);
        return -1;
    }
    void set_bus_volume_db(int b, float db) override { buses.at(b).volume_db = db; }
    void set_bus_mute(int b, bool mute) override { buses.at(b).mute = mute; }
    void add_bus_high_pass(int b, float, float) override { buses.at(b).high_pass_filters++; }
    // Pools are only appended here, so an index handed out earlier keeps naming the same pool. The
    // last parameter is ignored.
    int add_pool(const std::string& sound, int size, const std::string& bus, float) override {
        Pool p{sound, std::vector<Player>(size)};
        for (auto& pl : p.players) pl.bus = bus;
        pools.push_back(p);
        return static_cast<int>(pools.size()) - 1;
    }
    int pool_size(int pool) const override {
        return pool >= 0 && pool < static_cast<int>(pools.size()) ? static_cast<int>(pools[pool].players.size()) : 0;
    }
    bool is_player_playing(int pool, int player) const override { return pools.at(pool).players.at(player).playing; }
    // Takes the first idle player. If all are busy, player stays 0 and that one is started again:
    // with players 0 and 1 playing, a third call returns 0.
    int play(int pool, const PlayerProps& props) override {
        auto& players = pools.at(pool).players;
        if (players.empty()) return -1;
        int player = 0;
        for (size_t i = 0; i < players.size(); ++i) {
            if (!players[i].playing) {
                player = static_cast<int>(i);
                break;
            }
        }
        Player& p = players.at(player);
        // Unset properties keep what the player had from its previous start, since players are
        // reused.
        if (props.volume_db) p.volume_db = *props.volume_db;
        if (props.pitch_scale) p.pitch_scale = *props.pitch_scale;
        if (props.bus) p.bus = *props.bus;
        if (props.global_position) p.position = *props.global_position;
        p.playing = players_keep_playing;
        p.starts++;
        // Logged after the properties are applied, so the entry holds the values in effect, not
        // just those passed.
        plays.push_back({pools[pool].sound, player, p.volume_db, p.pitch_scale, p.bus});
        return player;
    }
    bool has_music_clip(std::string_view name) const override {
        for (const auto& c : clips)
            if (c == name) return true;
        return false;
    }
    // The name is stored without checking clips, and music_playing is unaffected.
    void switch_music_clip(std::string_view name) override { clip = name; }
    std::string music_clip() const override { return clip; }
    void play_music() override { music_playing = true; }
    bool is_music_playing() const override { return music_playing; }
    void set_music_volume_db(float db) override { music_db = db; }
    float music_volume_db() const override { return music_db; }
};

class FakeSteam : public FakeSteamClient {
public:
    FakeSteam(std::string ui, std::string game) {
        ui_language = std::move(ui);
        game_language = std::move(game);
    }
};
