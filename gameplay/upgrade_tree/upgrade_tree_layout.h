#pragma once
// UpgradeTreeLayout: where each upgrade's tile stands on the tree screen,
// read from content/upgrades/layout.txt ("NAME x y" a line). A bad line is
// skipped with a warning naming it; an upgrade without a line gets no tile.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/vec2.h"
#include "utilities/upgrade_types.h"

class UpgradeTreeLayout {
public:
    static constexpr std::string_view CONTENT_PATH = "upgrades/layout.txt";

    /// Reads the layout text; `source` names it in warnings.
    static UpgradeTreeLayout parse(std::string_view text, std::string_view source = "layout");
    /// Reads the content folder's layout file; empty (with a warning) when it is missing.
    static UpgradeTreeLayout load();

    std::optional<engine::Vec2> position_of(UpgradeId upgrade) const;
    const std::map<UpgradeId, engine::Vec2>& positions() const { return positions_; }
    /// Lines that were skipped, with the reason (for the content test).
    int bad_lines() const { return bad_lines_; }

private:
    std::map<UpgradeId, engine::Vec2> positions_;
    int bad_lines_ = 0;
};
