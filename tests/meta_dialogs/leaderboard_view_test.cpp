/*
 * Drives the leaderboard sidebar with scripted answers and reads back the lines it shows. A
 * refresh asks for the main list first and for the rows around the player once that is answered;
 * the section fills when both are in. Requests are kept in the order they were made, so a test
 * answers them by index and decides which one arrives when. The cases cover merging the two lists,
 * gaps in rank, empty boards and refreshes that overtake one another.
 */
#include <gtest/gtest.h>

#include "dialog_world.h"
#include "ui/leaderboard/leaderboard_row.h"
#include "ui/leaderboard/leaderboard_section.h"
#include "ui/leaderboard/leaderboard_sidebar_view.h"
#include "utilities/settings.h"
#include "utilities/user_preferences.h"

namespace {

struct ViewFixture : ::testing::Test {
    DialogWorld w;
    std::shared_ptr<ScriptedRows> rows = std::make_shared<ScriptedRows>();
    LeaderboardSidebarView* view = nullptr;

    // The view and the test hold the same source. Nothing is requested yet: the first request
    // comes with update or with the friends checkbox.
    void SetUp() override {
        view = static_cast<LeaderboardSidebarView*>(
            w.gui->add_child(std::make_unique<LeaderboardSidebarView>(w.services(), rows)));
    }
    LeaderboardSection& section() { return *view->get_section(); }
    /// Answers the main list (request i) and the rows around the player (i + 1).
    void answer_pair(size_t i, const std::vector<int>& main, const std::vector<int>& around) {
        // The order matters: request i + 1 is made while i is being answered, and reaching for it
        // earlier would make at() throw.
        rows->answer(i, main);
        rows->answer(i + 1, around);
    }
};

// Cuts "57. P57 570" down to "57". A gap is kept whole, because its first dot is at position 0 and
// cutting there would leave nothing.
std::vector<std::string> ranks_of(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& l : lines) out.push_back(l == "..." ? l : l.substr(0, l.find('.')));
    return out;
}

} // namespace

TEST_F(ViewFixture, ThePlayerBelowTheTopListFollowsAGapAndIsHighlighted) {
    view->update(LevelType::LEVEL_3, Mode::ENDLESS);
    ASSERT_EQ(rows->requests.size(), 1u);
    EXPECT_EQ(rows->requests[0].request, LeaderboardRowsSource::DataRequest::GLOBAL);
    rows->answer(0, ScriptedRows::range(1, 20));
    ASSERT_EQ(rows->requests.size(), 2u) << "the rows around the player are asked after the main list";
    EXPECT_EQ(rows->requests[1].request, LeaderboardRowsSource::DataRequest::GLOBAL_AROUND_USER);
    rows->answer(1, {56, 57, 58});

    std::vector<std::string> expected;
    for (int i = 1; i <= 20; ++i) expected.push_back(std::to_string(i));
    for (const char* s : {"...", "56", "57", "58"}) expected.push_back(s);
    EXPECT_EQ(ranks_of(section().lines()), expected);
    EXPECT_EQ(section().lines()[22], "57. P57 570");
    EXPECT_EQ(section().highlighted_line(), 22);
    EXPECT_TRUE(section().is_header_visible());
    EXPECT_FALSE(section().is_loading_visible());
}

TEST_F(ViewFixture, RowsAroundThePlayerInsideTheTopListAreNotRepeated) {
    // Replaces the 57 that the scripted source gives, so that the player falls inside the top 20.
    section().own_steam_id = 19;
    view->update(LevelType::LEVEL_3, Mode::ENDLESS);
    answer_pair(0, ScriptedRows::range(1, 20), {18, 19, 20});
    EXPECT_EQ(section().lines().size(), 20u);
    EXPECT_EQ(section().lines()[18], "19. P19 190");
    EXPECT_EQ(section().highlighted_line(), 18);
}

TEST_F(ViewFixture, FriendsOnlyKeepsGlobalRanksWithGapsBetweenThem) {
    view->get_friends_only_checkbox()->set_pressed(true);
    ASSERT_EQ(view->request_type, LeaderboardRowsSource::DataRequest::FRIENDS);
    ASSERT_EQ(rows->requests.size(), 1u) << "ticking the box refreshes the current board";
    EXPECT_EQ(rows->requests[0].request, LeaderboardRowsSource::DataRequest::FRIENDS);
    answer_pair(0, {3, 4, 40, 57}, {56, 57, 58});
    // The main list ends at 57, so of the rows around the player only 58 is added; 56 is dropped
    // although the friends list lacks it. A jump in rank gets a gap inside the main list too.
    EXPECT_EQ(ranks_of(section().lines()), (std::vector<std::string>{"3", "4", "...", "40", "...", "57", "58"}));
}

