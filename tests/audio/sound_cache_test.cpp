// Stored renders: a warm start reads the very sounds a cold one rendered, a
// changed recipe renders anew, a broken file is ignored with one warning, and
// sounds still rendering in the background neither play nor warn.

#include "engine/audio/audio_server.h"
#include "engine/audio/recipe_parser.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/audio/sound_bank.h"
#include "engine/audio/sound_cache.h"
#include "engine/audio/synthesizer.h"
#include "engine/core/log.h"
#include "engine/io/user_files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace engine;

namespace {

constexpr const char* BEEP = "volume -6\nlayer\n  wave square\n  freq 660\n  adsr 0.001 0.1 0 0.05\n";
constexpr const char* WIDE = "volume -6\nlayer\n  wave saw\n  freq 220\n  detune 9\n  adsr 0.001 0.2 0 0.05\n";
constexpr const char* CLIP = "tempo 120\nbars 1\ninstrument a\n  wave sine\ntrack t\n  instrument a\n  steps 4\n  notes A4 . C5 .\n";

// A content folder of a few recipes and a data folder of its own.
struct CacheWorld : ::testing::Test {
    test_support::TempDir content, data;
    void SetUp() override {
        user_files::set_user_data_root(data.path());
        write("sfx/BEEP.txt", BEEP);
        write("sfx/WIDE.txt", WIDE);
        write("sfx/ECHO.txt", "same_as BEEP\n");
        write("music/Loop.txt", CLIP);
    }
    void TearDown() override { user_files::set_user_data_root({}); }
    void write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((content.path() / rel).parent_path());
        std::ofstream(content.path() / rel, std::ios::binary) << text;
    }
    std::filesystem::path cache_file(const std::string& kind, const std::string& name) const {
        return data.path() / "audio_cache" / (kind + "-" + name + ".pcm");
    }
    // A bank loaded in the background through the cache, finished.
    std::unique_ptr<SoundBank> load() {
        auto bank = std::make_unique<SoundBank>();
        bank->set_cache(std::make_shared<SoundCache>());
        bank->load_folder_in_background(content.path(), 2);
        bank->finish();
        return bank;
    }
};

AudioSample rendered(const char* recipe) {
    AudioSample s = Synthesizer().render_sound(RecipeParser::parse_sound(recipe, "test"));
    s.to_pcm16();
    return s;
}

} // namespace

TEST(AudioSample, StoresMonoRecipesAsOneChannelAndKeepsTheLevels) {
    SoundRecipe mono = RecipeParser::parse_sound(BEEP, "test");
    AudioSample f = Synthesizer().render_sound(mono);
    AudioSample s = f;
    s.to_pcm16();
    EXPECT_TRUE(s.is_pcm());
    EXPECT_EQ(s.channels, 1);
    EXPECT_EQ(s.frame_count(), f.frame_count());
    for (std::size_t i = 0; i < f.frame_count(); i += 97)
        for (int c = 0; c < 2; ++c) EXPECT_NEAR(s.value(i, c), f.value(i, c), 0.5f / 32767.0f + 1e-7f);
    EXPECT_NEAR(s.peak(), f.peak(), 1.0f / 32767.0f);
    EXPECT_NEAR(s.rms(), f.rms(), 1e-4f);

    AudioSample wide = rendered(WIDE); // the detuned voice spreads in stereo
    EXPECT_EQ(wide.channels, 2);
}

TEST_F(CacheWorld, AWarmStartReadsWhatTheColdOneRendered) {
    auto cold = load();
    EXPECT_EQ(cold->cache_hits(), 0);
    EXPECT_TRUE(std::filesystem::exists(cache_file("sfx", "BEEP")));
    EXPECT_TRUE(std::filesystem::exists(cache_file("music", "Loop")));
    EXPECT_FALSE(std::filesystem::exists(cache_file("sfx", "ECHO"))); // an alias has no render of its own

    LogCapture log;
    auto warm = load();
    EXPECT_EQ(log.count(LogLevel::WARNING), 0);
    EXPECT_EQ(warm->cache_hits(), 3);
    for (const char* name : {"BEEP", "WIDE"}) {
        ASSERT_NE(warm->sound(name), nullptr);
        EXPECT_EQ(warm->sound(name)->pcm, cold->sound(name)->pcm) << name;
        EXPECT_EQ(warm->sound(name)->channels, cold->sound(name)->channels) << name;
    }
    EXPECT_EQ(warm->sound("ECHO"), warm->sound("BEEP"));
    auto clip = warm->load_music("Loop"); // a stored clip is read when it is wanted
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->loops);
    EXPECT_EQ(clip->pcm, cold->music("Loop")->pcm);
}

