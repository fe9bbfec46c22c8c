#pragma once
// RespecOnboardingPanel: explains the respec; a panel whose only behaviour is its close button (nothing opens it yet).

#include "engine/widgets/margin_container.h"

class RespecOnboardingPanel : public engine::MarginContainer {
    ENGINE_CLASS(RespecOnboardingPanel, engine::MarginContainer)

public:
    using Scene = engine::PackedScene<RespecOnboardingPanel>;
    RespecOnboardingPanel();
    void build_scene() override;
    void on_close_pressed();

protected:
    void _ready() override;
};
