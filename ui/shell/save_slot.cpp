/*
 * Draws one save slot as a card and turns mouse input on it into two signals, pressed and
 * erase_triggered; the owner of the card does the actual loading and erasing. build_scene lays out
 * the nodes, _ready creates two springs that scale the panel and the erase button's holder, and
 * update_display fills the card from the SaveSystem's summary. Hovering, pressing and holding the
 * erase button all steer the same panel spring, so following_hold_ shuts out hold progress while
 * the erase animation owns it.
 */
#include "ui/shell/save_slot.h"

#include <cmath>

#include "effects/audio.h"
#include "effects/spring.h"
#include "engine/text/translation.h"
#include "engine/widgets/grid_container.h"
#include "ui/level_select_panel/small_token_list_item.h"
#include "ui/project_colors.h"
#include "ui/shell/shell_layout.h"
#include "utilities/save_system/save_system.h"
#include "utilities/services.h"
#include "utilities/string_utils.h"
#include "utilities/tokens.h"

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(SaveSlot)

void SaveSlot::bind_properties(engine::ClassBuilder<SaveSlot>& b) {
    // The name is the key under which a creator passes the index at instantiation, so the two must
    // stay equal.
    b.property("save_slot_index", &SaveSlot::save_slot_index);
}

SaveSlot::SaveSlot() { set_name("SaveSlot"); }

void SaveSlot::build_scene() {
    if (get_child_count() > 0) return;
    // Portrait (handheld) cards put the panel and the erase button side by side.
    const bool portrait = services().flags().mobile;
    // The same nodes are built for both layouts; the sizes, the direction of the card, the token
    // columns and the erase button are what differ.
    set_custom_minimum_size(portrait ? PORTRAIT_CARD_MIN_SIZE : CARD_MIN_SIZE);
    engine::BoxContainer* card =
        portrait ? ShellLayout::row(*this, "Card", 80) : ShellLayout::column(*this, "Card", 48);
    auto* panel = card->make_child<engine::PanelContainer>();
    panel->set_name("SaveSlotPanel");
    panel->set_custom_minimum_size(portrait ? PORTRAIT_PANEL_MIN_SIZE : PANEL_MIN_SIZE);
    engine::StyleBox style = engine::StyleBox::make_flat(ProjectColors::SHADOW, 28.0f, 48.0f);
    for (float& m : style.content_margin) m = 48.0f;
    panel->add_theme_stylebox_override("panel", style);
    // The panel is no button, so its raw input is filtered in on_panel_input.
    panel->gui_input.connect([this](const engine::InputEvent& e) { on_panel_input(e); }, this);
    // The springs are created in _ready, after this connection is made, so the handle is tested at
    // each use.
    panel->mouse_entered.connect([this] { if (Spring* s = scale_spring_.get()) s->set_target(engine::Vec2{1.1f, 1.1f}); }, this);
    panel->mouse_exited.connect([this] { if (Spring* s = scale_spring_.get()) s->set_target(engine::Vec2{1, 1}); }, this);
    engine::BoxContainer* column = ShellLayout::column(*panel, "Column", 18);
    // The containers over the panel ignore the mouse, so that a click on them still reaches the
    // panel's gui_input.
    column->set_mouse_filter(MouseFilter::IGNORE);
    ShellLayout::label(*column, "SaveSlotLabel", "?", ShellLayout::TITLE_SIZE);
    ShellLayout::label(*column, "TimePlayedLabel", "00:00:00");
    ShellLayout::label(*column, "ProgressLabel", "0%");
    engine::BoxContainer* empty = ShellLayout::column(*column, "NoDataContainer", 8);
    empty->set_mouse_filter(MouseFilter::IGNORE);
    ShellLayout::keyed_label(*empty, "NoDataLabel", "SAVE_SLOT_EMPTY");
    engine::BoxContainer* tokens = ShellLayout::column(*column, "TokenListVBox", 8);
    tokens->set_mouse_filter(MouseFilter::IGNORE);
    auto* grid = tokens->make_child<engine::GridContainer>();
    grid->set_name("TokenGrid");
    grid->set_columns(portrait ? 3 : 2);
    grid->set_mouse_filter(MouseFilter::IGNORE);
    grid->set_h_size_flags(SIZE_SHRINK_CENTER);

    auto* erase_holder = card->make_child<engine::CenterContainer>();
    erase_holder->set_name("EraseSlotButtonContainer");
    HoldButton* erase = ShellLayout::hold_button(*erase_holder, "EraseSlotButton", portrait ? "X" : engine::tr("SAVE_SLOT_ERASE"));
    if (portrait) {
        // A small delete mark without its caption.
        erase->set_custom_minimum_size({120, 92});
    }
    erase->hold_pressed.connect([this] { on_erase_held(); }, this);
    erase->held_time_progress.connect([this](double p) { on_hold_progress(p); }, this);
}

