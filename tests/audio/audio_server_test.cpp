/*
 * Tests the audio server's pools, buses, filters, panning and music through a backend whose play
 * records can be read back, plus the decibel conversions on their own. The fixture starts a fresh
 * server for each test. Samples are mostly constant values, so an expected level is simply the
 * sample value times the gains in its path. Playback moves on when a test calls update or mix, so
 * the length and order of those calls decide which sounds are still running at each check.
 */
#include "engine/audio/audio_server.h"
#include "engine/audio/decibels.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace engine;

namespace {

// A constant tone-free block: every value 0.5, `seconds` long.
std::shared_ptr<AudioSample> flat_sample(double seconds, float value = 0.5f) {
    auto s = std::make_shared<AudioSample>();
    // Two floats per frame, left then right, hence the factor 2 on the frame count.
    s->data.assign(std::size_t(seconds * AUDIO_SAMPLE_RATE) * 2, value);
    return s;
}

struct ServerFixture : ::testing::Test {
    AudioServer server;
    RecordingAudioBackend* rec = nullptr;
    void SetUp() override {
        auto b = std::make_unique<RecordingAudioBackend>();
        // The raw pointer has to be taken before the move, which leaves b empty. The server owns
        // the backend from then on, and rec merely borrows it.
        rec = b.get();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // with a server that did not start.
        ASSERT_TRUE(server.start(std::move(b)));
    }
    PoolId pool_of(const char* name, double seconds, int size, BusyPolicy busy = BusyPolicy::RESTART_FIRST) {
        SampleId id = server.add_sample(name, flat_sample(seconds));
        // The bus is left at its default, which RecordsOptionsAndKeepsUnsetOnes expects to be SFX.
        PoolDef def;
        def.sample = id;
        def.size = size;
        def.busy = busy;
        return server.add_pool(def);
    }
    // Mixes `frames` and returns the last frame.
    std::pair<float, float> mix_last(int frames = 256) {
        std::vector<float> out(std::size_t(frames) * 2);
        server.mix(out.data(), frames);
        // Reading the final frame lets a gain ramp finish within the block before the level is
        // judged. At least one frame must be mixed, or these reads fall outside the vector.
        return {out[out.size() - 2], out.back()};
    }
};

} // namespace

