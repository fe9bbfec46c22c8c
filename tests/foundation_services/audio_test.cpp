/*
 * Drives the audio service and the music player against a fake output that records plays, pools,
 * buses and the music volume, so the tests read back what would have been heard. A sound request
 * goes into the service, waits for a physics step and then shows up in the fake's list of plays,
 * while music fades advance as the world runs simulated seconds. Cooldowns and log stamps use the
 * world's now_msec, which the tests move by hand. Tests that need a world build their own, so no
 * cooldown, volume or fade leaks from one to the next.
 */
#include <gtest/gtest.h>

#include "effects/audio.h"
#include "effects/music_player.h"
#include "engine/core/log.h"
#include "fakes.h"
#include "test_world.h"

namespace {

// The member order matters: config() runs while world is being initialised and hands over out,
// which must already exist by then, and audio refers to a service that world owns.
struct AudioWorld {
    std::shared_ptr<FakeAudioOutput> out = std::make_shared<FakeAudioOutput>();
    TestWorld world{BuildFlags{}, config()};
    Audio& audio = world.services->audio();

    ServicesConfig config() {
        ServicesConfig c;
        // The pointer is shared, so the tests inspect the very object that the services play on.
        c.audio_output = out;
        return c;
    }
    // The log tests further down expect the stamp 0:01:000, which comes from this start value.
    AudioWorld() { world.now_msec = 1000; }
    /// Plays at the next physics step, as the game does.
    void play(Audio::sfx id, Audio::SfxOptions o = {}) {
        audio.play_fx(id, o);
        world.tree->step_physics();
    }
    int plays_of(const std::string& sound) const {
        int n = 0;
        // Adds the comparison itself, worth 0 or 1. The list is not emptied between plays, so the
        // counts in these tests are running totals.
        for (const auto& p : out->plays) n += p.sound == sound;
        return n;
    }
};

}  // namespace

TEST(Audio, PercentToDecibels) {
    struct Case {
        double percent, db;
    };
    // The conversion is 20 * log10(percent / 100), held between -80 and 0: 50 gives -6.0206, while
    // 0.001 would give -100 and stops at -80. Zero and negative percentages have no logarithm and
    // take the floor as well.
    const Case cases[] = {{0, -80}, {25, -12.0412}, {50, -6.0206}, {100, 0}, {150, 0}, {-10, -80}, {0.001, -80}};
    for (const Case& c : cases) EXPECT_NEAR(Audio::map_percent_to_dbs(c.percent), c.db, 1e-3) << c.percent;
}

TEST(Audio, PoolsAreMadeOnceWithFiftyNinePlayers) {
    AudioWorld w;
    EXPECT_EQ(w.audio.player_count(), 59);
    // There are fewer pools than players because a pool can hold several, like the five of FLAME.
    EXPECT_EQ(w.out->pools.size(), 34u);
    EXPECT_EQ(w.audio.find_sound(Audio::sfx::DAMAGE_2)->source, "DAMAGE_2");
    EXPECT_EQ(w.audio.find_sound(Audio::sfx::FLAME)->pool_size, 5);
    EXPECT_TRUE(w.audio.find_sound(Audio::sfx::LIGHTNING)->use_cooldown);
}

TEST(Audio, SoundStartsAtTheNextPhysicsStep) {
    AudioWorld w;
    w.audio.play_fx(Audio::sfx::CLICK);
    // A process step alone must not start the sound; the request stays pending until the physics
    // step below.
    w.world.tree->step_process(1.0 / 60);
    EXPECT_TRUE(w.out->plays.empty());
    w.world.tree->step_physics();
    ASSERT_EQ(w.out->plays.size(), 1u);
    EXPECT_EQ(w.out->plays[0].sound, "CLICK");
    EXPECT_EQ(w.out->plays[0].bus, "SFX");
}

