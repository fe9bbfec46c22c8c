#pragma once
// WebExportSave: builds the export dialog of web builds in the hosting page
// itself (a dimmed overlay, a panel with the texts, the export string in a
// read-only box and a close button), above the game's canvas.

#include <string>

class WebExportSave {
public:
    /// Asks the hosting page to show the dialog; nothing without a page.
    static void open_web_modal();
    /// The page script for these texts (translated) and export string.
    static std::string build_script(const std::string& title, const std::string& description,
                                    const std::string& export_string, const std::string& close_text);
};
