#pragma once
// PanelContainer: a panel ("panel" style box) whose children fill its content rect.

#include "engine/widgets/container.h"

namespace engine {

class PanelContainer : public Container {
    ENGINE_CLASS(PanelContainer, Container)

public:
    PanelContainer();

    Vec2 get_minimum_size() const override;
    void _draw(Canvas& canvas) override;

protected:
    void _sort_children() override;
};

} // namespace engine