TEST(Audio, CooldownRefusesQuickRepeatsOfSomeSounds) {
    AudioWorld w;
    w.play(Audio::sfx::DAMAGE);
    w.world.now_msec += 5;
    w.play(Audio::sfx::DAMAGE);
    EXPECT_EQ(w.plays_of("DAMAGE"), 1);
    // Now 15 ms after the play that was accepted and 10 ms after the refused one, which is long
    // enough for another.
    w.world.now_msec += 10;
    w.play(Audio::sfx::DAMAGE);
    EXPECT_EQ(w.plays_of("DAMAGE"), 2);

    // SHOOT has no cooldown: twice, on its one player, restarting it.
    w.play(Audio::sfx::SHOOT);
    w.world.now_msec += 5;
    w.play(Audio::sfx::SHOOT);
    EXPECT_EQ(w.plays_of("SHOOT"), 2);
    EXPECT_EQ(w.out->plays.back().player, 0);

    w.audio.reset();  // cooldown moments forgotten: plays again at once
    // DAMAGE last played at 1015 and the clock stands at 1020, the same 5 ms gap that was refused
    // above, so only the reset lets it through.
    w.play(Audio::sfx::DAMAGE);
    EXPECT_EQ(w.plays_of("DAMAGE"), 3);
}

TEST(Audio, BusyPoolRestartsItsFirstPlayer) {
    AudioWorld w;
    // The clock stands still during these plays, so this works only for a sound without a
    // cooldown. The fake leaves its players busy: four requests take players 0 to 3, and the fifth
    // finds none idle and falls back to 0.
    for (int i = 0; i < 5; ++i) w.play(Audio::sfx::BURN_DAMAGE);
    std::vector<int> players;
    for (const auto& p : w.out->plays) players.push_back(p.player);
    EXPECT_EQ(players, (std::vector<int>{0, 1, 2, 3, 0}));
    // With player 2 the only idle one, the search has to pass over 0 and 1 instead of restarting
    // the first.
    w.out->pools[w.audio.find_sound(Audio::sfx::BURN_DAMAGE)->pool].players[2].playing = false;
    w.play(Audio::sfx::BURN_DAMAGE);
    EXPECT_EQ(w.out->plays.back().player, 2);  // the first idle one
}

TEST(Audio, VolumeIsClampedWithAWarning) {
    struct Case {
        double asked, played;
        bool warns;
    };
    const Case cases[] = {{30, 24, true}, {-100, -80, true}, {-15, -15, false}, {10, 10, false}};
    for (const Case& c : cases) {
        // A world for each case keeps the list at one play and stops the previous case's volume
        // from carrying over.
        AudioWorld w;
        // Created after the world, so start-up messages are not part of the capture.
        engine::LogCapture capture;
        w.play(Audio::sfx::SHOOT, {.volume_db = c.asked});
        ASSERT_EQ(w.out->plays.size(), 1u);
        EXPECT_FLOAT_EQ(w.out->plays[0].volume_db, c.played);
        EXPECT_EQ(capture.contains("Volume db should range from -80 to 24, got"), c.warns) << c.asked;
    }
}

TEST(Audio, DefaultsAreSetOnEveryPlayButVolumeCarriesOver) {
    AudioWorld w;
    // Players that go idle at once let the second click take the pool's first player again, the
    // one whose volume was just set.
    w.out->players_keep_playing = false;
    w.play(Audio::sfx::CLICK, {.volume_db = -6.0, .pitch_scale = 1.15, .bus = "SideChainer"});
    w.play(Audio::sfx::CLICK);
    ASSERT_EQ(w.out->plays.size(), 2u);
    EXPECT_FLOAT_EQ(w.out->plays[1].pitch_scale, 1.0f);
    EXPECT_EQ(w.out->plays[1].bus, "SFX");
    // The second call gave no volume, so the -6 of the first stays. A caller that needs a certain
    // loudness has to pass it each time, unlike pitch and bus.
    EXPECT_FLOAT_EQ(w.out->plays[1].volume_db, -6.0f);
}

TEST(Audio, UnknownSoundOrEmptyPoolOnlyWarns) {
    AudioWorld w;
    engine::LogCapture capture;
    // The cast makes an id that no sound has. The helper still runs a physics step, so the empty
    // list also shows that nothing was left pending.
    w.play(static_cast<Audio::sfx>(77));
    EXPECT_TRUE(capture.contains("Sound effect 77 not found"));
    EXPECT_TRUE(w.out->plays.empty());
}

