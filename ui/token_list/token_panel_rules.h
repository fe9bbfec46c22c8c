#pragma once
// TokenPanelRules: the token panel's thresholds: when the respec button shows,
// how wide the panel is, and which kinds have a row.

#include "utilities/tokens.h"

class Upgrades;

class TokenPanelRules {
public:
    /// The respec button shows from this many BASIC tokens earned.
    static constexpr int RESPEC_MIN_BASIC_TOTAL = 10;

    static bool is_respec_visible(int basic_total) { return basic_total >= RESPEC_MIN_BASIC_TOTAL; }
    /// The panel's minimum width by the BASIC total: 460 up to 100, 600 up to 999, then 680.
    static float panel_min_width(int basic_total);
    /// TIME and CHALLENGE rows wait for their unlock milestones; others show once earned.
    static bool is_row_visible(Tokens::Types kind, int total, const Upgrades& upgrades);
};
