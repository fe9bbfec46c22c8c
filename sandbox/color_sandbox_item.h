#pragma once
// ColorSandboxItem: one named colour of the palette as a swatch with its
// name. A left click copies the colour to the clipboard as six upper-case
// hexadecimal digits ("F19A0E", no alpha) and logs it.

#include <string>

#include "engine/math/color.h"
#include "engine/widgets/box_container.h"

class ColorSandboxItem : public engine::BoxContainer {
    ENGINE_CLASS(ColorSandboxItem, engine::BoxContainer)

public:
    static constexpr float SWATCH_SIZE = 36.0f;

    ColorSandboxItem(std::string color_name, engine::Color color);

    const std::string& color_name() const { return color_name_; }
    engine::Color color() const { return color_; }
    /// "RRGGBB" of the colour, upper case.
    static std::string hex_digits(engine::Color color);
    /// What a left click does: copies the colour and logs "Copied color #RRGGBB to clipboard".
    void copy_to_clipboard() const;

protected:
    void _gui_input(const engine::InputEvent& event) override;

private:
    std::string color_name_;
    engine::Color color_;
};
