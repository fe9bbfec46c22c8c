#pragma once
// BoxContainer: children in a row (or a column), each at least its minimum
// size; expanding children share the spare space by their stretch ratios.

#include "engine/widgets/container.h"

namespace engine {

class BoxContainer : public Container {
    ENGINE_CLASS(BoxContainer, Container)

public:
    /// Where the children sit when none expands.
    enum class AlignmentMode { BEGIN, CENTER, END };

    explicit BoxContainer(bool vertical = false);

    void set_vertical(bool vertical);
    bool is_vertical() const { return vertical_; }
    void set_alignment(AlignmentMode alignment);
    AlignmentMode get_alignment() const { return alignment_; }

    Vec2 get_minimum_size() const override;

protected:
    void _sort_children() override;

private:
    bool vertical_;
    AlignmentMode alignment_ = AlignmentMode::BEGIN;
};

} // namespace engine
