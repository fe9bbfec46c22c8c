#pragma once
// MusicPlayer: one interactive music stream that never stops. It switches
// clips and fades the volume as the game moves between calm play, waves,
// boss fights, the final level and the credits. MUTED is just -60 dB: the
// stream plays on, and a later state fades it back in.
//
// Fades run in real frames also while the game is paused, so the in-game
// menu's light music comes in while the world stands still.

#include <memory>
#include <string>

#include "engine/core/object_id.h"
#include "engine/core/signal.h"
#include "engine/scene/node.h"

class Services;
class AudioOutput;

class MusicPlayer : public engine::Node {
    ENGINE_CLASS(MusicPlayer, engine::Node)

public:
    enum class State { LIGHT, DARK, MUTED, BOSS_FIGHT, UPGRADE_TREE, FINAL_LEVEL, CREDITS };

    static constexpr double LIGHT_VOLUME = -20;
    static constexpr double DARK_VOLUME = -10;
    static constexpr double BOSS_VOLUME = -5;
    static constexpr double MUTE_VOLUME = -60;
    static constexpr double DEFAULT_DURATION = 0.5;

    /// A linear fade of the music volume in dB; `finished` comes when it
    /// arrives. A fade replaced by a newer one stops where it is and never finishes.
    struct Fade {
        double from_db = 0;
        double to_db = 0;
        double duration = 0;
        double elapsed = 0;
        bool running = true;
        engine::Signal<> finished;
    };

    /// What the music needs to know of a spawned enemy.
    struct SpawnedEnemy {
        /// The running level is the tenth campaign level.
        bool in_final_level = false;
        /// The enemy's type is a boss type.
        bool is_boss = false;
        /// The enemy's main-boss id when it has that field and it is set.
        engine::ObjectId main_boss_id = engine::INVALID_OBJECT_ID;
        engine::ObjectId id = engine::INVALID_OBJECT_ID;
    };

    explicit MusicPlayer(Services& services);
    void ready_step();

    State state = State::LIGHT;
    static const char* state_name(State s);

    void set_to_light(double duration = DEFAULT_DURATION);
    void set_to_dark(double duration = DEFAULT_DURATION);
    void set_to_boss_fight();
    void set_to_final_level();
    void set_to_upgrade_tree_music();
    void set_to_credits(bool intro = true);
    /// Fades to -60 dB and marks the state MUTED at once; await `finished` on the result.
    std::shared_ptr<Fade> fade_out(double duration = 3.0);
    void stop();
    /// Stops the running fade and starts a linear one to `volume` dB.
    std::shared_ptr<Fade> tween_to_volume(double volume, double duration = DEFAULT_DURATION);
    /// Brings back a state remembered earlier (UPGRADE_TREE and FINAL_LEVEL change nothing).
    void set_to_state(State s);
    bool is_dark() const { return state == State::DARK; }
    /// The stream itself, so the credits can switch its clip directly.
    AudioOutput& get_playback();

    /// The level ended (won or lost): light music.
    void on_level_finished();
    /// An enemy was placed by the spawn manager.
    void on_enemy_spawned(const SpawnedEnemy& enemy);

protected:
    void _process(double delta) override;

private:
    void switch_clip(const char* clip);

    Services& services_;
    std::shared_ptr<Fade> volume_tween_;
};
