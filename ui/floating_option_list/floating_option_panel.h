#pragma once
// FloatingOptionPanel: the panel of a floating option item. While it is
// shrunk to nothing (closed, or waiting for its turn to grow) it takes no
// pointer: a panel of scale 0 would otherwise map every screen point onto
// its corner and swallow clicks meant for the map.

#include "engine/widgets/panel_container.h"

class FloatingOptionPanel : public engine::PanelContainer {
    ENGINE_CLASS(FloatingOptionPanel, engine::PanelContainer)

public:
    /// Below this scale on either axis the panel is too small to point at.
    static constexpr float MIN_PICKABLE_SCALE = 0.05f;

    bool _has_point(engine::Vec2 local) const override;
};
