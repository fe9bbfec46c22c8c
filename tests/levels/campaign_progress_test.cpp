/*
 * Checks how campaign progress changes with victories and how it survives saving. Each test takes
 * a CampaignProgress from a Levels object built for one edition, since the edition decides where
 * the campaign ends and what the completion fraction is measured against. Registered victories
 * move the counters, the per-level maps and the two level pointers, which the unlock and
 * completion queries then read. Saving goes through a section interface, tried first with an
 * in-memory store and at the end with the real text format. The pointers are not saved: loading
 * derives them from the restored counters.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "levels/levels.h"
#include "memory_save_sections.h"

namespace {

using LT = LevelType;

// GoogleTest builds a new fixture for each test, so the three editions start fresh and a test may
// write to the progress fields directly.
class ProgressTest : public ::testing::Test {
protected:
    Levels full{Levels::Edition{}};
    Levels demo{Levels::Edition{.demo = true}};
    Levels mobile{Levels::Edition{.mobile = true}};
};

// Level orders count from 1, so the starting pointers of 1 mean LEVEL_1, while completed_levels 0
// means that nothing is won yet.
TEST_F(ProgressTest, StartValues) {
    const CampaignProgress& p = full.progress();
    EXPECT_TRUE(p.first_play);
    EXPECT_EQ(p.completed_levels, 0);
    EXPECT_EQ(p.last_played_level_index, 1);
    EXPECT_EQ(p.last_viewed_level_index, 1);
    EXPECT_EQ(p.last_played_mode, Mode::NORMAL);
    EXPECT_FALSE(p.just_completed_demo || p.ask_for_review);
    EXPECT_EQ(p.get_last_played_level_type(), LT::LEVEL_1);
}

// Winning order 3 with two levels completed is a new frontier: the counter becomes 3, the tries go
// back to 0 and both pointers move to 3 + 1 = 4.
TEST_F(ProgressTest, FirstNormalVictoryMovesBothPointers) {
    CampaignProgress& p = full.progress();
    p.completed_levels = 2;
    p.number_of_tries_on_current_level = 4;
    p.register_completed_level(3);
    EXPECT_EQ(p.completed_levels, 3);
    EXPECT_EQ(p.number_of_tries_on_current_level, 0);
    EXPECT_EQ(p.last_played_level_index, 4);
    EXPECT_EQ(p.last_viewed_level_index, 4);
    EXPECT_FALSE(p.ask_for_review);  // desktop
    EXPECT_FALSE(p.just_completed_demo);
    EXPECT_EQ(p.get_last_played_level_type(), LT::LEVEL_4);

    CampaignProgress& m = mobile.progress();
    m.completed_levels = 2;
    m.register_completed_level(3);
    EXPECT_TRUE(m.ask_for_review);
    // Cleared by hand so that the hard victory on the same level would show if it set the flag
    // again.
    m.ask_for_review = false;
    m.register_completed_level(3, Mode::HARD);  // review only for NORMAL
    EXPECT_FALSE(m.ask_for_review);
}

// The demo has no order 4, so the pointers stay at 3 instead of moving on. Finishing it opens
// endless mode, but hard and token-limit modes stay locked.
TEST_F(ProgressTest, DemoEndsAtItsThirdLevel) {
    CampaignProgress& p = demo.progress();
    p.completed_levels = 2;
    p.register_completed_level(3);
    EXPECT_EQ(p.last_played_level_index, 3);
    EXPECT_EQ(p.last_viewed_level_index, 3);
    EXPECT_TRUE(p.just_completed_demo);
    EXPECT_TRUE(p.has_completed_normal_mode());
    EXPECT_TRUE(p.has_unlocked_endless_mode());
    EXPECT_FALSE(p.has_unlocked_hard_mode());
    EXPECT_FALSE(p.has_unlocked_token_limit_mode());
}

// Order 10 is the last, so there is no 11 to point at and both pointers wrap to 1.
TEST_F(ProgressTest, LastCampaignLevelSendsThePointersBackToOne) {
    CampaignProgress& p = full.progress();
    p.completed_levels = 9;
    p.register_completed_level(10);
    EXPECT_EQ(p.last_played_level_index, 1);
    EXPECT_EQ(p.last_viewed_level_index, 1);
    EXPECT_TRUE(p.has_completed_normal_mode());
    EXPECT_TRUE(p.has_unlocked_hard_mode());
    EXPECT_TRUE(p.has_unlocked_endless_mode());
    EXPECT_TRUE(p.has_unlocked_token_limit_mode());
}

// Both editions stand one victory short here, 9 of 10 and 2 of 3, which pins the exact threshold.
TEST_F(ProgressTest, UnlocksNeedTheWholeCampaign) {
    CampaignProgress& p = full.progress();
    p.completed_levels = 9;
    EXPECT_FALSE(p.has_completed_normal_mode() || p.has_unlocked_hard_mode() || p.has_unlocked_endless_mode() ||
                 p.has_unlocked_token_limit_mode());
    CampaignProgress& d = demo.progress();
    d.completed_levels = 2;
    EXPECT_FALSE(d.has_unlocked_endless_mode());
}

// The first call jumps from 0 straight to 5, so victories need not arrive in order. The tries and
// the viewed pointer then get values a new victory would overwrite; winning 4 and 5 again must
// leave them alone, as neither lies above the counter.
TEST_F(ProgressTest, RepeatedVictoryChangesNothing) {
    CampaignProgress& p = full.progress();
    p.register_completed_level(5);
    p.number_of_tries_on_current_level = 3;
    p.last_viewed_level_index = 2;
    p.register_completed_level(4);
    p.register_completed_level(5);
    EXPECT_EQ(p.completed_levels, 5);
    EXPECT_EQ(p.number_of_tries_on_current_level, 3);
    EXPECT_EQ(p.last_played_level_index, 6);
    EXPECT_EQ(p.last_viewed_level_index, 2);
}

// Hard victories have their own counter: it goes from 3 to 4 while the normal one stays at 10. A
// new hard victory resets the tries and moves the pointers just as a normal one does.
TEST_F(ProgressTest, HardAndTokenLimitVictories) {
    CampaignProgress& p = full.progress();
    p.completed_levels = 10;
    p.completed_hard_levels = 3;
    p.number_of_tries_on_current_level = 2;
    p.register_completed_level(4, Mode::HARD);
    EXPECT_EQ(p.completed_hard_levels, 4);
    EXPECT_EQ(p.completed_levels, 10);
    EXPECT_EQ(p.number_of_tries_on_current_level, 0);
    EXPECT_EQ(p.last_played_level_index, 5);
    EXPECT_EQ(p.last_viewed_level_index, 5);

    p.number_of_tries_on_current_level = 2;
    // Both pointers already stand at 5 from the hard victory, so they are put back to 1 to make
    // the move by the token-limit victory visible.
    p.last_played_level_index = p.last_viewed_level_index = 1;
    p.register_completed_level(4, Mode::TOKEN_LIMIT);
    EXPECT_TRUE(p.completed_token_limit_challenges.count("LEVEL_4"));
    EXPECT_TRUE(p.has_completed_token_limit_challenge(LT::LEVEL_4));
    EXPECT_TRUE(p.has_completed_level(LT::LEVEL_4, Mode::TOKEN_LIMIT));
    EXPECT_EQ(p.number_of_tries_on_current_level, 0);
    EXPECT_EQ(p.last_played_level_index, 5);
    EXPECT_EQ(p.last_viewed_level_index, 5);
    // Token-limit wins are kept in a map by level name, not as a frontier, so winning order 4
    // alone counts as 1 and not 4.
    EXPECT_EQ(p.get_completed_levels_for_mode(Mode::TOKEN_LIMIT), 1);
}

// Endless runs have no victory to register. They are recorded with a wave number through the two
// endless-result methods, so this call must leave even the tries untouched.
TEST_F(ProgressTest, EndlessRegistrationChangesNothing) {
    CampaignProgress& p = full.progress();
    p.number_of_tries_on_current_level = 2;
    p.register_completed_level(3, Mode::ENDLESS);
    p.register_completed_level(3, Mode::UNRESTRICTED_ENDLESS);
    EXPECT_EQ(p.completed_levels, 0);
    EXPECT_EQ(p.number_of_tries_on_current_level, 2);
    EXPECT_EQ(p.last_played_level_index, 1);
    EXPECT_TRUE(p.completed_endless_levels.empty());
}

// The stored wave is a maximum: 22 after 25 leaves 25. Completion is a separate mark, set once a
// result reaches the level's goal, which for LEVEL_2 lies above 19 and not above 25.
TEST_F(ProgressTest, EndlessResultsAndGoals) {
    CampaignProgress& p = full.progress();
    p.register_endless_results(LT::LEVEL_2, 19);
    EXPECT_EQ(p.get_best_wave_reached_for_endless_level(LT::LEVEL_2), 19);
    EXPECT_FALSE(p.has_completed_endless_level(LT::LEVEL_2));
    p.register_endless_results(LT::LEVEL_2, 25);
    EXPECT_TRUE(p.has_completed_endless_level(LT::LEVEL_2));
    p.register_endless_results(LT::LEVEL_2, 22);
    EXPECT_EQ(p.get_best_wave_reached_for_endless_level(LT::LEVEL_2), 25);

    p.register_endless_results(LT::LEVEL_1, 10);  // goal 10
    EXPECT_TRUE(p.has_completed_level(LT::LEVEL_1, Mode::ENDLESS));

    // An unrestricted run that reaches the goal also marks the endless level as completed, but its
    // best wave goes into a map of its own. The restricted best reads 0, and no LEVEL_3 key may
    // appear in that map.
    p.register_unrestricted_endless_results(LT::LEVEL_3, 20);
    EXPECT_TRUE(p.has_completed_endless_level(LT::LEVEL_3));
    EXPECT_EQ(p.get_best_wave_reached_for_unrestricted_endless_level(LT::LEVEL_3), 20);
    EXPECT_EQ(p.get_best_wave_reached_for_endless_level(LT::LEVEL_3), 0);
    EXPECT_EQ(p.wave_reached_endless_levels.count("LEVEL_3"), 0u);
    // Levels 1, 2 and 3 are completed by now. Both endless modes count from the same completion
    // marks, so both give 3.
    EXPECT_EQ(p.get_completed_levels_for_mode(Mode::ENDLESS), 3);
    EXPECT_EQ(p.get_completed_levels_for_mode(Mode::UNRESTRICTED_ENDLESS), 3);

    // The goal is inclusive: for LEVEL_9, wave 20 completes the level and 19 does not.
    EXPECT_TRUE(p.check_if_endless_level_completed(LT::LEVEL_9, 20));
    EXPECT_FALSE(p.check_if_endless_level_completed(LT::LEVEL_9, 19));
    engine::LogCapture capture;
    EXPECT_FALSE(p.check_if_endless_level_completed(LT::LEVEL_10, 1000));  // no ENDLESS block
    EXPECT_TRUE(capture.contains("no ENDLESS block"));
}

// Normal and hard completion compare the level's order with the mode's counter: with 4 normal and
// 2 hard victories, LEVEL_4 and hard LEVEL_2 are done while the next ones are not.
TEST_F(ProgressTest, HasCompletedLevelRules) {
    CampaignProgress& p = full.progress();
    p.completed_levels = 4;
    p.completed_hard_levels = 2;
    EXPECT_TRUE(p.has_completed_level(LT::LEVEL_4));
    EXPECT_FALSE(p.has_completed_level(LT::LEVEL_5));
    EXPECT_TRUE(p.has_completed_level(LT::LEVEL_2, Mode::HARD));
    EXPECT_FALSE(p.has_completed_level(LT::LEVEL_3, Mode::HARD));
    // Artifact levels follow their own map, not the frontier.
    p.completed_levels = 15;
    // The counter stands at 15, beyond the ten campaign orders, so an artifact level judged by its
    // position would wrongly pass here.
    EXPECT_FALSE(p.has_completed_level(LT::LEVEL_ARTIFACT_LIGHT));
    p.completed_artifact_levels["LEVEL_ARTIFACT_LIGHT"] = true;
    EXPECT_TRUE(p.has_completed_level(LT::LEVEL_ARTIFACT_LIGHT));
    EXPECT_TRUE(p.has_completed_artifact_level(LT::LEVEL_ARTIFACT_LIGHT));
    p.completed_endless_levels["LEVEL_1"] = true;
    // This query answers false for every level in unrestricted endless mode, even LEVEL_1 with its
    // endless mark set. Completion counted per mode behaves differently and does include that
    // mode.
    for (int v = 0; v < LEVEL_TYPE_COUNT; ++v)
        EXPECT_FALSE(p.has_completed_level(static_cast<LT>(v), Mode::UNRESTRICTED_ENDLESS));
    // Presence is what counts, whatever the value.
    p.completed_time_challenges["LEVEL_2"] = false;
    EXPECT_TRUE(p.has_completed_time_challenge(LT::LEVEL_2));
    EXPECT_FALSE(p.has_completed_level_challenge(LT::LEVEL_2));
}

// Clearing resets the victories, maps, defeats and the played pointer, but keeps the viewed
// pointer, the last mode and the review flag. Fields are first moved off their start values so
// that a reset can be told from a value that never changed.
TEST_F(ProgressTest, ClearProgressKeepsTheSelectPointerAndFlags) {
    CampaignProgress& p = full.progress();
    p.register_completed_level(6);
    p.register_completed_level(2, Mode::HARD);
    p.register_endless_results(LT::LEVEL_1, 12);
    p.completed_time_challenges["LEVEL_1"] = true;
    p.first_play = false;
    p.number_of_defeats = 7;
    p.last_played_mode = Mode::HARD;
    p.ask_for_review = true;
    p.clear_progress();
    EXPECT_TRUE(p.first_play);
    EXPECT_EQ(p.completed_levels, 0);
    EXPECT_EQ(p.completed_hard_levels, 0);
    EXPECT_EQ(p.number_of_defeats, 0);
    EXPECT_EQ(p.last_played_level_index, 1);
    EXPECT_TRUE(p.completed_time_challenges.empty() && p.completed_endless_levels.empty() &&
                p.wave_reached_endless_levels.empty());
    EXPECT_EQ(p.last_viewed_level_index, 3);  // from the hard victory on order 2
    EXPECT_EQ(p.last_played_mode, Mode::HARD);
    EXPECT_TRUE(p.ask_for_review);
    // With the counter back at 0, winning order 1 is a first victory again and moves the viewed
    // pointer from 3 to 2.
    p.register_completed_level(1);
    EXPECT_EQ(p.last_viewed_level_index, 2);
}

// The fraction is computed from the save passed in, not from the object's own fields, which keep
// their start values throughout. The full game has 100 points: 5 for each of ten levels, 1 for
// each of nine hard levels, 1 for each of nine levels in four challenge sections, and 1 for each
// of five artifact levels: 50 + 9 + 36 + 5.
TEST_F(ProgressTest, CompletionFraction) {
    const CampaignProgress& p = full.progress();
    MemorySaveSections empty;
    EXPECT_EQ(p.calculate_completion_percentage_from_config(empty), 0.0);

    MemorySaveSections campaign;
    campaign.set_value("progress", "completed_levels", std::int64_t{10});
    EXPECT_DOUBLE_EQ(p.calculate_completion_percentage_from_config(campaign), 0.5);

    MemorySaveSections hard;
    hard.set_value("progress", "completed_hard_levels", std::int64_t{10});  // counts as 9
    EXPECT_DOUBLE_EQ(p.calculate_completion_percentage_from_config(hard), 0.09);

    // Of these five entries just the endless one earns its point, giving 1 / 100. The artifact
    // level does not count because it stands in the time-challenge section, and the false entry
    // earns nothing although its key is present.
    MemorySaveSections last_level;
    last_level.set_value("time_challenges_completed", "LEVEL_10", true);  // not a challenge level
    last_level.set_value("time_challenges_completed", "LEVEL_ARTIFACT_ICE", true);
    last_level.set_value("level_challenges_completed", "LEVEL_3", false);
    last_level.set_value("endless_level_completed", "LEVEL_4", std::int64_t{1});  // nonzero counts here
    last_level.set_value("token_limit_challenges_completed", "LEVEL_5", std::int64_t{1});  // but not here
    EXPECT_DOUBLE_EQ(p.calculate_completion_percentage_from_config(last_level), 0.01);

    MemorySaveSections everything;
    everything.set_value("progress", "completed_levels", std::int64_t{10});
    everything.set_value("progress", "completed_hard_levels", std::int64_t{9});
    for (int n = 1; n <= 9; ++n) {
        std::string id = "LEVEL_" + std::to_string(n);
        for (auto section : {"time_challenges_completed", "level_challenges_completed",
                             "token_limit_challenges_completed", "endless_level_completed"})
            everything.set_value(section, id, true);
    }
    for (auto id : {"LEVEL_ARTIFACT_ICE", "LEVEL_ARTIFACT_FIRE", "LEVEL_ARTIFACT_LIGHT", "LEVEL_ARTIFACT_WIND",
                    "LEVEL_ARTIFACT_EARTH"})
        everything.set_value("artifact_levels_completed", id, true);
    EXPECT_EQ(p.calculate_completion_percentage_from_config(everything), 1.0);

    // The demo weighs the same file out of 30: 15 + 2 + 4 × 2 + 5.
    EXPECT_DOUBLE_EQ(demo.progress().calculate_completion_percentage_from_config(everything), 1.0);
    // Three levels give 15 points, and two levels in three challenge sections give 6, so 21 of the
    // demo's 30.
    MemorySaveSections demo_done;
    demo_done.set_value("progress", "completed_levels", std::int64_t{3});
    for (auto id : {"LEVEL_1", "LEVEL_2"}) {
        demo_done.set_value("time_challenges_completed", id, true);
        demo_done.set_value("level_challenges_completed", id, true);
        demo_done.set_value("endless_level_completed", id, true);
    }
    EXPECT_DOUBLE_EQ(demo.progress().calculate_completion_percentage_from_config(demo_done), 21.0 / 30.0);
}

// A bool is not accepted as a number and reads as 0 with a log entry. The negative hard count is
// held at 0, so it cannot pull the fraction below zero.
TEST_F(ProgressTest, CompletionOfABrokenSaveIsNeutral) {
    MemorySaveSections broken;
    broken.set_value("progress", "completed_levels", true);
    broken.set_value("progress", "completed_hard_levels", std::int64_t{-4});
    engine::LogCapture capture;
    EXPECT_EQ(full.progress().calculate_completion_percentage_from_config(broken), 0.0);
    EXPECT_TRUE(capture.contains("completed_levels"));
}

// These strings are the keys of existing save files. If a constant changed, the values stored
// under the old name would read as absent.
TEST_F(ProgressTest, SaveSectionNames) {
    EXPECT_EQ(CampaignProgress::PROGRESS_SECTION, "progress");
    EXPECT_EQ(CampaignProgress::TIME_CHALLENGES_COMPLETED, "time_challenges_completed");
    EXPECT_EQ(CampaignProgress::LEVEL_CHALLENGES_COMPLETED, "level_challenges_completed");
    EXPECT_EQ(CampaignProgress::TOKEN_LIMIT_CHALLENGES_COMPLETED, "token_limit_challenges_completed");
    EXPECT_EQ(CampaignProgress::ENDLESS_LEVELS_COMPLETED, "endless_level_completed");
    EXPECT_EQ(CampaignProgress::ARTIFACT_LEVELS_COMPLETED, "artifact_levels_completed");
    EXPECT_EQ(CampaignProgress::ENDLESS_LEVELS_WAVE_REACHED, "endless_level_wave_reached");
    EXPECT_EQ(CampaignProgress::UNRESTRICTED_ENDLESS_LEVELS_WAVE_REACHED, "unrestricted_endless_level_wave_reached");

    CampaignProgress& p = full.progress();
    p.completed_time_challenges["LEVEL_1"] = true;
    MemorySaveSections save;
    p.write_to(save);
    // The exact list also shows what is left out: the two level pointers, the last mode, the
    // review flag and the demo flag are not written.
    EXPECT_EQ(save.section_keys("progress"),
              (std::vector<std::string>{"first_play", "completed_levels", "completed_hard_levels", "number_of_defeats",
                                        "number_of_tries_on_current_level"}));
    EXPECT_EQ(save.section_keys("time_challenges_completed"), std::vector<std::string>{"LEVEL_1"});
}

TEST_F(ProgressTest, SaveRoundTrip) {
    CampaignProgress& p = full.progress();
    p.register_completed_level(7);
    p.register_completed_level(3, Mode::HARD);
    p.register_completed_level(2, Mode::TOKEN_LIMIT);
    p.register_endless_results(LT::LEVEL_2, 23);
    p.register_unrestricted_endless_results(LT::LEVEL_1, 8);
    p.completed_time_challenges["LEVEL_1"] = true;
    p.completed_level_challenges["LEVEL_4"] = true;
    p.completed_artifact_levels["LEVEL_ARTIFACT_EARTH"] = true;
    p.first_play = false;
    p.number_of_defeats = 5;
    p.number_of_tries_on_current_level = 2;
    // Set on the source although it is not saved, so the loaded copy must show false.
    p.just_completed_demo = true;

    MemorySaveSections save;
    p.write_to(save);

    Levels other(Levels::Edition{});
    CampaignProgress& q = other.progress();
    // Loading has to clear this flag on the target, since the save holds no value that would
    // overwrite it.
    q.ask_for_review = true;
    q.read_from(save);
    EXPECT_FALSE(q.first_play);
    EXPECT_EQ(q.completed_levels, 7);
    EXPECT_EQ(q.completed_hard_levels, 3);
    EXPECT_EQ(q.number_of_defeats, 5);
    EXPECT_EQ(q.number_of_tries_on_current_level, 2);
    EXPECT_EQ(q.completed_time_challenges, p.completed_time_challenges);
    EXPECT_EQ(q.completed_level_challenges, p.completed_level_challenges);
    EXPECT_EQ(q.completed_token_limit_challenges, p.completed_token_limit_challenges);
    EXPECT_EQ(q.completed_endless_levels, p.completed_endless_levels);
    EXPECT_EQ(q.completed_artifact_levels, p.completed_artifact_levels);
    EXPECT_EQ(q.wave_reached_endless_levels, p.wave_reached_endless_levels);
    EXPECT_EQ(q.wave_reached_unrestricted_endless_levels, p.wave_reached_unrestricted_endless_levels);
    // The pointers come from the registrations: NORMAL, then HARD when above 0.
    EXPECT_EQ(q.last_played_level_index, 4);
    EXPECT_EQ(q.last_viewed_level_index, 4);
    EXPECT_FALSE(q.just_completed_demo || q.ask_for_review);

    // Writing again gives the same file.
    MemorySaveSections again;
    q.write_to(again);
    EXPECT_EQ(again.section_names(), save.section_names());
    // Sections and keys are walked through the first save and compared by value, so a conversion
    // lost in loading shows up with its section and key.
    for (const auto& section : save.section_names())
        for (const auto& key : save.section_keys(section))
            EXPECT_EQ(again.get_value(section, key), save.get_value(section, key)) << section << "/" << key;
}

// Loading replaces the state instead of merging into it: after four registered levels, an empty
// save brings the counter back to 0 and the played pointer to 1.
TEST_F(ProgressTest, LoadingAnEmptyOrHandEditedSave) {
    CampaignProgress& p = full.progress();
    MemorySaveSections empty;
    p.register_completed_level(4);
    p.read_from(empty);
    EXPECT_TRUE(p.first_play);
    EXPECT_EQ(p.completed_levels, 0);
    EXPECT_EQ(p.last_played_level_index, 1);

    MemorySaveSections edited;
    edited.set_value("progress", "first_play", std::int64_t{3});
    // A number stored as 5.0 is accepted as 5, while the bool given for the defeats falls back to
    // 0.
    edited.set_value("progress", "completed_levels", 5.0);
    edited.set_value("progress", "number_of_defeats", true);
    // A number is accepted as a completion mark here. The wave entry for the same level is a bool
    // and falls back to 0, so the level counts as completed with no best wave.
    edited.set_value("endless_level_completed", "LEVEL_2", std::int64_t{1});
    edited.set_value("endless_level_wave_reached", "LEVEL_2", false);
    edited.set_value("artifact_levels_completed", "SOMETHING_ELSE", true);
    engine::LogCapture capture;
    p.read_from(edited);
    EXPECT_TRUE(p.first_play);
    EXPECT_EQ(p.completed_levels, 5);
    EXPECT_EQ(p.number_of_defeats, 0);
    EXPECT_TRUE(p.has_completed_endless_level(LT::LEVEL_2));
    EXPECT_EQ(p.get_best_wave_reached_for_endless_level(LT::LEVEL_2), 0);
    EXPECT_TRUE(p.completed_artifact_levels.count("SOMETHING_ELSE"));  // kept, never lost
    EXPECT_GE(capture.count(engine::LogLevel::WARNING), 3);
}

// An order that no level has falls back to LEVEL_1 and is logged, so callers still get a playable
// level.
TEST_F(ProgressTest, LastPlayedLevelOutsideTheOrder) {
    CampaignProgress& p = full.progress();
    p.last_played_level_index = 40;
    engine::LogCapture capture;
    EXPECT_EQ(p.get_last_played_level_type(), LT::LEVEL_1);
    EXPECT_TRUE(capture.contains("order 40"));
}

} // namespace

#include "levels/config_save_sections.h"

namespace {

// Takes the same state through the text format, including parsing, where the value types have to
// be recovered from characters.
TEST(ProgressSaveText, RoundTripThroughTheSaveFileText) {
    Levels levels(Levels::Edition{});
    CampaignProgress& p = levels.progress();
    p.register_completed_level(10);
    p.register_completed_level(5, Mode::HARD);
    p.register_endless_results(LevelType::LEVEL_4, 31);
    p.completed_artifact_levels["LEVEL_ARTIFACT_FIRE"] = true;
    p.number_of_defeats = 12;

    engine::ConfigText file;
    // A section that progress does not own. Saving writes into the existing file object, so this
    // entry must survive both the save and the reload.
    file.set_string("metadata", "note", "kept");
    // The wrapper writes straight through to the file it was given, which is why to_text on the
    // file shows the progress afterwards.
    ConfigSaveSections sections(file);
    p.write_to(sections);
    std::string text = file.to_text();
    EXPECT_NE(text.find("[endless_level_wave_reached]\nLEVEL_4=31"), std::string::npos) << text;

    engine::ConfigText loaded = engine::ConfigText::parse(text, "slot");
    EXPECT_EQ(loaded.parse_errors(), 0);
    EXPECT_EQ(loaded.get_string("metadata", "note"), "kept");
    ConfigSaveSections view(loaded);
    Levels other(Levels::Edition{});
    other.progress().read_from(view);
    const CampaignProgress& q = other.progress();
    EXPECT_EQ(q.completed_levels, 10);
    EXPECT_EQ(q.completed_hard_levels, 5);
    EXPECT_EQ(q.number_of_defeats, 12);
    EXPECT_TRUE(q.has_completed_endless_level(LevelType::LEVEL_4));
    EXPECT_EQ(q.get_best_wave_reached_for_endless_level(LevelType::LEVEL_4), 31);
    EXPECT_TRUE(q.has_completed_artifact_level(LevelType::LEVEL_ARTIFACT_FIRE));
    // Ten levels give 50 points, five hard ones 5, and the endless and artifact levels 1 each: 57
    // of 100.
    EXPECT_DOUBLE_EQ(q.calculate_completion_percentage_from_config(view), (50 + 5 + 1 + 1) / 100.0);

    // A text where a number belongs reads as absent.
    loaded.set_string("progress", "completed_levels", "ten");
    engine::LogCapture capture;
    // The view reads the file it wraps live, so the edited value is seen without building a new
    // one. The reload also drops the earlier count of 10 instead of keeping it when the new value
    // cannot be used.
    other.progress().read_from(view);
    EXPECT_EQ(other.progress().completed_levels, 0);
    EXPECT_TRUE(capture.contains("is a text"));
}

} // namespace
