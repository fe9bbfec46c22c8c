#pragma once
// LeaderboardSection: the list of one leaderboard: a loading text, a header
// (name and value columns) and the rows, with a "..." line wherever the
// ranks jump.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/widgets/box_container.h"
#include "engine/widgets/label.h"
#include "levels/level_ids.h"

class LeaderboardSection : public engine::BoxContainer {
    ENGINE_CLASS(LeaderboardSection, engine::BoxContainer)

public:
    /// One row as the view hands it over.
    struct Entry {
        int rank = 0;  ///< the global rank
        std::string name;
        std::int64_t score = 0;
        std::uint64_t steam_id = 0;
    };

    explicit LeaderboardSection(std::uint64_t own_steam_id = 0);

    bool loading = false;
    /// The player's id: that row is highlighted.
    std::uint64_t own_steam_id = 0;

    void set_loading(bool on);
    void set_headers(Mode mode);
    /// Replaces nothing: adds the rows (call clear_rows first), "..." between rank jumps.
    void set_entries(const std::vector<Entry>& rows, Mode mode);
    void clear_rows();

    /// The lines of the list in order: each row's text, "..." or the no-entries text.
    std::vector<std::string> lines() const;
    /// Index of the highlighted row among lines(), -1 for none.
    int highlighted_line() const;
    bool is_header_visible() const;
    bool is_loading_visible() const;

protected:
    void _ready() override;

private:
    engine::Handle<engine::Label> loading_label_;
    engine::Handle<engine::BoxContainer> header_;
    engine::Handle<engine::Label> header_key_;
    engine::Handle<engine::Label> header_value_;
    engine::Handle<engine::BoxContainer> rows_;
};
