#pragma once
// ShellLayout: the few building blocks every shell screen and dialog is made
// of (a dialog panel, a column, a caption, a button), so they all look alike.

#include <memory>
#include <string>

#include "engine/widgets/box_container.h"
#include "engine/widgets/label.h"
#include "engine/widgets/center_container.h"
#include "engine/widgets/panel_container.h"
#include "ui/project_button.h"

class HoldButton;

class ShellLayout {
public:
    static constexpr int TITLE_SIZE = 76;
    static constexpr int TEXT_SIZE = 40;
    static constexpr int SMALL_SIZE = 32;
    /// Side of a check box's box beside texts of SMALL_SIZE.
    static constexpr int CHECK_SIZE = 36;

    /// A rounded dialog panel of at least `min_size`, holding a column that is returned.
    static engine::BoxContainer* dialog_column(engine::Node& parent, const std::string& name, engine::Vec2 min_size);
    /// A column of children, `separation` apart.
    static engine::BoxContainer* column(engine::Node& parent, const std::string& name, int separation = 16);
    static engine::BoxContainer* row(engine::Node& parent, const std::string& name, int separation = 16);
    /// A centred, wrapping caption.
    static engine::Label* label(engine::Node& parent, const std::string& name, const std::string& text,
                                int font_size = TEXT_SIZE);
    static ProjectButton* button(engine::Node& parent, const std::string& name, const std::string& text);
    /// The same two with the text of a translation key, kept through a language switch.
    static engine::Label* keyed_label(engine::Node& parent, const std::string& name, const std::string& key,
                                      int font_size = TEXT_SIZE);
    static ProjectButton* keyed_button(engine::Node& parent, const std::string& name, const std::string& key);
    /// A button that must be held to act (erasing, replacing a save).
    static HoldButton* hold_button(engine::Node& parent, const std::string& name, const std::string& text);
    /// A full-screen plain background of `color`.
    static void background(engine::Node& parent, engine::Color color);
    /// A whole screen: the plain background, then a full-screen "Center" container that
    /// holds the screen's content in the middle and lets the pointer through around it.
    static engine::CenterContainer* centered_screen(engine::Control& screen);
};
