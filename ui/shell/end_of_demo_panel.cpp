/*
 * Makes the dialog's nodes in build_scene, then lets _ready choose texts and visibility from the
 * Build flags. has_released picks the description and shows the transfer text, is_web picks that
 * text's wording, and is_demo shows the steam button.
 */
#include "ui/shell/end_of_demo_panel.h"

#include "engine/text/translation.h"
#include "ui/shell/shell_layout.h"
#include "ui/steam_button.h"
#include "utilities/build.h"
#include "utilities/modal_service.h"
#include "utilities/services.h"
#include "utilities/string_utils.h"

ENGINE_REGISTER_CLASS(EndOfDemoPanel)

EndOfDemoPanel::EndOfDemoPanel() { set_name("EndOfDemoPanel"); }

void EndOfDemoPanel::build_scene() {
    if (get_child_count() > 0) return;
    engine::BoxContainer* column = ShellLayout::dialog_column(*this, "Panel", {1200, 0});
    ShellLayout::keyed_label(*column, "TitleLabel", "END_OF_DEMO_TITLE", ShellLayout::TITLE_SIZE);
    ShellLayout::label(*column, "DescriptionLabel", "")->set_autowrap(true);
    ShellLayout::label(*column, "TransferProgressLabel", "")->set_autowrap(true);
    auto* steam = column->make_child<SteamButton>();
    steam->set_name("SteamButton");
    // Called by hand so that the button's own nodes exist as soon as this panel is built.
    steam->build_scene();
    steam_button_ = engine::Handle<engine::Control>(steam);
    ShellLayout::keyed_button(*column, "CloseButton", "CLOSE")->pressed.connect([this] { on_close_pressed(); }, this);
}

void EndOfDemoPanel::_ready() {
    build_scene();
    const Build& build = services().build();
    static_cast<engine::Label*>(find_child("DescriptionLabel"))
        ->set_text(StringUtils::format_bbcode(
            engine::tr(build.has_released ? "END_OF_DEMO_DESCRIPTION_POST_RELEASE" : "END_OF_DEMO_DESCRIPTION")));
    auto* transfer = static_cast<engine::Label*>(find_child("TransferProgressLabel"));
    transfer->set_visible(build.has_released);
    // Set whatever has_released says; before release the label just stays hidden. A released web
    // build shows the WEB text.
    transfer->set_text(StringUtils::format_bbcode(
        engine::tr(build.is_web ? "END_OF_DEMO_PROGRESS_TRANSFER_WEB" : "END_OF_DEMO_PROGRESS_TRANSFER")));
    // The handle gives null if the button has gone, and the visibility step is then skipped.
    if (engine::Control* steam = steam_button_.get()) steam->set_visible(build.is_demo);
}

void EndOfDemoPanel::on_close_pressed() {
    if (auto* modal = services().find<ModalService>()) modal->close();
}
