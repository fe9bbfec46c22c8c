/*
 * Shows one dialog in two roles, chosen by type: taking in a pasted save string or showing one to
 * copy. build_scene makes the parts for both roles, and _ready fills in the texts and hides what
 * the role doesn't need. On import the text box is stripped of blanks and decoded by the save
 * system; a good result leaves through the import_save signal, a bad one shows the failure line.
 * The panel itself never writes a save.
 */
#include "ui/shell/import_export_web_save_panel.h"

#include "engine/scene/scene_tree.h"
#include "engine/text/translation.h"
#include "ui/project_colors.h"
#include "ui/shell/shell_layout.h"
#include "utilities/modal_service.h"
#include "utilities/save_system/save_system.h"
#include "utilities/services.h"
#include "utilities/string_utils.h"

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(ImportExportWebSavePanel)

void ImportExportWebSavePanel::bind_properties(engine::ClassBuilder<ImportExportWebSavePanel>& b) {
    b.property("type", &ImportExportWebSavePanel::type);
}

ImportExportWebSavePanel::ImportExportWebSavePanel() { set_name("ImportExportWebSavePanel"); }

void ImportExportWebSavePanel::build_scene() {
    // Keeps the children from being made twice, since _ready calls this as well.
    if (get_child_count() > 0) return;
    engine::BoxContainer* column = ShellLayout::dialog_column(*this, "Panel", {1300, 0});
    ShellLayout::label(*column, "TitleLabel", "", ShellLayout::TITLE_SIZE);
    ShellLayout::label(*column, "DescriptionLabel", "")->set_autowrap(true);
    auto* edit = column->make_child<engine::TextEdit>();
    edit->set_name("TextEdit");
    edit->set_custom_minimum_size({1160, 360});
    edit->add_theme_font_size_override("font_size", ShellLayout::SMALL_SIZE);
    // Focus selects the whole text once the click that gave it is done, so a
    // paste replaces whatever was there.
    edit->focus_entered.connect([this] {
        // The selection runs later, when the box may already be gone. The deferred call therefore
        // holds a handle and checks it instead of keeping a raw pointer.
        engine::Handle<engine::TextEdit> box(text_edit());
        if (engine::SceneTree* tree = get_tree())
            tree->call_deferred([box] {
                if (engine::TextEdit* e = box.get()) e->select_all();
            });
    }, this);
    engine::Label* failed = ShellLayout::keyed_label(*column, "ImportFailedLabel", "IMPORT_WEB_SAVE_FAILED");
    failed->add_theme_color_override("font_color", ProjectColors::FAIL_FOREGROUND);
    engine::BoxContainer* buttons = ShellLayout::row(*column, "Buttons");
    ShellLayout::keyed_button(*buttons, "CloseButton", "CLOSE")->pressed.connect([this] { on_close_pressed(); }, this);
    ShellLayout::keyed_button(*buttons, "ImportButton", "IMPORT")->pressed.connect([this] { on_import_pressed(); }, this);
}

engine::TextEdit* ImportExportWebSavePanel::text_edit() const {
    return static_cast<engine::TextEdit*>(find_child("TextEdit"));
}

bool ImportExportWebSavePanel::is_failure_shown() const {
    // The answer is read from the label itself, so there is no separate flag to keep in step with
    // it.
    auto* failed = static_cast<engine::Control*>(find_child("ImportFailedLabel"));
    return failed && failed->is_visible();
}

void ImportExportWebSavePanel::_ready() {
    build_scene();
    auto* title = static_cast<engine::Label*>(find_child("TitleLabel"));
    auto* description = static_cast<engine::Label*>(find_child("DescriptionLabel"));
    // The role is read here once, so type has to be set before the panel becomes ready. A later
    // change would leave the title, the text and the buttons as they were.
    const bool importing = type == Type::IMPORT;
    title->set_text(engine::tr(importing ? "IMPORT_WEB_SAVE" : "EXPORT_WEB_SAVE"));
    description->set_text(StringUtils::format_bbcode(
        engine::tr(importing ? "IMPORT_WEB_SAVE_DESCRIPTION" : "EXPORT_WEB_SAVE_DESCRIPTION")));
    if (!importing) {
        const SaveSystem* save = services().find<SaveSystem>();
        // Without a save system the box stays empty.
        text_edit()->set_text(save ? save->generate_web_export_string() : std::string());
        static_cast<engine::Control*>(find_child("ImportButton"))->hide();
    }
    // The failure line is built visible, so it is hidden here for both roles until an import is
    // refused.
    static_cast<engine::Control*>(find_child("ImportFailedLabel"))->hide();
}

void ImportExportWebSavePanel::on_import_pressed() {
    const SaveSystem* save = services().find<SaveSystem>();
    auto* failed = static_cast<engine::Control*>(find_child("ImportFailedLabel"));
    // The box has several lines: a string pasted broken over lines, or a line
    // break typed after it, still reads (an export string has no blanks in it).
    std::string pasted;
    // For example, "ab", a line break, "c d" and a trailing tab become "abcd" before decoding.
    for (char c : text_edit()->get_text())
        if (c != '\n' && c != '\r' && c != ' ' && c != '\t') pasted += c;
    WebSaveImport decoded = save ? save->decode_web_save(pasted) : WebSaveImport{};
    if (!decoded.ok) {
        // An empty problem text is logged as "no save system", the case in which nothing was
        // decoded at all.
        engine::log_info("Web save import refused: " + (decoded.problem.empty() ? std::string("no save system") : decoded.problem));
        failed->show();
        return;
    }
    // Clears the failure left by an earlier try. The signal goes out last, so nothing here touches
    // the panel after its listeners have run.
    failed->hide();
    import_save.emit(decoded);
}

void ImportExportWebSavePanel::on_close_pressed() {
    if (auto* modal = services().find<ModalService>()) modal->close();
}
