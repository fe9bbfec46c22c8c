/*
 * Builds one row of a colour swatch and its label, and copies the colour as hex text when the row
 * is clicked. The child widgets let the mouse through, so the row itself receives the click
 * wherever it lands and passes it to copy_to_clipboard.
 */
#include "sandbox/color_sandbox_item.h"

#include <cctype>

#include "engine/core/log.h"
#include "engine/input/clipboard.h"
#include "engine/input/input_event.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "ui/project_colors.h"

ENGINE_REGISTER_CLASS(ColorSandboxItem)

ColorSandboxItem::ColorSandboxItem(std::string color_name, engine::Color color)
    : engine::BoxContainer(false), color_name_(std::move(color_name)), color_(color) {
    // The parameter has been moved from by now, so the body reads the member instead.
    set_name(color_name_);
    // STOP here pairs with IGNORE on the swatch and the label: both parts act as one click target.
    set_mouse_filter(MouseFilter::STOP);
    add_theme_constant_override("separation", 12);
    auto* swatch = make_child<engine::Panel>();
    swatch->set_name("Swatch");
    swatch->set_custom_minimum_size({SWATCH_SIZE, SWATCH_SIZE});
    swatch->set_mouse_filter(MouseFilter::IGNORE);
    // A thin light rim keeps dark swatches visible against the background.
    engine::StyleBox box = engine::StyleBox::make_flat(color_, 6.0f);
    box.set_border_width_all(2.0f);
    box.border_color = ProjectColors::SUBTLE_FOREGROUND_2;
    swatch->add_theme_stylebox_override("panel", box);
    auto* label = make_child<engine::Label>(color_name_);
    label->set_name("Name");
    label->set_mouse_filter(MouseFilter::IGNORE);
    label->add_theme_font_size_override("font_size", 22);
    label->add_theme_color_override("font_color", ProjectColors::FOREGROUND);
}

std::string ColorSandboxItem::hex_digits(engine::Color color) {
    std::string hex = ProjectColors::to_hex(color, false);
    // The cast matters because toupper is undefined for negative char values.
    for (char& c : hex) c = char(std::toupper(static_cast<unsigned char>(c)));
    return hex;
}

void ColorSandboxItem::copy_to_clipboard() const {
    const std::string hex = hex_digits(color_);
    engine::Clipboard::current().set_text(hex);
    engine::log_info("Copied color #" + hex + " to clipboard");
}

void ColorSandboxItem::_gui_input(const engine::InputEvent& event) {
    // Reacts to the press and not the release, so one click copies once.
    if (event.type == engine::InputEvent::Type::MOUSE_BUTTON && event.pressed &&
        event.button == engine::MouseButton::LEFT) {
        copy_to_clipboard();
        accept_event();
    }
}
