#pragma once
// One token wallet: what is unspent now, what was ever earned, and its cap.

#include <string>

struct TokenEntry {
    std::string icon;                ///< icon image of the kind
    std::string thumbnail;           ///< small image of the kind
    std::string bbcode_icon_tag;     ///< inline markup tag of the icon, e.g. "[basic_token_icon]"
    int value = 0;                   ///< unspent amount
    int total = 0;                   ///< lifetime amount earned; spending never lowers it
    int max_value = 0;               ///< cap of `total` in this edition
    int max_carried_over_from_demo = 0; ///< cap applied to totals carried from a demo save
    bool show_thumbnail_in_upgrade = false;
};