TEST(Decibels, PercentToDb) {
    EXPECT_FLOAT_EQ(percent_to_db(0), -80.0f);
    // 20 * log10(0.25) is -12.04, and halving the amplitude costs 6.02 dB. Zero has no logarithm,
    // so the scale stops at -80.
    EXPECT_NEAR(percent_to_db(25), -12.04f, 0.01f);
    EXPECT_NEAR(percent_to_db(50), -6.02f, 0.01f);
    EXPECT_FLOAT_EQ(percent_to_db(100), 0.0f);
    EXPECT_FLOAT_EQ(percent_to_db(150), 0.0f);  // clamped to the top
    EXPECT_FLOAT_EQ(percent_to_db(-5), -80.0f); // and to the bottom
    EXPECT_FLOAT_EQ(percent_to_db(NAN), -80.0f);
    for (float p : {1.0f, 25.0f, 50.0f, 99.0f}) EXPECT_NEAR(db_to_percent(percent_to_db(p)), p, 1e-3f);
    // The floor counts as true silence: the plain formula would give 0.0001 here, not 0.
    EXPECT_FLOAT_EQ(db_to_gain(-80.0f), 0.0f);
    EXPECT_NEAR(db_to_gain(-6.0206f), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(gain_to_db(0.0f), -80.0f);
}

TEST_F(ServerFixture, StandardBusesRouteToMaster) {
    for (const char* name : {"Master", "Music", "SFX", "SideChainer"}) EXPECT_NE(server.find_bus(name), INVALID_AUDIO_ID) << name;
    EXPECT_EQ(server.find_bus("Nope"), INVALID_AUDIO_ID);
    EXPECT_EQ(server.bus_name(99), "");
}

TEST_F(ServerFixture, BusyPoolRestartsFirstPlayer) {
    PoolId pool = pool_of("burn", 1.0, 4);
    // No time passes between these plays, so each one finds the earlier players busy and takes the
    // next in order.
    for (int i = 0; i < 4; ++i) {
        PlayResult r = server.play(pool);
        EXPECT_EQ(r.outcome, PlayOutcome::STARTED);
        EXPECT_EQ(r.player, i);
    }
    EXPECT_EQ(server.playing_count(pool), 4);
    PlayResult fifth = server.play(pool);
    EXPECT_EQ(fifth.outcome, PlayOutcome::RESTARTED);
    EXPECT_EQ(fifth.player, 0);
    EXPECT_TRUE(rec->records().back().restarted);
    EXPECT_EQ(server.playing_count(pool), 4); // players are never added
}

TEST_F(ServerFixture, PlayersFreeUpAsTimePasses) {
    PoolId pool = pool_of("shoot", 0.1, 2);
    server.play(pool);
    server.update(0.05);
    server.play(pool);
    EXPECT_EQ(server.playing_count(pool), 2);
    server.update(0.06); // first has ended, second has 0.04 s to go
    EXPECT_FALSE(server.is_player_playing(pool, 0));
    EXPECT_TRUE(server.is_player_playing(pool, 1));
    EXPECT_EQ(server.play(pool).player, 0); // the free one, in pool order
    // 0.2 s outlasts both sounds: player 0 has just begun its 0.1 s and player 1 has 0.04 s left.
    server.update(0.2);
    EXPECT_EQ(server.playing_count(pool), 0);
}

TEST_F(ServerFixture, PitchShortensPlayback) {
    PoolId pool = pool_of("blip", 0.1, 1);
    server.play(pool, {.pitch_scale = 2.0f});
    server.update(0.06); // 0.1 s at double speed lasts 0.05 s
    EXPECT_EQ(server.playing_count(pool), 0);
    server.play(pool, {.pitch_scale = 0.5f});
    // At half speed 0.1 s of sound lasts 0.2 s, so it is still running at 0.15 s.
    server.update(0.15);
    EXPECT_EQ(server.playing_count(pool), 1);
}

TEST_F(ServerFixture, OldestAndDropPolicies) {
    PoolId oldest = pool_of("a", 1.0, 3, BusyPolicy::RESTART_OLDEST);
    server.play(oldest);
    server.play(oldest);
    server.play(oldest);
    // The three plays share the same moment, so age has to follow the order of the starts and not
    // the elapsed time.
    EXPECT_EQ(server.play(oldest).player, 0);
    EXPECT_EQ(server.play(oldest).player, 1); // 0 is now the newest

    PoolId drop = pool_of("b", 1.0, 1, BusyPolicy::DROP);
    EXPECT_TRUE(server.play(drop).played());
    // Comparing record counts shows that a dropped play never reaches the backend.
    std::size_t before = rec->records().size();
    PlayResult r = server.play(drop);
    EXPECT_EQ(r.outcome, PlayOutcome::DROPPED);
    EXPECT_FALSE(r.played());
    EXPECT_EQ(rec->records().size(), before);
}

TEST_F(ServerFixture, BadPoolsFailQuietly) {
    EXPECT_EQ(server.play(42).outcome, PlayOutcome::FAILED);
    EXPECT_EQ(server.play(-1).outcome, PlayOutcome::FAILED);
    // A pool that cannot play may still be passed to add_pool; the failure is expected from play,
    // as an outcome and not a crash.
    PoolDef empty;
    empty.sample = server.add_sample("x", flat_sample(0.1));
    empty.size = 0;
    EXPECT_EQ(server.play(server.add_pool(empty)).outcome, PlayOutcome::FAILED);
    PoolDef no_sample;
    no_sample.sample = 77;
    EXPECT_EQ(server.play(server.add_pool(no_sample)).outcome, PlayOutcome::FAILED);
    EXPECT_FALSE(server.is_player_playing(0, 99));
}

TEST_F(ServerFixture, RecordsOptionsAndKeepsUnsetOnes) {
    PoolId pool = pool_of("click", 0.01, 1);
    server.play(pool, {.volume_db = -6.0f, .pitch_scale = 1.15f});
    // This outlasts the 0.01 s sample, so the pool's one player is idle and the next play is a
    // fresh start.
    server.update(0.05);
    server.play(pool, {}); // unset options keep the player's last values
    ASSERT_EQ(rec->records().size(), 2u);
    const PlayRecord& second = rec->records()[1];
    EXPECT_EQ(second.sample, "click");
    EXPECT_EQ(second.bus, "SFX");
    EXPECT_FLOAT_EQ(second.volume_db, -6.0f);
    EXPECT_FLOAT_EQ(second.pitch_scale, 1.15f);

    // Out-of-range and invalid values are treated differently: 30 dB is clamped to 24, while a NaN
    // pitch is ignored and the earlier 1.15 stays.
    server.play(pool, {.volume_db = 30.0f, .pitch_scale = NAN, .bus = std::string("Music")});
    EXPECT_FLOAT_EQ(rec->records().back().volume_db, 24.0f);
    EXPECT_FLOAT_EQ(rec->records().back().pitch_scale, 1.15f);
    EXPECT_EQ(rec->records().back().bus, "Music");

    LogCapture log;
    server.play(pool, {.bus = std::string("Nowhere")});
    EXPECT_TRUE(log.contains("Nowhere"));
    // An unknown bus name is logged and the player stays on the bus it last used.
    EXPECT_EQ(rec->records().back().bus, "Music");
}

TEST_F(ServerFixture, PanFollowsPositionAroundListener) {
    // Pan is the horizontal offset over half the width: x = 720 gives (720 - 480) / 480 = 0.5.
    // Height plays no part, and positions further out are clamped to -1 or 1.
    server.set_listener({480, 270}, 960);
    struct Case { Vec2 pos; float pan; };
    for (Case c : {Case{{480, 0}, 0.0f}, Case{{0, 270}, -1.0f}, Case{{960, 270}, 1.0f},
                   Case{{720, 900}, 0.5f}, Case{{-5000, 0}, -1.0f}})
        EXPECT_NEAR(server.pan_for_position(c.pos), c.pan, 1e-5f) << c.pos.x;

    PoolId pool = pool_of("hit", 1.0, 1);
    server.play(pool, {.position = Vec2{720, 270}});
    EXPECT_NEAR(rec->records().back().pan, 0.5f, 1e-5f);
    auto [l, r] = mix_last();
    EXPECT_NEAR(r, 0.5f, 1e-4f);  // right side at full level
    EXPECT_NEAR(l, 0.25f, 1e-4f); // left side halved

    server.play(pool, {.position = Vec2{480 + 20000, 270}}); // beyond max distance: silent
    // The play is still recorded, just marked inaudible. With one player in the pool it replaces
    // the earlier sound, so the mix below can be exactly zero.
    EXPECT_FALSE(rec->records().back().audible);
    auto [l2, r2] = mix_last();
    EXPECT_FLOAT_EQ(l2, 0.0f);
    EXPECT_FLOAT_EQ(r2, 0.0f);
}

TEST_F(ServerFixture, BusVolumeAndMuteScaleOutput) {
    PoolId pool = pool_of("tone", 2.0, 1);
    server.play(pool);
    mix_last();
    EXPECT_NEAR(mix_last().first, 0.5f, 1e-4f);
    BusId sfx = server.find_bus("SFX");
    server.set_bus_volume_db(sfx, percent_to_db(50));
    EXPECT_NEAR(server.bus_volume_db(sfx), -6.02f, 0.01f);
    mix_last(); // the change ramps in over one block
    EXPECT_NEAR(mix_last().first, 0.25f, 1e-3f);
    // Bus gains multiply along the path: 0.5 from the sample, 0.5 from SFX and 0.5 from Master
    // give 0.125.
    server.set_bus_volume_db(server.find_bus("Master"), -6.0206f);
    mix_last();
    EXPECT_NEAR(mix_last().first, 0.125f, 1e-3f);
    server.set_bus_mute(sfx, true);
    EXPECT_TRUE(server.is_bus_muted(sfx));
    mix_last();
    EXPECT_FLOAT_EQ(mix_last().first, 0.0f);
    // Muting leaves the stored volume alone, so the level returns to 0.125 without setting it
    // again.
    server.set_bus_mute(sfx, false);
    mix_last();
    EXPECT_NEAR(mix_last().first, 0.125f, 1e-3f);
}

TEST_F(ServerFixture, SideChainDucksMusic) {
    SampleId loop = server.add_sample("loop", flat_sample(1.0, 0.2f));
    server.add_music_clip("Light", loop);
    server.play_music();
    BusId music = server.find_bus("Music");
    BusId side = server.find_bus("SideChainer");
    server.update(0.05);
    EXPECT_NEAR(server.bus_peak(music), 0.2f, 1e-3f);
    // The test sets up no ducking itself; it relies on a new server already lowering Music when
    // SideChainer carries sound.
    PoolDef def;
    def.sample = server.add_sample("boom", flat_sample(0.5));
    def.bus = "SideChainer";
    server.play(server.add_pool(def));
    server.update(0.1);
    // -6 dB is about half the amplitude, so the 0.2 music has to fall below 0.1. The 0.5 s trigger
    // is still sounding at this point.
    EXPECT_LT(server.bus_duck_db(music), -6.0f);
    EXPECT_LT(server.bus_peak(music), 0.1f);
    server.update(2.0); // the trigger has ended: the duck lets go
    EXPECT_GT(server.bus_duck_db(music), -0.5f);
    server.set_bus_duck(music, side, 0.0f);
    EXPECT_FLOAT_EQ(server.bus_duck_db(music), 0.0f);
}

TEST_F(ServerFixture, BusFilterCutsLowsOnMusic) {
    BusId music = server.find_bus("Music");
    EXPECT_EQ(server.add_bus_filter(music, FilterKind::HIGH_PASS, 350.0f, 0.5f), 0);
    EXPECT_EQ(server.bus_filter_count(music), 1);
    server.add_music_clip("Dc", server.add_sample("dc", flat_sample(1.0, 0.5f)));
    server.play_music();
    // A high-pass filter answers the start of a constant with a short burst, so it gets half a
    // second to settle before the peak is read.
    server.update(0.5);
    EXPECT_LT(server.bus_peak(music), 0.01f); // a constant is all lows
    server.clear_bus_filters(music);
    server.update(0.05);
    EXPECT_NEAR(server.bus_peak(music), 0.5f, 1e-3f);
}

TEST_F(ServerFixture, MusicSwitchesClipsAndFades) {
    server.add_music_clip("Light", server.add_sample("light", flat_sample(1.0, 0.2f)));
    server.add_music_clip("Dark", server.add_sample("dark", flat_sample(1.0, 0.4f)));
    EXPECT_EQ(server.music_clip(), "Light"); // the first clip added
    server.play_music();
    EXPECT_TRUE(server.is_music_playing());
    BusId music = server.find_bus("Music");
    server.update(1.5); // loops past its end
    EXPECT_NEAR(server.bus_peak(music), 0.2f, 1e-3f);

    EXPECT_TRUE(server.switch_music_clip("Dark", 0.5f));
    EXPECT_EQ(server.music_clip(), "Dark");
    // The fade is linear in amplitude: half of 0.2 plus half of 0.4 is 0.3. An equal-power fade
    // would give about 0.42 and miss the tolerance.
    server.update(0.25); // half-way through the cross-fade
    EXPECT_NEAR(server.bus_peak(music), 0.3f, 0.02f);
    server.update(0.5);
    EXPECT_NEAR(server.bus_peak(music), 0.4f, 1e-3f);

    LogCapture log;
    EXPECT_FALSE(server.switch_music_clip("Nope"));
    EXPECT_TRUE(log.contains("Nope"));
    EXPECT_EQ(server.music_clip(), "Dark");

    server.set_music_volume_db(-60.0f);
    server.fade_music_volume_db(-20.0f, 2.0f);
    EXPECT_TRUE(server.is_music_fading());
    server.update(1.0);
    EXPECT_NEAR(server.music_volume_db(), -40.0f, 0.1f); // linear in dB
    // Taken before the second fade, so the check below shows that replacing a fade raises the
    // serial.
    std::uint64_t serial = server.music_fade_serial();
    server.fade_music_volume_db(-10.0f, 0.5f); // replaces the running fade from where it got to
    EXPECT_GT(server.music_fade_serial(), serial);
    // Half of the new fade runs from -40 to -10, which gives -25. Had it started from the old
    // target of -20, this would read -15.
    server.update(0.25);
    EXPECT_NEAR(server.music_volume_db(), -25.0f, 0.2f);
    server.update(0.5);
    EXPECT_FALSE(server.is_music_fading());
    EXPECT_FLOAT_EQ(server.music_volume_db(), -10.0f);
    EXPECT_NEAR(server.bus_peak(music), 0.4f * db_to_gain(-10.0f), 1e-3f);
}

TEST_F(ServerFixture, LoopStartSkipsIntroOnRepeat) {
    auto s = std::make_shared<AudioSample>();
    // 0.5 s intro at 0.8, then a 0.5 s body at 0.1 that repeats
    s->data.assign(AUDIO_SAMPLE_RATE * 2, 0.1f);
    // The vector counts single floats, so this many values fill half as many stereo frames, which
    // is 0.5 s. loop_start below counts frames and therefore names the same spot with half the
    // number.
    std::fill(s->data.begin(), s->data.begin() + AUDIO_SAMPLE_RATE, 0.8f);
    s->loops = true;
    s->loop_start = AUDIO_SAMPLE_RATE / 2;
    server.add_music_clip("Credits", server.add_sample("credits", s));
    server.play_music();
    server.update(0.2);
    EXPECT_NEAR(server.bus_peak(server.find_bus("Music")), 0.8f, 1e-3f);
    // The total is now 1.4 s. Looping back to the very start would put playback at 0.4 s, inside
    // the 0.8 intro, so 0.1 proves that loop_start is used.
    server.update(1.2); // the body has looped, the intro never comes back
    EXPECT_NEAR(server.bus_peak(server.find_bus("Music")), 0.1f, 1e-3f);
}

TEST_F(ServerFixture, QuickClipSwitchesNeverJump) {
    server.add_music_clip("Light", server.add_sample("light", flat_sample(1.0, 0.2f)));
    server.add_music_clip("Dark", server.add_sample("dark", flat_sample(1.0, 0.4f)));
    server.add_music_clip("Boss", server.add_sample("boss", flat_sample(1.0, 0.6f)));
    server.play_music();
    std::vector<float> out(256 * 2);
    float last = 0.0f, largest_step = 0.0f;
    // The variable last carries over between blocks and calls, so steps across block edges and at
    // each switch are measured too. It begins at 0, which means the start of the music must also
    // ramp in.
    auto run = [&](int blocks) {
        for (int b = 0; b < blocks; ++b) {
            server.mix(out.data(), 256);
            for (std::size_t i = 0; i < out.size(); i += 2) {
                largest_step = std::max(largest_step, std::fabs(out[i] - last));
                last = out[i];
            }
        }
    };
    run(20);
    server.switch_music_clip("Dark", 0.5f);
    // Five blocks are 1280 frames, so each new switch arrives while the previous fade is still
    // running. A hard cut between these clips would show as a step of at least 0.2.
    run(5);
    server.switch_music_clip("Boss", 0.5f); // mid-fade
    run(5);
    server.switch_music_clip("Light", 0.5f);
    // 51200 frames leave room for the last half-second fade to finish, so the final value can be
    // compared with Light's 0.2.
    run(200);
    EXPECT_LT(largest_step, 0.01f);
    EXPECT_NEAR(last, 0.2f, 1e-3f);
}

TEST_F(ServerFixture, ClipsOfTheSameFormStayInStep) {
    // Ramps from 0 to 1 over a second: the output shows where in the clip we are.
    auto ramp = [](float scale, double seconds) {
        auto s = std::make_shared<AudioSample>();
        std::size_t n = std::size_t(seconds * AUDIO_SAMPLE_RATE);
        for (std::size_t i = 0; i < n; ++i) {
            // Each clip's value gives its position, and the differing scales and lengths tell the
            // clips apart: at 0.6 s Light would read 0.3 and Dark 0.6.
            float v = scale * float(i) / float(n);
            s->data.push_back(v);
            s->data.push_back(v);
        }
        return s;
    };
    server.add_music_clip("Light", server.add_sample("l", ramp(0.5f, 1.0)));
    server.add_music_clip("Dark", server.add_sample("d", ramp(1.0f, 1.0)));
    server.add_music_clip("Upgrade", server.add_sample("u", ramp(1.0f, 2.0)));
    server.play_music();
    server.update(0.5);
    server.switch_music_clip("Dark", 0.01f);
    server.update(0.1);
    EXPECT_NEAR(mix_last(1).first, 0.6f, 0.01f); // Dark at 0.6 s, not 0.1 s
    server.switch_music_clip("Upgrade", 0.01f);    // another length: from its start
    // 0.1 s into a two-second ramp is 0.05. Had the position been carried over from Dark, the
    // value would be far higher.
    server.update(0.1);
    EXPECT_NEAR(mix_last(1).first, 0.05f, 0.01f);
}

TEST_F(ServerFixture, MusicStartsAtTheVolumeSetBeforePlaying) {
    // As the music player starts: volume -60 dB, play, then a fade in.
    server.add_music_clip("Light", server.add_sample("light", flat_sample(2.0, 0.5f)));
    // The volume must apply from the first frame. If it were ramped down from full level after
    // play_music, the opening would be heard as a burst.
    server.set_music_volume_db(-60.0f);
    server.play_music();
    server.fade_music_volume_db(-20.0f, 2.0f);
    std::vector<float> out(512 * 2);
    server.mix(out.data(), 512);
    float peak = 0.0f;
    // The whole block is scanned, not just its last frame, because a burst would sit at the
    // beginning.
    for (float v : out) peak = std::max(peak, std::fabs(v));
    // The fade climbs 40 dB in 2 s, or 20 dB per second, so one short block barely leaves -60. The
    // limit of -55 allows for that rise and is still far below the sample's own 0.5.
    EXPECT_LT(peak, 0.5f * db_to_gain(-55.0f)); // never louder than the faded-in level
}