void SaveSlot::_ready() {
    build_scene();
    auto* panel = static_cast<engine::Control*>(find_child("SaveSlotPanel"));
    auto* erase_holder = static_cast<engine::Control*>(find_child("EraseSlotButtonContainer"));
    // Both springs start at rest at full size, so nothing moves until a handler sets a target or
    // adds velocity.
    SpringOptions card;
    card.add_to = this;
    card.start = engine::Vec2{1, 1};
    card.target = engine::Vec2{1, 1};
    card.stiffness = 250.0;
    card.damping = 17.0;
    engine::Handle<engine::Control> p(panel);
    // The callback holds a handle, so a panel that is already gone is skipped. The pivot is worked
    // out on each step because layout may change the size: a 600 by 500 panel scales about (300,
    // 250), its centre.
    card.animated_callback = [p](const AnimatedValue& v) {
        if (engine::Control* c = p.get()) {
            c->set_pivot_offset(c->get_size() * 0.5f);
            c->set_scale(v.as_vec2());
        }
    };
    scale_spring_ = engine::Handle<Spring>(Spring::create(card));
    // The copy keeps start, target and stiffness. The higher damping lets the holder settle with
    // less swing than the panel, and the callback must be replaced, or this spring would scale the
    // panel as well.
    SpringOptions holder = card;
    holder.damping = 30.0;
    engine::Handle<engine::Control> h(erase_holder);
    holder.animated_callback = [h](const AnimatedValue& v) {
        if (engine::Control* c = h.get()) {
            c->set_pivot_offset(c->get_size() * 0.5f);
            c->set_scale(v.as_vec2());
        }
    };
    erase_spring_ = engine::Handle<Spring>(Spring::create(holder));
    // Comes last because it needs the built nodes; save_slot_index has to be set by then.
    update_display();
}

void SaveSlot::update_display() {
    auto label = [this](const char* name) { return static_cast<engine::Label*>(find_child(name)); };
    auto control = [this](const char* name) { return static_cast<engine::Control*>(find_child(name)); };
    // With the default index of -1 the card belongs to no slot and shows placeholders, without
    // asking the SaveSystem.
    if (save_slot_index < 0) {
        label("SaveSlotLabel")->set_text("?");
        label("TimePlayedLabel")->set_text("00:00:00");
        label("ProgressLabel")->set_text("0%");
        return;
    }
    const SaveSystem* save = services().find<SaveSystem>();
    const SaveFileInfo info = save ? save->get_save_file_info(int(save_slot_index)) : SaveFileInfo{};
    // Slots count from 0 but are shown from 1: index 0 reads as number 1.
    label("SaveSlotLabel")->set_text(engine::tr_format("SAVE_NUMBER", {{"save_slot_number", std::to_string(save_slot_index + 1)}}));
    auto* erase = static_cast<HoldButton*>(find_child("EraseSlotButton"));
    const bool exists = info.exists;
    control("TimePlayedLabel")->set_visible(exists);
    control("ProgressLabel")->set_visible(exists);
    control("TokenListVBox")->set_visible(exists);
    control("NoDataContainer")->set_visible(!exists);
    if (!exists) {
        erase->disable(false);
        // An empty slot's button is made fully transparent, not hidden, so it keeps its place and
        // the card does not change its layout.
        erase->set_modulate(engine::Color(1, 1, 1, 0));
        return;
    }
    erase->enable();
    // Handheld cards show the small delete mark at three quarters.
    erase->set_modulate(engine::Color(1, 1, 1, services().flags().mobile ? 0.75f : 1.0f));
    label("TimePlayedLabel")->set_text(StringUtils::format_time(double(info.play_time)));
    // The fraction is rounded to a whole percent: 0.346 becomes 34.6 and shows as 35%.
    const long percent = std::lround(info.completion_percentage * 100.0);
    label("ProgressLabel")->set_text(
        engine::tr_format("SAVE_COMPLETED_PERCENTAGE", {{"percentage_completed", std::to_string(percent) + "%"}}));
    // The test uses the unrounded fraction, so 0.996 shows as 100% but does not get the highlight
    // of a complete save.
    if (info.completion_percentage >= 1.0)
        label("ProgressLabel")->add_theme_color_override("font_color", ProjectColors::HIGHLIGHTED_FOREGROUND_2);
    auto* grid = find_child("TokenGrid");
    // The card can be filled more than once, so old items go first or they would appear twice.
    // remove_child hands over ownership, and each item is destroyed when gone leaves its scope.
    while (grid->get_child_count() > 0) {
        engine::Node* item = grid->get_child(0);
        std::unique_ptr<engine::Node> gone = grid->remove_child(item);
    }
    // Walking ALL_TYPES gives each card the same token order, whatever order the totals are stored
    // in.
    for (Tokens::Types type : Tokens::ALL_TYPES) {
        if (type == Tokens::Types::ARTIFACT) continue;  // artifact totals are never shown
        auto it = info.token_totals.find(type);
        if (it == info.token_totals.end()) continue;
        // The kind's icon with the slot's total; a kind with none stays out of sight.
        auto* item = grid->make_child<SmallTokenListItem>(type);
        item->set_name("SmallTokenListItem");
        item->set_display_type(SmallTokenListItem::DisplayType::SHOW_VALUE);
        item->set_value(it->second);
        item->set_text_size(ShellLayout::SMALL_SIZE);
        item->set_visible(it->second > 0);
    }
}