TEST(Audio, LopassMusicFiltersTheMusicBus) {
    AudioWorld w;
    // Drops what start-up wrote, so that index 0 below is the line from this call.
    w.world.lines.clear();
    w.audio.lopass_music();
    EXPECT_EQ(w.out->bus("Music").high_pass_filters, 1);
    ASSERT_EQ(w.world.lines.size(), 1u);
    EXPECT_EQ(w.world.lines[0], "[0:01:000] bus_idx:  1 ");
}

namespace {

// Deriving makes sure the audio world is complete before music is bound to one of its services.
struct MusicWorld : AudioWorld {
    MusicPlayer& music = world.services->music_player();
    // Longer than the fades the tests wait out with it; the opening one, for instance, takes 2 s.
    void settle() { world.run_seconds(3.0); }
};

}  // namespace

TEST(MusicPlayer, StartsLightAndFadesIn) {
    MusicWorld w;
    EXPECT_TRUE(w.out->music_playing);
    EXPECT_EQ(w.music.state, MusicPlayer::State::LIGHT);
    EXPECT_FLOAT_EQ(w.out->music_db, -60.0f);
    w.world.run_seconds(1.0);
    // The fade is linear in decibels: halfway from -60 to -20 is -40. The tolerance allows for the
    // size of a step.
    EXPECT_NEAR(w.out->music_db, -40.0f, 0.5f);
    w.world.run_seconds(1.0);
    EXPECT_FLOAT_EQ(w.out->music_db, -20.0f);
}

TEST(MusicPlayer, StateMachine) {
    using S = MusicPlayer::State;
    struct Step {
        std::function<void(MusicPlayer&)> call;
        S state;
        const char* clip;
        float volume;  // after the fade has run out
    };
    // The steps share one player and each starts from the state the previous one left, so a row
    // cannot be moved on its own. Muting changes state and volume but keeps the clip, and
    // set_to_state(FINAL_LEVEL) leaves DARK as it was.
    const Step steps[] = {
        {[](MusicPlayer& m) { m.set_to_dark(); }, S::DARK, "Dark", -10},
        {[](MusicPlayer& m) { m.set_to_boss_fight(); }, S::BOSS_FIGHT, "Boss", -5},
        {[](MusicPlayer& m) { m.set_to_light(); }, S::LIGHT, "Light", -20},
        {[](MusicPlayer& m) { m.fade_out(); }, S::MUTED, "Light", -60},
        {[](MusicPlayer& m) { m.set_to_final_level(); }, S::FINAL_LEVEL, "FinalLevel", -5},
        {[](MusicPlayer& m) { m.set_to_upgrade_tree_music(); }, S::UPGRADE_TREE, "Upgrade", -20},
        {[](MusicPlayer& m) { m.set_to_upgrade_tree_music(); }, S::UPGRADE_TREE, "Upgrade", -20},
        {[](MusicPlayer& m) { m.set_to_credits(false); }, S::CREDITS, "CreditsNoIntro", -10},
        {[](MusicPlayer& m) { m.set_to_credits(); }, S::CREDITS, "Credits", -10},
        {[](MusicPlayer& m) { m.stop(); }, S::MUTED, "Credits", -60},
        {[](MusicPlayer& m) { m.set_to_state(S::DARK); }, S::DARK, "Dark", -10},
        {[](MusicPlayer& m) { m.set_to_state(S::FINAL_LEVEL); }, S::DARK, "Dark", -10},
        {[](MusicPlayer& m) { m.set_to_state(S::MUTED); }, S::MUTED, "Dark", -60},
    };
    MusicWorld w;
    w.settle();
    int i = 0;
    for (const Step& s : steps) {
        s.call(w.music);
        w.settle();
        EXPECT_EQ(w.music.state, s.state) << "step " << i;
        EXPECT_EQ(w.out->clip, s.clip) << "step " << i;
        EXPECT_FLOAT_EQ(w.out->music_db, s.volume) << "step " << i;
        ++i;
    }
}