TEST_F(CacheWorld, AChangedRecipeRendersAnew) {
    load();
    write("sfx/BEEP.txt", std::string(BEEP) + "volume -12\n");
    auto bank = load();
    EXPECT_EQ(bank->cache_hits(), 2); // WIDE and Loop
    EXPECT_NEAR(bank->sound("BEEP")->peak(), rendered((std::string(BEEP) + "volume -12\n").c_str()).peak(), 1e-4f);
    // The new render replaced the old file: the next start reads it.
    EXPECT_EQ(load()->cache_hits(), 3);
}

TEST_F(CacheWorld, ABrokenFileIsIgnoredWithOneWarning) {
    const AudioSample good = rendered(BEEP);
    const std::uint64_t key = SoundCache::key_of("sfx", BEEP);
    const std::string bytes = SoundCache::encode(key, good);
    std::string flipped = bytes;
    flipped[flipped.size() / 2] ^= 0x5a;
    std::string out_of_range = bytes;
    out_of_range[16] = 7; // the sample rate's low byte: 7 Hz...
    out_of_range[17] = out_of_range[18] = out_of_range[19] = 0;
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut in the header", bytes.substr(0, 20)},
        {"cut in the frames", bytes.substr(0, bytes.size() - 10)},
        {"a byte flipped", flipped},
        {"another format", "RIFF....WAVEfmt " + bytes.substr(16)},
        {"header out of range", out_of_range},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AudioSample decoded;
        std::string why;
        EXPECT_EQ(SoundCache::decode(c.bytes, key, decoded, why), SoundCache::Lookup::BROKEN);
        EXPECT_FALSE(why.empty());

        load();
        std::ofstream(cache_file("sfx", "BEEP"), std::ios::binary | std::ios::trunc) << c.bytes;
        LogCapture log;
        auto bank = load();
        EXPECT_EQ(log.count(LogLevel::WARNING), 1);
        EXPECT_TRUE(log.contains("sfx-BEEP.pcm"));
        ASSERT_NE(bank->sound("BEEP"), nullptr);
        EXPECT_EQ(bank->sound("BEEP")->pcm, good.pcm); // rendered again, and stored again
        AudioSample back;
        EXPECT_EQ(SoundCache::load(cache_file("sfx", "BEEP"), key, back, why), SoundCache::Lookup::HIT);
    }
    AudioSample decoded;
    std::string why;
    EXPECT_EQ(SoundCache::decode(bytes, key, decoded, why), SoundCache::Lookup::HIT);
    EXPECT_EQ(SoundCache::decode(bytes, key + 1, decoded, why), SoundCache::Lookup::STALE);
}

TEST_F(CacheWorld, SoundsStillRenderingNeitherPlayNorWarn) {
    AudioServer server;
    auto device = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend* rec = device.get();
    ASSERT_TRUE(server.start(std::move(device)));
    SoundBank bank;
    bank.load_folder_in_background(content.path(), 1);
    // Installed before anything is delivered: the names exist, the sounds do not yet.
    auto ids = bank.install(server);
    ASSERT_TRUE(ids.count("BEEP"));
    PoolDef def;
    def.sample = ids["BEEP"];
    const PoolId pool = server.add_pool(def);
    ASSERT_TRUE(server.has_music_clip("Loop"));
    server.play_music();

    LogCapture log;
    EXPECT_FALSE(bank.is_complete()); // nothing is delivered before deliver() or finish()
    EXPECT_EQ(server.play(pool).outcome, PlayOutcome::NOT_READY);
    server.update(0.1);
    bank.finish(&server);
    EXPECT_TRUE(bank.is_complete());
    EXPECT_EQ(log.count(LogLevel::WARNING), 0);
    EXPECT_TRUE(server.play(pool).played());
    EXPECT_EQ(rec->records().back().sample, "BEEP");
    EXPECT_NE(server.sample(server.find_sample("ECHO")), nullptr); // the alias came with its target
    server.update(0.1);
    EXPECT_GT(server.bus_peak(server.find_bus("Music")), 0.0f); // the clip that waited now plays
}

