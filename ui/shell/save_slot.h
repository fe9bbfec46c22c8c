#pragma once
#include "engine/widgets/margin_container.h"
// SaveSlot: the card of one save slot on the slot picker: its number, the
// time played, the completion and the token totals, or the empty-slot
// content. Clicking it chooses the slot; holding its erase button erases it.

#include <cstdint>

#include "engine/core/object.h"
#include "engine/widgets/panel_container.h"
#include "ui/hold_button.h"

class Spring;

class SaveSlot : public engine::MarginContainer {
    ENGINE_CLASS_WITH_PROPERTIES(SaveSlot, engine::MarginContainer)

public:
    using Scene = engine::PackedScene<SaveSlot>;
    static constexpr engine::Vec2 PANEL_MIN_SIZE{600, 500};
    static constexpr engine::Vec2 CARD_MIN_SIZE{600, 650};
    static constexpr engine::Vec2 PORTRAIT_PANEL_MIN_SIZE{800, 300};
    static constexpr engine::Vec2 PORTRAIT_CARD_MIN_SIZE{800, 350};
    static constexpr double HOVER_SCALE = 1.1;

    SaveSlot();
    void build_scene() override;

    std::int64_t save_slot_index = -1;

    /// Fills the card from the slot's summary.
    void update_display();
    /// Chooses the slot as a click does (the START_GAME action on the first card).
    void press();

    engine::Signal<> pressed;
    engine::Signal<> erase_triggered;

protected:
    void _ready() override;

private:
    void on_panel_input(const engine::InputEvent& event);
    void on_erase_held();
    void on_hold_progress(double progress);

    engine::Handle<Spring> scale_spring_;
    engine::Handle<Spring> erase_spring_;
    bool following_hold_ = true;
};
