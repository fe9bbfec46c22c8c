/*
 * Shows one leaderboard as a loading text, a column header and a container of rows. A caller turns
 * loading on, clears the rows, then turns loading off and hands over the entries, which become row
 * widgets with plain labels between them. The row container's children are the only record of the
 * list, so lines() and highlighted_line() read the widgets back.
 */
#include "ui/leaderboard/leaderboard_section.h"

#include "engine/text/translation.h"
#include "ui/dialog_widgets.h"
#include "ui/leaderboard/leaderboard_row.h"
#include "ui/project_colors.h"

ENGINE_REGISTER_CLASS(LeaderboardSection)

namespace {
constexpr const char* ELLIPSIS = "...";
constexpr const char* NO_ENTRIES_NAME = "NoEntries";
}

LeaderboardSection::LeaderboardSection(std::uint64_t own_id) : engine::BoxContainer(true), own_steam_id(own_id) {
    set_name("LeaderboardSection");
    add_theme_constant_override("separation", 6);
    set_mouse_filter(MouseFilter::IGNORE);
    loading_label_ = DialogWidgets::label(this, "LoadingLabel", "", 30, ProjectColors::SUBTLE_FOREGROUND);
    header_ = DialogWidgets::box(this, "HeaderContainer", false, 12);
    header_key_ = DialogWidgets::label(header_.get(), "HeaderKey", "", 26, ProjectColors::SUBTLE_FOREGROUND_2);
    header_key_->set_h_size_flags(SIZE_EXPAND_FILL);
    header_value_ = DialogWidgets::label(header_.get(), "HeaderValue", "", 26, ProjectColors::SUBTLE_FOREGROUND_2);
    rows_ = DialogWidgets::box(this, "LeaderboardRowContainer", true, 4);
}

void LeaderboardSection::_ready() {
    // The text may end in an ellipsis of its own; the section adds exactly one.
    std::string text = engine::tr("LOADING");
    // Whichever ending the translation has is cut off before the dots are added: "Loading..."
    // becomes "Loading" and then "Loading..." again, while a text without dots just gains them.
    for (const std::string tail : {"\u2026", "..."})
        if (text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0)
            text.erase(text.size() - tail.size());
    loading_label_->set_text(text + "...");
    clear_rows();
    // Applies the public field's current value to the label, which covers a value assigned before
    // the section was ready.
    set_loading(loading);
    header_->set_visible(false);
}

void LeaderboardSection::set_loading(bool on) {
    loading = on;
    loading_label_->set_visible(on);
    // Turning loading off does not bring the header back; set_entries() does that once there are
    // rows to head.
    if (on) header_->set_visible(false);
}

void LeaderboardSection::set_headers(Mode mode) {
    header_key_->set_text(engine::tr("LEADERBOARD_HEADER_NAME"));
    header_value_->set_text(engine::tr("LEADERBOARD_HEADER_VALUE_" + std::string(mode_name(mode))));
}

void LeaderboardSection::set_entries(const std::vector<Entry>& rows, Mode mode) {
    const Entry* previous = nullptr;
    for (const Entry& row : rows) {
        // Ranks 1, 2, 3, 57 get the dots before 57, as 57 is not 3 + 1. The first row never gets
        // them, whatever its rank.
        if (previous && row.rank != previous->rank + 1)
            DialogWidgets::label(rows_.get(), "Ellipsis", ELLIPSIS, 30, ProjectColors::SUBTLE_FOREGROUND);
        auto* line = DialogWidgets::named<LeaderboardRow>(rows_.get(), "LeaderboardRow");
        // Must come before update(), which formats the score by this type.
        line->score_type = LeaderboardRow::get_score_type(mode);
        // An own id of 0 means unknown, so it must not match an entry whose steam_id was left at
        // its default 0.
        line->update(row.rank, row.name, row.score, own_steam_id != 0 && row.steam_id == own_steam_id);
        previous = &row;
    }
    set_headers(mode);
    // With no entries the header would stand over nothing, so a single label takes the place of
    // the rows.
    if (rows.empty()) {
        DialogWidgets::label(rows_.get(), NO_ENTRIES_NAME, engine::tr("NO_LEADERBOARD_ENTRIES"), 32,
                             ProjectColors::SUBTLE_FOREGROUND);
        header_->set_visible(false);
    } else {
        header_->set_visible(true);
    }
}

void LeaderboardSection::clear_rows() {
    // Taken out at once, so a refill in the same step never counts the old rows.
    std::vector<engine::Node*> old;
    // The children are gathered first because remove_child() changes the very list this loop
    // walks.
    for (const auto& child : rows_->children()) old.push_back(child.get());
    for (engine::Node* child : old) rows_->remove_child(child);
}

std::vector<std::string> LeaderboardSection::lines() const {
    std::vector<std::string> out;
    for (const auto& child : rows_->children()) {
        if (auto* row = dynamic_cast<const LeaderboardRow*>(child.get())) out.push_back(row->text());
        else if (auto* l = dynamic_cast<const engine::Label*>(child.get())) out.push_back(l->get_text());
    }
    return out;
}

// Counts each child, the "..." labels included, to stay in step with lines(): for rows 1, 2,
// "...", 57 with 57 highlighted the result is 3.
int LeaderboardSection::highlighted_line() const {
    int i = 0;
    for (const auto& child : rows_->children()) {
        if (auto* row = dynamic_cast<const LeaderboardRow*>(child.get()); row && row->is_highlighted()) return i;
        ++i;
    }
    return -1;
}

bool LeaderboardSection::is_header_visible() const { return header_->is_visible(); }
bool LeaderboardSection::is_loading_visible() const { return loading_label_->is_visible(); }
