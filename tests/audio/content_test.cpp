// Every sound id and music clip of the game has a recipe in content/audio
// that renders to a sensible, non-silent, non-clipping sound.

#include "engine/audio/biquad_filter.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace engine;

namespace {

const char* const SOUND_IDS[] = {
    "COINS",      "COINS_2",     "DAMAGE",        "SHOOT",          "CLICK",       "GROW",        "SHRINK",
    "EXPLOSION",  "COMBUST",     "SLOW",          "WAVE_SPAWN",     "HOVER",       "SPEEDUP",     "CRUNCH",
    "COIN_DROP",  "DAMAGE_2",    "LOSE",          "WIN",            "CRUNCH_KICK", "BURN_DAMAGE", "LIGHTNING",
    "RUMBLE",     "FLAME",       "CHARGE",        "SLIME_HIT",      "SLIME_SPLIT", "ARTIFACT",    "RAILGUN_SHOT",
    "RAILGUN_RELOAD", "SHIELD_UP", "SHIELD_DOWN", "SHIELD_HIT",     "POISON_SHOT", "CORE_HEALED",
};
const char* const CLIPS[] = {"Light", "Dark", "Upgrade", "Boss", "FinalLevel", "Credits", "CreditsNoIntro"};

struct ContentBank : ::testing::Test {
    static SoundBank* bank;
    static std::vector<std::string> warnings;
    static void SetUpTestSuite() {
        LogCapture log;
        bank = new SoundBank();
        bank->load_folder(std::filesystem::path(COREHOLD_CONTENT_DIR) / "audio");
        for (const auto& l : log.lines())
            if (l.level >= LogLevel::WARNING) warnings.push_back(l.text);
    }
    static void TearDownTestSuite() {
        delete bank;
        bank = nullptr;
    }
};
// Mean of both channels over the whole sound: a lasting offset a speaker
// only pushes against (and that clicks where the sound starts and stops).
double mean_of(const AudioSample& s) {
    double sum = 0.0;
    for (std::size_t i = 0; i < s.frame_count(); ++i) sum += s.value(i, 0) + s.value(i, 1);
    return s.frame_count() == 0 ? 0.0 : sum / double(s.frame_count() * 2);
}

// Interleaved stereo floats of a sound, whichever form it is held in.
std::vector<float> stereo_of(const AudioSample& s) {
    std::vector<float> out(s.frame_count() * 2);
    for (std::size_t i = 0; i < s.frame_count(); ++i) {
        out[i * 2] = s.value(i, 0);
        out[i * 2 + 1] = s.value(i, 1);
    }
    return out;
}

// Share of the sound's level above `hz` (rms after two high-pass stages over rms).
float share_above(const AudioSample& s, float hz) {
    const std::vector<float> dry = stereo_of(s);
    std::vector<float> hp(dry);
    for (int stage = 0; stage < 2; ++stage)
        BiquadFilter(FilterKind::HIGH_PASS, hz, 0.707f, s.sample_rate).process(hp.data(), int(hp.size() / 2));
    double all = 0.0, high = 0.0;
    for (std::size_t i = 0; i < hp.size(); ++i) {
        all += double(dry[i]) * dry[i];
        high += double(hp[i]) * hp[i];
    }
    return all > 0.0 ? float(std::sqrt(high / all)) : 0.0f;
}

SoundBank* ContentBank::bank = nullptr;
std::vector<std::string> ContentBank::warnings;

} // namespace

TEST_F(ContentBank, LoadsWithoutWarnings) {
    for (const std::string& w : warnings) ADD_FAILURE() << w;
    EXPECT_EQ(bank->sound_names().size(), std::size(SOUND_IDS)); // no stray recipes
    EXPECT_EQ(bank->music_names().size(), std::size(CLIPS));
}

TEST_F(ContentBank, EverySoundIdRendersSensibly) {
    for (const char* id : SOUND_IDS) {
        SCOPED_TRACE(id);
        auto s = bank->sound(id);
        ASSERT_NE(s, nullptr);
        EXPECT_GE(s->duration_seconds(), 0.01);
        EXPECT_LE(s->duration_seconds(), 4.0);
        EXPECT_GT(s->peak(), 0.05f);  // audible
        EXPECT_LE(s->peak(), 1.0f);   // no clipping
        EXPECT_GT(s->rms(), 0.003f);
        EXPECT_FALSE(s->loops);
    }
    EXPECT_EQ(bank->sound("DAMAGE_2"), bank->sound("DAMAGE")); // one asset for both
}

TEST_F(ContentBank, EveryClipIsAPleasantLengthLoop) {
    for (const char* clip : CLIPS) {
        SCOPED_TRACE(clip);
        auto s = bank->music(clip);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->loops);
        EXPECT_GE(s->duration_seconds(), 8.0);
        EXPECT_LE(s->duration_seconds(), 30.0);
        EXPECT_GT(s->peak(), 0.1f);
        EXPECT_LE(s->peak(), 1.0f);
        EXPECT_GT(s->rms(), 0.02f);
        EXPECT_LT(s->loop_start, s->frame_count());
    }
    auto credits = bank->music("Credits");
    auto body = bank->music("CreditsNoIntro");
    ASSERT_GT(credits->loop_start, 0u);
    EXPECT_EQ(body->loop_start, 0u);
    EXPECT_EQ(body->frame_count(), credits->frame_count() - credits->loop_start);
}

TEST_F(ContentBank, NoSoundOrClipCarriesAnOffset) {
    for (const char* id : SOUND_IDS) EXPECT_LT(std::fabs(mean_of(*bank->sound(id))), 0.002) << id;
    for (const char* clip : CLIPS) EXPECT_LT(std::fabs(mean_of(*bank->music(clip))), 0.002) << clip;
}

TEST_F(ContentBank, MusicIsHeardOnSmallSpeakers) {
    // Laptop speakers give little below a few hundred Hz: a clip needs a
    // real part of its level above 2 kHz to be heard on them at all.
    for (const char* clip : CLIPS) {
        float share = share_above(*bank->music(clip), 2000.0f);
        RecordProperty(clip, std::to_string(share));
        EXPECT_GT(share, 0.1f) << clip;
    }
}

TEST_F(ContentBank, LoopSeamsDoNotJump) {
    // The last frame flows into the loop start: no step bigger than the
    // clip's own largest step between neighbours.
    for (const char* clip : CLIPS) {
        SCOPED_TRACE(clip);
        auto s = bank->music(clip);
        float largest = 0.0f;
        for (std::size_t i = 1; i < s->frame_count(); ++i)
            largest = std::max(largest, std::fabs(s->value(i, 0) - s->value(i - 1, 0)));
        float seam = std::fabs(s->value(s->loop_start, 0) - s->value(s->frame_count() - 1, 0));
        EXPECT_LE(seam, largest * 1.01f + 1e-4f);
    }
}

TEST_F(ContentBank, InstallsSamplesAndClips) {
    AudioServer server;
    auto ids = bank->install(server);
    EXPECT_EQ(ids.size(), std::size(SOUND_IDS));
    for (const char* clip : CLIPS) EXPECT_TRUE(server.has_music_clip(clip)) << clip;
    EXPECT_NE(server.find_sample("COINS"), INVALID_AUDIO_ID);
}
