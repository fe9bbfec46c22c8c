#pragma once
// LeaderboardSidebarView: the leaderboard beside the level select dialog's
// content: the speedrun board of a level in NORMAL and the waves boards of
// the two endless modes, the top rows followed by the rows around the
// player. A newer refresh (another level or mode, or the friends-only box)
// makes an older one still waiting drop its rows. Its width only grows.

#include <cstdint>
#include <memory>

#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/widgets/box_container.h"
#include "engine/widgets/check_box.h"
#include "engine/widgets/label.h"
#include "levels/level_ids.h"
#include "ui/leaderboard/leaderboard_rows_source.h"
#include "ui/leaderboard/leaderboard_section.h"

class Services;

class LeaderboardSidebarView : public engine::BoxContainer {
    ENGINE_CLASS(LeaderboardSidebarView, engine::BoxContainer)

public:
    using DataRequest = LeaderboardRowsSource::DataRequest;
    static constexpr int SPEEDRUN_NOTICE_ROWS = 5;

    /// `rows` null reads Steam through the context's Leaderboard service.
    explicit LeaderboardSidebarView(Services& services, std::shared_ptr<LeaderboardRowsSource> rows = nullptr);

    // Shared by every view, and outliving them: a later dialog's view continues the count.
    static inline std::int64_t request_nonce = 0;
    static inline LevelType current_level = LevelType::LEVEL_1;
    static inline Mode current_mode = Mode::NORMAL;

    /// Unset until the view is ready; then GLOBAL, or FRIENDS with the box ticked.
    std::optional<DataRequest> request_type;
    /// The widest the view has been.
    float current_max_width = 0.0f;

    /// Shows the board of `level` in `mode`; the caller does not wait for it.
    void update(LevelType level, Mode mode);

    /// Rows fetched for the main list: 20, or 15 while the speedrun notice shows.
    int rows_to_fetch(Mode mode) const;
    bool is_speedrun_notice_visible() const;
    LeaderboardSection* get_section() const { return section_.get(); }
    engine::CheckBox* get_friends_only_checkbox() const { return friends_only_.get(); }
    engine::Label* get_title_label() const { return title_.get(); }
    engine::Label* get_subtitle_label() const { return subtitle_.get(); }

protected:
    void _ready() override;

private:
    engine::Task<> refresh(LevelType level, Mode mode);
    bool speedrun_mode() const;
    void on_friends_only_toggled(bool on);

    Services& services_;
    std::shared_ptr<LeaderboardRowsSource> rows_;
    bool steam_ = false;
    engine::Handle<engine::Label> title_;
    engine::Handle<engine::Label> subtitle_;
    engine::Handle<engine::Label> speedrun_notice_;
    engine::Handle<engine::CheckBox> friends_only_;
    engine::Handle<LeaderboardSection> section_;
    engine::Task<> refresh_task_;
};
