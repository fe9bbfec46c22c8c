#pragma once
// SaveSlotPicker: the screen of the three save slots. An empty slot starts a
// new game through the intro (written at once, so it holds the starting
// state); a slot with a save is loaded and leads to the upgrade tree. Back
// returns to the main menu; START_GAME chooses the first slot.

#include "engine/widgets/control.h"

class SaveSlot;

class SaveSlotPicker : public engine::Control {
    ENGINE_CLASS(SaveSlotPicker, engine::Control)

public:
    using Scene = engine::PackedScene<SaveSlotPicker>;
    SaveSlotPicker();
    void build_scene() override;

    void choose_slot(int index);
    void erase_slot(int index);
    void on_back_pressed();
    SaveSlot* slot_card(int index) const;

protected:
    void _ready() override;
    void _unhandled_input(const engine::InputEvent& event) override;
};
