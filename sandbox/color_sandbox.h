#pragma once
// ColorSandbox, a sandbox scene: every named colour of the palette, in the
// order the palette declares them, as a swatch with its name, 30 to a
// column across its `Containers` row. Clicking a swatch copies its colour.

#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/scene/canvas_item.h"

class ColorSandboxItem;

class ColorSandbox : public engine::CanvasLayer {
    ENGINE_CLASS(ColorSandbox, engine::CanvasLayer)

public:
    static constexpr int ITEMS_PER_COLUMN = 30;

    struct NamedColor {
        const char* name;
        engine::Color color;
    };
    /// The palette's named colours in declaration order.
    static const std::vector<NamedColor>& palette();

    ColorSandbox();

    /// The items in the order they were added.
    std::vector<ColorSandboxItem*> items() const;

protected:
    void _ready() override;
};
