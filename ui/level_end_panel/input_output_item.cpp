/*
 * Lays out one reward row and brings it in after a delay. The constructor builds every part,
 * invisible; the owner then sets the public fields and adds the row to the tree. _ready() copies
 * the fields into the widgets, hides the parts that do not apply and starts appear(), which
 * animates the row and tells listeners about it.
 */
#include "ui/level_end_panel/input_output_item.h"

#include <algorithm>

#include "effects/audio.h"
#include "effects/transition.h"
#include "engine/scene/scene_tree.h"
#include "engine/widgets/margin_container.h"
#include "ui/dialog_widgets.h"
#include "ui/project_colors.h"
#include "ui/token_glyph.h"
#include "utilities/services.h"

ENGINE_REGISTER_CLASS(InputOutputItem)

namespace {
constexpr float ICON_SIZE = 40.0f;
}

InputOutputItem::InputOutputItem() : engine::BoxContainer(true) {
    set_name("InputOutputItem");
    add_theme_constant_override("separation", 6);
    set_mouse_filter(MouseFilter::IGNORE);
    title_label_ = DialogWidgets::label(this, "TitleLabel", "", 28, ProjectColors::SUBTLE_FOREGROUND);
    auto* line = DialogWidgets::box(this, "Line", false, 14);

    input_section_ = DialogWidgets::box(line, "InputSection", false, 8);
    auto* input_icon_box = DialogWidgets::named<engine::Control>(input_section_.get(), "InputIconContainer");
    input_icon_box->set_custom_minimum_size({ICON_SIZE, ICON_SIZE});
    input_icon_box->set_mouse_filter(MouseFilter::IGNORE);
    input_icon_ = DialogWidgets::named<engine::Panel>(input_icon_box, "InputIcon");
    input_icon_->set_mouse_filter(MouseFilter::IGNORE);
    input_text_ = DialogWidgets::label(input_section_.get(), "InputTextLabel", "", 34, ProjectColors::FOREGROUND);

    auto* arrow_box = DialogWidgets::margins(line, "ArrowMarginContainer", 0);
    arrow_box->add_theme_constant_override("margin_left", 6);
    arrow_box->add_theme_constant_override("margin_right", 6);
    DialogWidgets::label(arrow_box, "Arrow", "\u2192", 34, ProjectColors::SUBTLE_FOREGROUND_2);
    arrow_ = arrow_box;

    output_section_ = DialogWidgets::box(line, "OutputSection", false, 8);
    auto* output_icon_box = DialogWidgets::named<engine::Control>(output_section_.get(), "OutputIconContainer");
    output_icon_box->set_custom_minimum_size({ICON_SIZE, ICON_SIZE});
    output_icon_box->set_mouse_filter(MouseFilter::IGNORE);
    output_glyph_ = DialogWidgets::named<TokenGlyph>(output_icon_box, "OutputIcon");
    output_text_ = DialogWidgets::label(output_section_.get(), "OutputTextLabel", "", 34, ProjectColors::FOREGROUND);
    set_modulate(engine::Color(1, 1, 1, 0));
}

void InputOutputItem::_ready() {
    title_label_->set_text(title);
    output_text_->set_text(output_text);
    // Icons fill the width of their containers.
    output_glyph_->set_size({ICON_SIZE, ICON_SIZE});
    if (output_icon) output_glyph_->set_token_type(*output_icon);
    // Only the glyph is hidden; its 40 by 40 container stays and still takes up room before the
    // text.
    output_glyph_->set_visible(output_icon.has_value());
    // No input text hides the whole section, even when an input icon is set. The arrow is not
    // affected; that depends on input_only.
    if (input_text.empty()) {
        input_section_->set_visible(false);
    } else {
        input_text_->set_text(input_text);
        input_icon_->set_size({ICON_SIZE, ICON_SIZE});
        // Half of 40 as the corner radius turns the square panel into a disc.
        input_icon_->add_theme_stylebox_override("panel", DialogWidgets::flat(input_modulate, ICON_SIZE / 2, 0));
        // Hides the container and not just the icon, so a row without an icon does not keep an
        // empty 40-pixel slot.
        input_icon_->get_parent_control()->set_visible(!input_icon.empty());
    }
    output_section_->set_visible(!input_only);
    arrow_->set_visible(!input_only);
    set_scale({START_SCALE, START_SCALE});
    appear_task_ = appear();
}

engine::Task<> InputOutputItem::appear() {
    co_await engine::wait_seconds(animation_delay, true);
    const engine::Vec2 size = get_size();
    // The size is read after the wait, when layout has settled. A row of 400 by 100 gets the pivot
    // (200, 125), 25 below its lower edge, so growing from half size also makes it rise.
    set_pivot_offset({size.x / 2, size.y + PIVOT_BELOW});
    const engine::Handle<engine::Object> self(this);
    Transition::create({.add_to = this, .animated_node = {self}, .animated_prop = "modulate:a", .start = 0.0,
                        .target = 1.0, .duration = FADE_SECONDS});
    // Width and height have their own stiffness and damping, so the two axes do not swing in step.
    Spring::create({.add_to = this,
                    .animated_node = {self},
                    .animated_prop = "scale",
                    .start = engine::Vec2{START_SCALE, START_SCALE},
                    .target = engine::Vec2{1, 1},
                    .stiffness = engine::Vec2{200, 250},
                    .damping = engine::Vec2{13, 16}});
    // The pitch climbs by 0.05 per row: 0.65 for index 0, 0.80 for index 3, and 1.0 from index 7
    // on.
    if (Services* s = Services::current())
        if (Audio* audio = s->find<Audio>())
            audio->play_fx(Audio::sfx::SHOOT, {.volume_db = -5.0, .pitch_scale = std::min(0.65 + 0.05 * index, 1.0)});
    // Set before the signal, so a listener that asks has_appeared() gets true. Both come when the
    // animations start, not when they end.
    appeared_ = true;
    appeared.emit();
}
