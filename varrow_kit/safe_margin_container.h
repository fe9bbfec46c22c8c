#pragma once
// SafeMarginContainer: keeps its content out of the display's unsafe edges
// (notches, rounded corners) on mobile builds. Each side's margin becomes
// the theme margin plus the inset, or the larger of the two with
// `overlap_margin`. The theme margins are taken once, so entering the tree
// again never adds the inset twice.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/math/rect2.h"
#include "engine/widgets/margin_container.h"

class SafeMarginContainer : public engine::MarginContainer {
    ENGINE_CLASS_WITH_PROPERTIES(SafeMarginContainer, engine::MarginContainer)

public:
    using Margins = std::map<std::string, int>;
    /// The display's safe area and the screen's size, in pixels.
    struct SafeArea {
        engine::Rect2 safe_area;
        engine::Vec2 screen_size;
    };
    /// Where the safe area comes from; the platform installs it. Without one
    /// the whole screen is safe.
    static std::function<SafeArea()>& safe_area_source();

    SafeMarginContainer();

    bool overlap_margin = false;

    /// Applies the insets on mobile builds; nothing elsewhere.
    void setup();
    /// The insets, keys "top", "left", "bottom" and "right".
    Margins get_safe_margins() const;
    /// The theme margins now, with the same keys.
    Margins get_current_margins() const;

protected:
    void _enter_tree() override;

private:
    std::optional<Margins> base_margins_;
};
