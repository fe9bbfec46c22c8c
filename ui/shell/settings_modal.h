#pragma once
// SettingsModal: the settings dialog the main menu opens: the settings panel
// and a back button that closes the dialog.

#include "engine/widgets/control.h"

class SettingsModal : public engine::Control {
    ENGINE_CLASS(SettingsModal, engine::Control)

public:
    using Scene = engine::PackedScene<SettingsModal>;
    SettingsModal();
    void build_scene() override;
    void on_back_pressed();
};
