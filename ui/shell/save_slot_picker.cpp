/*
 * Lays out one SaveSlot card per save slot with a back button and carries out what the cards ask
 * for. Each card reports through its pressed and erase_triggered signals, and the lambdas
 * connected here add the slot's index. Choosing a slot selects it in the SaveSystem first, then
 * either starts a new game or loads the save, and ends on the matching route.
 */
#include "ui/shell/save_slot_picker.h"

#include "engine/scene/scene_tree.h"
#include "engine/text/translation.h"
#include "ui/project_colors.h"
#include "ui/shell/save_slot.h"
#include "ui/shell/shell_layout.h"
#include "utilities/analytics_service.h"
#include "utilities/console.h"
#include "utilities/input_actions.h"
#include "utilities/router.h"
#include "utilities/save_system/save_system.h"
#include "utilities/services.h"

ENGINE_REGISTER_CLASS(SaveSlotPicker)

using Route = RouterService::Route;

SaveSlotPicker::SaveSlotPicker() : engine::Control("SaveSlotPicker") {
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
}

void SaveSlotPicker::build_scene() {
    if (get_child_count() > 0) return;
    engine::CenterContainer* center = ShellLayout::centered_screen(*this);
    engine::BoxContainer* column = ShellLayout::column(*center, "Column", 80);
    const bool portrait = services().flags().mobile;
    // Portrait cards are wide and low, so they are stacked; the others stand side by side.
    engine::BoxContainer* slots = portrait ? ShellLayout::column(*column, "SaveSlots", 80) : ShellLayout::row(*column, "SaveSlots", 80);
    for (int i = 0; i < SaveSystem::SAVE_SLOTS; ++i) {
        // The index is passed at instantiation because the card's _ready fills the display from
        // it; without it the card would show its placeholders.
        std::unique_ptr<SaveSlot> card = SaveSlot::Scene::instantiate({{"save_slot_index", std::int64_t(i)}});
        // slot_card looks the cards up under this name, so both must build it the same way.
        card->set_name("SaveSlot" + std::to_string(i));
        // i is captured by value, so each card keeps its own index after the loop has moved on.
        card->pressed.connect([this, i] { choose_slot(i); }, this);
        card->erase_triggered.connect([this, i] { erase_slot(i); }, this);
        slots->add_child(std::move(card));
    }
    auto* back_row = column->make_child<engine::CenterContainer>();
    back_row->set_name("BackRow");
    ShellLayout::keyed_button(*back_row, "BackButton", "BACK")->pressed.connect([this] { on_back_pressed(); }, this);
}

void SaveSlotPicker::_ready() {
    build_scene();
    // Needed for _unhandled_input to be called with the START_GAME action.
    set_process_unhandled_input(true);
}

SaveSlot* SaveSlotPicker::slot_card(int index) const {
    return static_cast<SaveSlot*>(find_child("SaveSlot" + std::to_string(index)));
}

void SaveSlotPicker::_unhandled_input(const engine::InputEvent& event) {
    if (!event.is_action_pressed(InputActions::START_GAME)) return;
    if (SaveSlot* first = slot_card(0)) {
        // Marked as handled before the press, so the same event is not acted on again further
        // along.
        if (engine::SceneTree* tree = get_tree()) tree->set_input_as_handled();
        first->press();
    }
}

void SaveSlotPicker::choose_slot(int index) {
    Services& s = services();
    SaveSystem* save = s.find<SaveSystem>();
    Router* router = s.find<Router>();
    // Both services are required before anything changes, so a slot is not selected without a way
    // to go on.
    if (!save || !router) return;
    // is_new_save_file, save_game and load_game take no index and work on the current slot, so
    // this has to come first.
    save->set_save_slot(index);
    if (save->is_new_save_file()) {
        router->navigate_to_route(Route::INTRO, {}, {{"screen_transition_color", ProjectColors::DARK_BACKGROUND}});
        save->save_game();
    } else {
        // Loaded before the navigation, so the upgrade tree opens on this slot's state.
        save->load_game();
        router->navigate_to_route(Route::UPGRADE_TREE);
    }
    if (auto* analytics = s.find<AnalyticsService>()) analytics->track_event("Game Start", {});
    if (Console* console = s.find<Console>()) console->breadcrumb("Game Start", {});
}

void SaveSlotPicker::erase_slot(int index) {
    // Clears by index and leaves the selected slot alone. The card is not refreshed from here; it
    // does that itself once its shrinking animation is over.
    if (SaveSystem* save = services().find<SaveSystem>()) save->clear_save_file(index);
}

void SaveSlotPicker::on_back_pressed() {
    if (auto* router = services().find<Router>()) router->navigate_to_route(Route::MAIN_MENU);
}
