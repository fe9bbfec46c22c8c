#pragma once
// CenterContainer: each child at its minimum size, centred.

#include "engine/widgets/container.h"

namespace engine {

class CenterContainer : public Container {
    ENGINE_CLASS(CenterContainer, Container)

public:
    CenterContainer() = default;

    /// Centre the children on the container's top-left corner instead (its minimum size is then 0).
    void set_use_top_left(bool use);
    bool is_using_top_left() const { return use_top_left_; }

    Vec2 get_minimum_size() const override;

protected:
    void _sort_children() override;

private:
    bool use_top_left_ = false;
};

} // namespace engine
