#pragma once
// ProgressBar: a Range shown as a filled bar ("background" and "fill" style boxes).

#include "engine/widgets/range.h"

namespace engine {

class ProgressBar : public Range {
    ENGINE_CLASS(ProgressBar, Range)

public:
    ProgressBar();

    /// Draw "NN%" over the bar (off by default).
    void set_show_percentage(bool show);
    bool is_percentage_shown() const { return show_percentage_; }

    Vec2 get_minimum_size() const override;
    void _draw(Canvas& canvas) override;

private:
    bool show_percentage_ = false;
};

} // namespace engine
