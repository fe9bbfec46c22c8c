#pragma once
// GridContainer: children fill rows of `columns` cells. A column is as wide as
// its widest child and a row as tall as its tallest; columns (rows) holding an
// expanding child share the spare width (height) equally.

#include "engine/widgets/container.h"

namespace engine {

class GridContainer : public Container {
    ENGINE_CLASS(GridContainer, Container)

public:
    GridContainer() = default;

    /// At least 1.
    void set_columns(int columns);
    int get_columns() const { return columns_; }

    Vec2 get_minimum_size() const override;

protected:
    void _sort_children() override;

private:
    struct Lines {
        std::vector<float> col_min, row_min;
        std::vector<bool> col_expand, row_expand;
    };
    Lines measure(const std::vector<Control*>& kids) const;

    int columns_ = 1;
};

} // namespace engine