TEST_F(CacheWorld, ABankDroppedMidLoadStopsCleanly) {
    for (int i = 0; i < 6; ++i) write("music/Long" + std::to_string(i) + ".txt", std::string(CLIP) + "bars 8\n");
    auto bank = std::make_unique<SoundBank>();
    bank->set_cache(std::make_shared<SoundCache>());
    bank->load_folder_in_background(content.path(), 1);
    bank.reset(); // waits for the render under way, drops the rest
    // Whatever was stored is whole: the next load reads it or renders anew, silently.
    LogCapture log;
    auto again = load();
    EXPECT_EQ(log.count(LogLevel::WARNING), 0);
    EXPECT_NE(again->music("Long5"), nullptr);
}

TEST_F(CacheWorld, AClipLetGoIsReadBackAsItWas) {
    write("music/Intro.txt", "tempo 120\nbars 2\nloop_from 1\ninstrument a\n  wave sine\ntrack t\n  instrument a\n  steps 8\n  notes A4 . C5 . E5 . A5 .\n");
    write("music/IntroBody.txt", "same_as Intro loop_only\n");
    auto bank = load();
    const std::vector<std::int16_t> loop = bank->music("Loop")->pcm;
    const std::shared_ptr<const AudioSample> body = bank->music("IntroBody");
    ASSERT_NE(body, nullptr);
    ASSERT_LT(body->frame_count(), bank->music("Intro")->frame_count());

    for (const char* clip : {"Loop", "Intro", "IntroBody"}) EXPECT_TRUE(bank->release_music(clip)) << clip;
    EXPECT_FALSE(bank->release_music("Loop")); // once
    EXPECT_FALSE(bank->release_music("Nothing"));
    EXPECT_EQ(bank->music("Loop"), nullptr);
    EXPECT_TRUE(bank->is_music_released("IntroBody"));

    LogCapture log;
    auto back = bank->load_music("Loop");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->pcm, loop);
    EXPECT_TRUE(back->loops);
    EXPECT_EQ(bank->music("Loop"), back);
    auto body_back = bank->load_music("IntroBody"); // read through its target, which stays let go
    ASSERT_NE(body_back, nullptr);
    EXPECT_EQ(body_back->pcm, body->pcm);
    EXPECT_TRUE(bank->is_music_released("Intro"));
    EXPECT_EQ(log.count(LogLevel::WARNING), 0);

    // A file spoilt after the clip was let go: one warning, then silence.
    EXPECT_TRUE(bank->release_music("Loop"));
    std::ofstream(cache_file("music", "Loop"), std::ios::binary | std::ios::trunc) << "junk";
    auto silent = bank->load_music("Loop");
    ASSERT_NE(silent, nullptr);
    EXPECT_EQ(silent->peak(), 0.0f);
    EXPECT_EQ(log.count(LogLevel::WARNING), 1);
    EXPECT_FALSE(bank->release_music("Loop")); // nothing left to read it back from
}

TEST_F(CacheWorld, AStoredClipIsReadOnlyWhenWanted) {
    const std::vector<std::int16_t> loop = load()->music("Loop")->pcm; // renders and stores it
    LogCapture log;
    auto bank = load(); // a start that finds it stored
    EXPECT_TRUE(bank->is_music_released("Loop"));
    EXPECT_EQ(bank->music("Loop"), nullptr);
    auto back = bank->load_music("Loop");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->pcm, loop);
    EXPECT_EQ(log.count(LogLevel::WARNING), 0);

    // Frames spoilt behind a whole header are found when read: one warning, silence, and the
    // file goes, so the next start renders the clip anew.
    std::string bytes;
    {
        std::ifstream in(cache_file("music", "Loop"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x55);
    std::ofstream(cache_file("music", "Loop"), std::ios::binary | std::ios::trunc) << bytes;
    auto spoilt = load();
    auto silent = spoilt->load_music("Loop");
    ASSERT_NE(silent, nullptr);
    EXPECT_EQ(silent->peak(), 0.0f);
    EXPECT_EQ(log.count(LogLevel::WARNING), 1);
    EXPECT_FALSE(std::filesystem::exists(cache_file("music", "Loop")));
    auto fresh = load();
    ASSERT_NE(fresh->music("Loop"), nullptr);
    EXPECT_EQ(fresh->music("Loop")->pcm, loop);
}

TEST_F(CacheWorld, ClipsNotStoredStayInMemory) {
    SoundBank bank; // no cache
    bank.load_folder(content.path());
    EXPECT_FALSE(bank.release_music("Loop"));
    EXPECT_NE(bank.load_music("Loop"), nullptr);
}
