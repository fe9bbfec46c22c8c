#pragma once
// SettingsModal: the settings dialog the main menu opens: the settings panel
// and a back button that closes the dialog.

#include "engine/widgets/margin_container.h"

class SettingsModal : public engine::MarginContainer {
    ENGINE_CLASS(SettingsModal, engine::MarginContainer)

public:
    using Scene = engine::PackedScene<SettingsModal>;
    SettingsModal();
    void build_scene() override;
    void on_back_pressed();
};
