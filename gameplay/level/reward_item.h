#pragma once
// One row of a level's rewards, as the level end dialog shows it: what was
// given (a count, a percentage, a gem amount) and the tokens it pays.
// Absent fields take the dialog's defaults.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/math/color.h"
#include "levels/token_kind.h"

struct RewardItem {
    /// Translation key of the row's title.
    std::string title;
    /// Values for the translated title's placeholders.
    std::map<std::string, std::string> title_data;
    std::string input_text;
    /// Icon beside the input text (a resource path); empty for none.
    std::string input_icon;
    std::optional<engine::Color> input_modulate;
    std::int64_t token_count = 0;
    std::optional<TokenKind> token_type;
    /// Show only the input side; absent means true in endless modes, false otherwise.
    std::optional<bool> input_only;
};