TEST_F(ViewFixture, TheSpeedrunNoticeTakesFiveRowsInNormalOnlyWhileTheModeIsOff) {
    struct Case {
        Mode mode;
        bool speedrun;
        int fetched;
        bool notice;
    };
    const Case cases[] = {{Mode::NORMAL, false, 15, true},
                          {Mode::NORMAL, true, 20, false},
                          {Mode::ENDLESS, false, 20, false},
                          {Mode::UNRESTRICTED_ENDLESS, false, 20, false}};
    for (const Case& c : cases) {
        // Set before update, since the number of rows is fixed in the request: 20, or 15 when the
        // notice takes five.
        w.services().get<Settings>().user_prefs->speedrun_mode = c.speedrun;
        // Puts this case's main request at index 0. The fetches of earlier cases simply stay
        // unanswered.
        rows->requests.clear();
        view->update(LevelType::LEVEL_2, c.mode);
        ASSERT_FALSE(rows->requests.empty());
        EXPECT_EQ(rows->requests[0].amount, c.fetched) << mode_name(c.mode) << " speedrun " << c.speedrun;
        EXPECT_EQ(view->is_speedrun_notice_visible(), c.notice) << mode_name(c.mode);
        EXPECT_EQ(view->get_title_label()->get_text(), engine::tr("LEADERBOARD_TITLE_" + std::string(mode_name(c.mode))));
    }
}

TEST_F(ViewFixture, AnEmptyOrMissingBoardSaysSoWithoutAHeader) {
    view->update(LevelType::LEVEL_2, Mode::ENDLESS);
    answer_pair(0, {}, {});
    EXPECT_EQ(section().lines(), std::vector<std::string>{engine::tr("NO_LEADERBOARD_ENTRIES")});
    EXPECT_FALSE(section().is_header_visible());

    view->update(LevelType::LEVEL_2, Mode::ENDLESS);
    // The indices run on from the first refresh, which used 0 and 1.
    rows->answer(2, {}, false);
    rows->answer(3, {}, false);
    EXPECT_TRUE(section().lines().empty()) << "a board that cannot be had leaves the section empty";
    EXPECT_FALSE(section().is_loading_visible());
}

TEST_F(ViewFixture, OnlyTheNewestRefreshFillsTheSectionWhateverOrderTheAnswersCome) {
    // Main lists are requests 0, 1, 2; each around list is asked once its main list is answered.
    view->update(LevelType::LEVEL_1, Mode::ENDLESS);
    view->update(LevelType::LEVEL_2, Mode::ENDLESS);
    view->update(LevelType::LEVEL_3, Mode::ENDLESS);
    ASSERT_EQ(rows->requests.size(), 3u);
    rows->answer(2, {30});  // the newest main list first
    ASSERT_EQ(rows->requests.size(), 4u);
    EXPECT_EQ(rows->requests[3].level, LevelType::LEVEL_3);
    // An outdated refresh still asks for its second list: this answer creates request 4 and the
    // next one request 5.
    rows->answer(0, {10});
    rows->answer(1, {20});
    rows->answer(4, {});  // LEVEL_1's rows around the player
    rows->answer(5, {});  // LEVEL_2's
    EXPECT_TRUE(section().is_loading_visible()) << "the stale refreshes change nothing";
    rows->answer(3, {});
    EXPECT_EQ(section().lines(), std::vector<std::string>{"30. P30 300"});
}

TEST_F(ViewFixture, WithoutSteamTheViewStaysEmptyAndAsksNothing) {
    auto offline = std::make_shared<ScriptedRows>();
    offline->available = false;
    auto* dark = static_cast<LeaderboardSidebarView*>(
        w.gui->add_child(std::make_unique<LeaderboardSidebarView>(w.services(), offline)));
    dark->update(LevelType::LEVEL_1, Mode::NORMAL);
    EXPECT_TRUE(offline->requests.empty());
    EXPECT_TRUE(dark->get_section()->lines().empty());
    EXPECT_FALSE(dark->request_type.has_value());
}

TEST(LeaderboardRowTest, TimesReadAsHoursMinutesSecondsAndWavesAsNumbers) {
    DialogWorld w;
    auto* row = static_cast<LeaderboardRow*>(w.gui->add_child(std::make_unique<LeaderboardRow>()));
    // The score type is set before update. As a time, 3723 is 1 × 3600 + 2 × 60 + 3; as a wave
    // count it stays 3723.
    row->score_type = LeaderboardRow::get_score_type(Mode::NORMAL);
    row->update(3, "Ann", 3723);
    EXPECT_EQ(row->text(), "3. Ann 01:02:03");
    EXPECT_EQ(LeaderboardRow::get_score_type(Mode::HARD), LeaderboardRow::ScoreType::TIME);
    row->score_type = LeaderboardRow::get_score_type(Mode::UNRESTRICTED_ENDLESS);
    row->update(12, "Bo", 3723, true);
    EXPECT_EQ(row->text(), "12. Bo 3723");
    EXPECT_TRUE(row->is_highlighted());
}
