#pragma once
// ImportExportWebSavePanel: the box of several lines a web save's export
// string is pasted into (IMPORT), or shown in (EXPORT). Import decodes and checks the text and
// hands the save on through import_save; a text that does not decode or
// parse shows the failure line and the player may try again. The dialog
// stays open until the main menu closes it.

#include "engine/widgets/margin_container.h"
#include "engine/widgets/label.h"
#include "engine/widgets/text_edit.h"
#include "utilities/save_system/web_save_import.h"

class ImportExportWebSavePanel : public engine::MarginContainer {
    ENGINE_CLASS_WITH_PROPERTIES(ImportExportWebSavePanel, engine::MarginContainer)

public:
    using Scene = engine::PackedScene<ImportExportWebSavePanel>;
    enum class Type { IMPORT, EXPORT };

    ImportExportWebSavePanel();
    void build_scene() override;

    Type type = Type::IMPORT;

    void on_import_pressed();
    void on_close_pressed();
    engine::TextEdit* text_edit() const;
    bool is_failure_shown() const;

    engine::Signal<WebSaveImport> import_save;

protected:
    void _ready() override;
};
