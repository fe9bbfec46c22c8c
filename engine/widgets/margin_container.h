#pragma once
// MarginContainer: children fill the rect less the theme constants
// margin_left, margin_top, margin_right and margin_bottom (negative margins
// let children reach beyond the container).

#include "engine/widgets/container.h"

namespace engine {

class MarginContainer : public Container {
    ENGINE_CLASS(MarginContainer, Container)

public:
    MarginContainer() = default;

    /// The four margins from the theme (overrides included), by Side.
    float get_margin(Side side) const;
    /// Shorthand for add_theme_constant_override of one side's margin.
    void set_margin(Side side, int margin);

    Vec2 get_minimum_size() const override;

protected:
    void _sort_children() override;
};

} // namespace engine
