/*
 * Fetches the rows of a level's board and shows them under a title, a subtitle and a friends-only
 * box. update() starts refresh(), a coroutine that awaits two fetches in turn, merges their rows
 * and passes them to the section. Since other refreshes can start during those waits, each takes a
 * number from a shared counter and gives up if that number is no longer the latest. Nothing is
 * fetched until _ready() has found the source available and set the request type.
 */
#include "ui/leaderboard/leaderboard_sidebar_view.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/text/translation.h"
#include "ui/dialog_widgets.h"
#include "ui/leaderboard/steam_leaderboard_rows.h"
#include "ui/project_colors.h"
#include "utilities/leaderboard.h"
#include "utilities/services.h"
#include "utilities/settings.h"
#include "utilities/user_preferences.h"

ENGINE_REGISTER_CLASS(LeaderboardSidebarView)

LeaderboardSidebarView::LeaderboardSidebarView(Services& services, std::shared_ptr<LeaderboardRowsSource> rows)
    : engine::BoxContainer(true), services_(services), rows_(std::move(rows)) {
    set_name("LeaderboardSidebarView");
    if (!rows_) rows_ = std::make_shared<SteamLeaderboardRows>(services);
    add_theme_constant_override("separation", 10);
    set_mouse_filter(MouseFilter::IGNORE);
    set_custom_minimum_size({420, 0});
    title_ = DialogWidgets::label(this, "TitleLabel", "", 40, ProjectColors::FOREGROUND);
    subtitle_ = DialogWidgets::label(this, "SubtitleLabel", "", 26, ProjectColors::SUBTLE_FOREGROUND);
    subtitle_->set_autowrap(true);
    speedrun_notice_ =
        DialogWidgets::label(this, "SpeedrunNotice", engine::tr("LEADERBOARD_SPEEDRUN_NOTICE"), 24,
                             ProjectColors::HIGHLIGHTED_FOREGROUND_2);
    speedrun_notice_->set_autowrap(true);
    speedrun_notice_->set_visible(false);
    friends_only_ = DialogWidgets::named<engine::CheckBox>(this, "FriendsOnlyCheckbox",
                                                           engine::tr("LEADERBOARD_FRIENDS_ONLY"));
    friends_only_->add_theme_font_size_override("font_size", 26);
    auto* container = DialogWidgets::named<engine::BoxContainer>(this, "LeaderboardSectionContainer", true);
    container->set_mouse_filter(MouseFilter::IGNORE);
    section_ = static_cast<LeaderboardSection*>(container->add_child(std::make_unique<LeaderboardSection>()));
    section_->set_name("MainLeaderboardSection");
}

void LeaderboardSidebarView::_ready() {
    steam_ = rows_->is_available();
    if (!steam_) return;
    request_type = DataRequest::GLOBAL;
    // The section was built with id 0, so it needs the real id before the first rows arrive or the
    // player's row would not be highlighted.
    section_->own_steam_id = rows_->get_own_steam_id();
    section_->clear_rows();
    section_->set_loading(true);
    friends_only_->toggled.connect([this](bool on) { on_friends_only_toggled(on); }, this);
}

// Missing settings or preferences count as speedrun mode being off, so the notice then shows in
// NORMAL.
bool LeaderboardSidebarView::speedrun_mode() const {
    Settings* settings = services_.find<Settings>();
    return settings && settings->user_prefs && settings->user_prefs->speedrun_mode;
}

bool LeaderboardSidebarView::is_speedrun_notice_visible() const { return speedrun_notice_->is_visible(); }

int LeaderboardSidebarView::rows_to_fetch(Mode mode) const {
    // Uses the same condition that shows the notice in refresh(); the two must change together, or
    // the shortened list no longer matches the space the notice takes.
    const bool notice = mode == Mode::NORMAL && !speedrun_mode();
    return Leaderboard::NUM_ENTRIES_TO_FETCH - (notice ? SPEEDRUN_NOTICE_ROWS : 0);
}

void LeaderboardSidebarView::update(LevelType level, Mode mode) {
    if (!steam_ || !request_type) return;
    refresh_task_ = refresh(level, mode);
}

engine::Task<> LeaderboardSidebarView::refresh(LevelType level, Mode mode) {
    section_->set_loading(true);
    section_->clear_rows();
    current_level = level;
    current_mode = mode;
    // Taken before the first wait. If this refresh holds 7 and another starts, the counter becomes
    // 8 and this one stops at the check below. The counter is static, so a refresh in another view
    // also outdates this one.
    const std::int64_t nonce = ++request_nonce;

    speedrun_notice_->set_visible(mode == Mode::NORMAL && !speedrun_mode());
    const std::string mode_key(mode_name(mode));
    title_->set_text(engine::tr("LEADERBOARD_TITLE_" + mode_key));
    subtitle_->set_text(engine::tr("LEADERBOARD_SUBTITLE_" + mode_key));

    // The local copy keeps the source alive across the waits, independently of the member.
    std::shared_ptr<LeaderboardRowsSource> rows = rows_;
    LeaderboardResult main = co_await rows->get_leaderboard(level, *request_type, mode, rows_to_fetch(mode));
    LeaderboardResult around =
        co_await rows->get_leaderboard(level, DataRequest::GLOBAL_AROUND_USER, mode, Leaderboard::NUM_ENTRIES_TO_FETCH);

    // A newer refresh has started: its rows are the ones to show.
    if (nonce != request_nonce || current_level != level || current_mode != mode) co_return;

    // Comes after the check for a newer refresh, so an outdated one cannot hide the loading text
    // of the one still running.
    section_->set_loading(false);
    // Without a board handle the section stays empty, and the no-entries text is not shown either.
    if (!main.this_handle) co_return;

    std::vector<LeaderboardSection::Entry> entries;
    int highest_rank = 0;
    for (const Steamworks::Api::Entry& e : main.leaderboard_entries) {
        entries.push_back({e.global_rank, rows->get_persona_name(e.steam_id), e.score, e.steam_id});
        highest_rank = std::max(highest_rank, e.global_rank);
    }
    // Only ranks below the main list's last one are added, which avoids showing a player twice.
    // With main ranks 1 to 20 and surrounding ranks 15 to 34, ranks 21 to 34 are added; with 50 to
    // 69 all are, and the section marks the jump from 20 to 50. An empty main list leaves
    // highest_rank at 0, so all positive ranks pass.
    for (const Steamworks::Api::Entry& e : around.leaderboard_entries)
        if (e.global_rank > highest_rank)
            entries.push_back({e.global_rank, rows->get_persona_name(e.steam_id), e.score, e.steam_id});

    // set_entries() only appends, so the list has to be empty before it.
    section_->clear_rows();
    section_->set_entries(entries, mode);

    // The largest width so far becomes the minimum: after a board 500 wide, a narrower one still
    // gets 500, so the layout does not shrink between boards. The minimum height is kept as it
    // was.
    current_max_width = std::max({current_max_width, get_size().x, get_combined_minimum_size().x});
    set_custom_minimum_size({current_max_width, get_custom_minimum_size().y});
}

// The request type is set first because refresh() reads it for the main list. The level and mode
// are the shared ones left by the latest refresh, and the new refresh outdates one still waiting
// with the other type.
void LeaderboardSidebarView::on_friends_only_toggled(bool on) {
    request_type = on ? DataRequest::FRIENDS : DataRequest::GLOBAL;
    update(current_level, current_mode);
}