TEST(MusicPlayer, SkippedCallsChangeNothingNotEvenTheFade) {
    MusicWorld w;
    w.settle();
    w.music.set_to_boss_fight();
    w.world.run_seconds(1.0);
    float mid = w.out->music_db;
    w.music.set_to_boss_fight();  // a second boss keeps the first one's fade
    w.world.run_seconds(0.5);
    // The fade is still under way 1.5 s after it began, which the next check relies on.
    EXPECT_LT(w.out->music_db, -5.0f);
    EXPECT_GT(w.out->music_db, mid);
    w.world.run_seconds(1.0);
    // The first fade is 2.5 s old here. One restarted by the second call would have run for only
    // 1.5 s, too short to arrive.
    EXPECT_FLOAT_EQ(w.out->music_db, -5.0f);
}

TEST(MusicPlayer, LightRightAfterFadeOut) {
    MusicWorld w;
    w.settle();
    auto fade = w.music.fade_out();
    int finished = 0;
    fade->finished.connect([&] { ++finished; });
    w.world.run_seconds(1.0);
    w.music.set_to_light(0.5);
    EXPECT_EQ(w.music.state, MusicPlayer::State::LIGHT);
    EXPECT_EQ(w.out->clip, "Light");
    w.world.run_seconds(0.5);
    EXPECT_FLOAT_EQ(w.out->music_db, -20.0f);
    // Runs well past the moment the replaced fade would have ended, so that a late signal would be
    // counted.
    w.world.run_seconds(3.0);
    EXPECT_EQ(finished, 0);  // the replaced fade never finishes
}

TEST(MusicPlayer, FadeOutCanBeAwaitedAndRunsInPause) {
    MusicWorld w;
    w.settle();
    w.world.tree->set_paused(true);
    auto fade = w.music.fade_out(1.0);
    int finished = 0;
    fade->finished.connect([&] { ++finished; });
    // Slightly more than the fade's 1 s, so rounding in the steps cannot leave it just short of
    // the end.
    w.world.run_seconds(1.1);
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(w.out->music_db, -60.0f);
}

TEST(MusicPlayer, SpawnedEnemies) {
    using S = MusicPlayer::State;
    struct Case {
        MusicPlayer::SpawnedEnemy enemy;
        S expected;
    };
    // Each case starts from DARK, so a DARK result means the spawn changed nothing. A main boss id
    // restricts boss music to that enemy: with 9 set, boss 5 does not trigger it. The final level
    // overrides the rest, boss or not.
    const Case cases[] = {
        {{.in_final_level = false, .is_boss = false, .id = 5}, S::DARK},
        {{.in_final_level = false, .is_boss = true, .id = 5}, S::BOSS_FIGHT},
        {{.in_final_level = false, .is_boss = true, .main_boss_id = 5, .id = 5}, S::BOSS_FIGHT},
        {{.in_final_level = false, .is_boss = true, .main_boss_id = 9, .id = 5}, S::DARK},
        {{.in_final_level = true, .is_boss = true, .id = 5}, S::FINAL_LEVEL},
        {{.in_final_level = true, .is_boss = false, .id = 5}, S::FINAL_LEVEL},
    };
    for (const Case& c : cases) {
        MusicWorld w;
        w.music.set_to_dark();
        w.music.on_enemy_spawned(c.enemy);
        EXPECT_EQ(w.music.state, c.expected);
    }
    MusicWorld w;
    // Leaves LIGHT, the state a new player starts in, so the check below proves a change.
    w.music.set_to_dark();
    w.music.on_level_finished();
    EXPECT_EQ(w.music.state, S::LIGHT);
}

TEST(MusicPlayer, SetToStateLogsTheState) {
    MusicWorld w;
    w.world.lines.clear();
    w.music.set_to_state(MusicPlayer::State::BOSS_FIGHT);
    ASSERT_FALSE(w.world.lines.empty());
    EXPECT_EQ(w.world.lines[0], "[0:01:000] set to state:  BOSS_FIGHT ");
}