void SaveSlot::press() {
    // A small negative velocity makes the card dip and spring back without changing its target, so
    // a hovered card returns to its hover size.
    if (Spring* s = scale_spring_.get()) s->add_velocity(engine::Vec2{-0.05f, -0.05f});
    if (Audio* audio = services().find<Audio>()) audio->play_fx(Audio::sfx::CLICK, {.volume_db = 0.0});
    pressed.emit();
}

void SaveSlot::on_panel_input(const engine::InputEvent& event) {
    // Acts on the left button going down; releases and other buttons are left for others to
    // handle.
    if (event.type != engine::InputEvent::Type::MOUSE_BUTTON || !event.pressed || event.button != engine::MouseButton::LEFT)
        return;
    accept_event();
    press();
}

void SaveSlot::on_hold_progress(double progress) {
    if (!following_hold_) return;
    // Maps progress 0 to full size, 0.5 to a scale of 0.75 and 1 to 0.5, so the card shrinks to
    // half its size as the hold completes.
    const float s = float(1.0 - progress / 2.0);
    if (Spring* spring = scale_spring_.get()) spring->set_target(engine::Vec2{s, s});
}

void SaveSlot::on_erase_held() {
    // Set before anything else, so that a late progress report cannot pull the card's target away
    // from 0.
    following_hold_ = false;
    // The owner clears the file during this signal, so the later update_display finds the slot
    // empty.
    erase_triggered.emit();
    if (Spring* e = erase_spring_.get()) e->set_target(engine::Vec2{0, 0});
    Spring* card = scale_spring_.get();
    // With no spring there is no animation to wait for, so the card is refreshed at once.
    if (!card) {
        update_display();
        return;
    }
    card->set_target(engine::Vec2{0, 0});
    // Once the card has shrunk away it comes back empty.
    engine::Handle<SaveSlot> self(this);
    // The content is exchanged while the card has no visible size. One-shot matters: the spring
    // settles again after growing back to 1, and that must not run this a second time.
    card->completed.connect(
        [self] {
            SaveSlot* slot = self.get();
            if (!slot) return;
            slot->update_display();
            if (Spring* s = slot->scale_spring_.get()) {
                // Pins the scale to exactly 0 before the new target, so the refreshed card grows
                // from nothing.
                s->skip_to(engine::Vec2{0, 0});
                s->set_target(engine::Vec2{1, 1});
            }
            // From here on, hold progress may steer the card again.
            slot->following_hold_ = true;
        },
        this, engine::CONNECT_ONE_SHOT);
}
