/*
 * Shows a notice with a close button; _ready fills in the text once build_scene has made the empty
 * label.
 */
#include "ui/shell/demo_file_converted_panel.h"

#include "engine/text/translation.h"
#include "ui/shell/shell_layout.h"
#include "utilities/modal_service.h"
#include "utilities/services.h"
#include "utilities/string_utils.h"

ENGINE_REGISTER_CLASS(DemoFileConvertedPanel)

DemoFileConvertedPanel::DemoFileConvertedPanel() { set_name("DemoFileConvertedPanel"); }

void DemoFileConvertedPanel::build_scene() {
    if (get_child_count() > 0) return;
    engine::BoxContainer* column = ShellLayout::dialog_column(*this, "Panel", {1100, 0});
    ShellLayout::label(*column, "DescriptionLabel", "")->set_autowrap(true);
    ShellLayout::keyed_button(*column, "CloseButton", "CLOSE")->pressed.connect([this] { on_close_pressed(); }, this);
}

void DemoFileConvertedPanel::_ready() {
    build_scene();
    // build_scene has to come first, because the label is looked up by name and written to at
    // once. The translation goes through format_bbcode before it's shown.
    static_cast<engine::Label*>(find_child("DescriptionLabel"))
        ->set_text(StringUtils::format_bbcode(engine::tr("DEMO_FILE_CONVERTED_DESCRIPTION")));
}

void DemoFileConvertedPanel::on_close_pressed() {
    // Without a ModalService the press does nothing.
    if (auto* modal = services().find<ModalService>()) modal->close();
}
