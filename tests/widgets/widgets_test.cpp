/*
 * Feeds pointer, touch, wheel and key input through the scene tree to buttons, sliders, option
 * lists, popups, line edits and scroll containers, then checks their state and the signals they
 * emit. Button tests collect signals in one log, so the order of emission is checked as well. The
 * world's event list holds input that got past the GUI; an empty list shows that a widget took or
 * blocked it. Several tests clear a list midway so that later checks see just the newest step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui_fixture.h"

#include "engine/widgets/button.h"
#include "engine/widgets/check_box.h"
#include "engine/widgets/h_slider.h"
#include "engine/widgets/line_edit.h"
#include "engine/widgets/option_button.h"
#include "engine/widgets/popup_panel.h"
#include "engine/widgets/scroll_container.h"
#include "engine/widgets/v_box_container.h"

using namespace engine;
using widgets_test::GuiFixture;

namespace {

class WidgetsTest : public GuiFixture {
protected:
    // Routes the signals of the button to the shared log in the order they fire. A toggle is
    // logged as "on" or "off" from the signal's argument, which lets a test see the new state at
    // its place in the sequence.
    Button* button_at(Rect2 rect) {
        auto* b = add<Button>("Go");
        b->set_rect(rect);
        b->pressed.connect([this] { log.push_back("pressed"); });
        b->button_down.connect([this] { log.push_back("down"); });
        b->button_up.connect([this] { log.push_back("up"); });
        b->toggled.connect([this](bool on) { log.push_back(on ? "on" : "off"); });
        return b;
    }
    std::vector<std::string> log;
    using Log = std::vector<std::string>;
};

TEST_F(WidgetsTest, ButtonActsOnReleaseOverItByDefault) {
    button_at({0, 0, 100, 40});
    press({10, 10});
    // The press alone gives "down"; the action waits for the release, which is what leaves room to
    // cancel it.
    EXPECT_EQ(log, (Log{"down"}));
    release({10, 10});
    EXPECT_EQ(log, (Log{"down", "up", "pressed"}));
    log.clear();
    press({10, 10});
    move({300, 300});
    release({300, 300});  // let go outside: cancelled
    EXPECT_EQ(log, (Log{"down", "up"}));
}

TEST_F(WidgetsTest, ButtonInPressModeActsAtOnce) {
    auto* b = button_at({0, 0, 100, 40});
    b->set_action_mode(Button::ActionMode::BUTTON_PRESS);
    press({10, 10});
    EXPECT_EQ(log, (Log{"down", "pressed"}));
    // Letting go outside no longer cancels anything, since the action already ran on the press,
    // but "up" must still follow to pair with "down".
    release({300, 300});
    EXPECT_EQ(log, (Log{"down", "pressed", "up"}));
}

TEST_F(WidgetsTest, ToggleButtonFlipsBeforePressed) {
    auto* b = button_at({0, 0, 100, 40});
    b->set_toggle_mode(true);
    click({10, 10});
    EXPECT_TRUE(b->is_pressed());
    click({10, 10});
    EXPECT_FALSE(b->is_pressed());
    // The toggle comes before "pressed", so a handler of pressed that reads is_pressed() sees the
    // new state.
    EXPECT_EQ(log, (Log{"down", "up", "on", "pressed", "down", "up", "off", "pressed"}));
    log.clear();
    b->set_pressed(true);
    // Setting the same state again emits nothing, and the no_signal variant is silent even though
    // it changes the state. Setting the state from code does not emit "pressed" either, which
    // leaves a single "on".
    b->set_pressed(true);
    b->set_pressed_no_signal(false);
    EXPECT_EQ(log, (Log{"on"}));
}

TEST_F(WidgetsTest, DisabledButtonIgnoresPressesButBlocksTheWorld) {
    auto* b = button_at({0, 0, 100, 40});
    b->set_disabled(true);
    click({10, 10});
    EXPECT_TRUE(log.empty());
    // The disabled button still covers its area: the click triggers nothing on it, yet does not
    // fall through to the world behind.
    EXPECT_TRUE(world->events.empty());
    EXPECT_EQ(b->get_draw_mode(), Button::DrawMode::DISABLED);
    // Disabling mid-press cancels the press.
    b->set_disabled(false);
    press({10, 10});
    b->set_disabled(true);
    release({10, 10});
    // Neither "up" nor "pressed" follows, although the pointer is over the button at the release.
    EXPECT_EQ(log, (Log{"down"}));
}

TEST_F(WidgetsTest, ButtonDrawModesFollowHoverAndPress) {
    auto* b = button_at({0, 0, 100, 40});
    EXPECT_EQ(b->get_draw_mode(), Button::DrawMode::NORMAL);
    move({10, 10});
    EXPECT_EQ(b->get_draw_mode(), Button::DrawMode::HOVER);
    press({10, 10});
    EXPECT_EQ(b->get_draw_mode(), Button::DrawMode::HOVER_PRESSED);
    // Leaving with the mouse button held shows NORMAL, but the press is still remembered: moving
    // back gives HOVER_PRESSED without a new press.
    move({300, 10});
    EXPECT_EQ(b->get_draw_mode(), Button::DrawMode::NORMAL);
    move({10, 10});
    EXPECT_EQ(b->get_draw_mode(), Button::DrawMode::HOVER_PRESSED);
}

TEST_F(WidgetsTest, ButtonReleaseOverAPassChildCounts) {
    // A wider hit area: a PASS child reaching past the button's edge.
    auto* b = button_at({100, 0, 100, 40});
    auto* slop = b->make_child<Control>();
    slop->set_mouse_filter(Control::MouseFilter::PASS);
    slop->set_anchors_and_offsets_preset(Control::LayoutPreset::FULL_RECT);
    // Moves the child's left edge from 100 to 80. The click at x 85 therefore hits the child but
    // lies outside the button's own rectangle, and counts because a PASS child hands the event on
    // to its parent.
    slop->set_offset(Control::SIDE_LEFT, -20);
    click({85, 10});
    EXPECT_EQ(log, (Log{"down", "up", "pressed"}));
    EXPECT_TRUE(b->is_hovered());
}

TEST_F(WidgetsTest, TouchPressesOnReleaseOverTheButton) {
    button_at({0, 0, 100, 40});
    tree.push_input(InputEvent::touch_event(0, true, {10, 10}));
    // The finger may move between touch and release; 2 px further it is still over the button, so
    // the press counts.
    tree.push_input(InputEvent::touch_event(0, false, {12, 10}));
    EXPECT_EQ(log, (Log{"down", "up", "pressed"}));
    log.clear();
    tree.push_input(InputEvent::touch_event(0, true, {10, 10}));
    tree.push_input(InputEvent::touch_event(0, false, {300, 10}));  // finger slid off
    EXPECT_EQ(log, (Log{"down", "up"}));
}

TEST_F(WidgetsTest, FocusedButtonPressesWithEnter) {
    auto* b = button_at({0, 0, 100, 40});
    // Keys go to the focused control, so focus has to come first. Enter then produces the same
    // sequence as a click.
    b->grab_focus();
    tap_key(Key::ENTER);
    EXPECT_EQ(log, (Log{"down", "up", "pressed"}));
}

TEST_F(WidgetsTest, CheckBoxToggles) {
    auto* c = add<CheckBox>("Sound");
    c->set_position({0, 0});
    int toggles = 0;
    c->toggled.connect([&](bool) { ++toggles; });
    // The five characters of "Sound" take 40 px, so anything above that is the room for the box.
    EXPECT_GT(c->get_combined_minimum_size().x, 5 * 8.0f);  // box before the text
    click({5, 5});
    EXPECT_TRUE(c->is_pressed());
    EXPECT_EQ(toggles, 1);
}

TEST_F(WidgetsTest, SliderSnapsAndClamps) {
    auto* s = add<HSlider>();
    s->set_min(0);
    s->set_max(10);
    s->set_step(2.5);
    std::vector<double> changes;
    // Connected after the range and step are set, so the list records the effects of set_value
    // alone.
    s->value_changed.connect([&](double v) { changes.push_back(v); });
    struct Case {
        double in, out;
    } cases[] = {{3.0, 2.5}, {3.9, 5.0}, {-4.0, 0.0}, {99.0, 10.0}, {9.9, 10.0}, {10.0, 10.0}};
    // Values round to the nearest step and stay in range: 3.0 / 2.5 = 1.2 rounds to step 1, giving
    // 2.5, while 3.9 / 2.5 = 1.56 rounds to step 2, giving 5.0. The last two inputs end on 10
    // again, which is why four changes are recorded for six calls.
    for (const Case& c : cases) {
        s->set_value(c.in);
        EXPECT_DOUBLE_EQ(s->get_value(), c.out) << c.in;
    }
    EXPECT_EQ(changes, (std::vector<double>{2.5, 5.0, 0.0, 10.0}));  // unchanged values emit nothing

    // Steps count from the minimum, 0, 3, 6, 9, and the next one would pass the maximum of 10.
    s->set_step(3);
    s->set_value(10);  // 9 is the last step below the maximum
    EXPECT_DOUBLE_EQ(s->get_value(), 9.0);
    // NaN compares false with everything, so an ordinary range check can let it through. Here it
    // must end as 0, the slider's minimum.
    s->set_value(std::nan(""));
    EXPECT_DOUBLE_EQ(s->get_value(), 0.0);
}

TEST_F(WidgetsTest, SliderFollowsPointerWheelAndKeys) {
    auto* s = add<HSlider>();
    // The track is 116 - 16 = 100 px long for a range of 100, so one pixel is one unit: a press at
    // x 58 gives 58 - 8 = 50.
    s->set_rect({0, 0, 116, 16});  // grabber 16: the track runs from x 8 to 108
    s->set_max(100);
    s->set_step(1);
    press({58, 8});
    EXPECT_DOUBLE_EQ(s->get_value(), 50.0);
    // The slider keeps following the pointer outside its rectangle while dragging, and the value
    // stops at the maximum.
    move({500, 8});  // dragged past the end
    EXPECT_DOUBLE_EQ(s->get_value(), 100.0);
    release({500, 8});
    EXPECT_FALSE(s->is_dragging());
    wheel({50, 8}, true);
    EXPECT_DOUBLE_EQ(s->get_value(), 99.0);
    // No grab_focus call was made: the pointer input gave the slider its focus, and the key checks
    // below depend on it.
    EXPECT_TRUE(s->has_focus());
    key(Key::HOME);
    EXPECT_DOUBLE_EQ(s->get_value(), 0.0);
    key(Key::RIGHT);
    EXPECT_DOUBLE_EQ(s->get_value(), 1.0);
    s->set_editable(false);
    key(Key::RIGHT);
    EXPECT_DOUBLE_EQ(s->get_value(), 1.0);
}

TEST_F(WidgetsTest, OptionButtonChoosesFromItsPopup) {
    auto* o = add<OptionButton>();
    o->add_item("Low");
    // The explicit id 7 differs from the item's index 1, so the checks below can tell the two
    // apart.
    o->add_item("Medium", 7);
    o->add_item("High");
    o->set_position({100, 100});
    // Nothing was selected by hand: the first item added becomes the selection and supplies the
    // button's text.
    EXPECT_EQ(o->get_selected(), 0);
    EXPECT_EQ(o->get_text(), "Low");
    std::vector<int> chosen;
    o->item_selected.connect([&](int i) { chosen.push_back(i); });

    Vec2 at = o->get_global_position() + Vec2{5, 5};
    press(at);  // opens on press
    // The release that ends the opening press must not close the list or choose from it.
    release(at);
    PopupMenu* menu = o->get_popup();
    ASSERT_TRUE(menu->is_open());
    EXPECT_EQ(menu->get_global_position(), Vec2(100, 100 + o->get_size().y));
    EXPECT_GE(menu->get_size().x, o->get_size().x);

    // The item's rectangle is relative to the menu, so the menu's global position is added to get
    // a point for the pointer.
    Vec2 second = menu->get_global_position() + menu->get_item_rect(1).center();
    move(second);
    EXPECT_EQ(menu->get_focused_item(), 1);
    press(second);
    release(second);
    EXPECT_FALSE(menu->is_open());
    // The signal carries the index, 1, while get_selected_id returns the id, 7.
    EXPECT_EQ(chosen, (std::vector<int>{1}));
    EXPECT_EQ(o->get_selected_id(), 7);
    EXPECT_EQ(o->get_text(), "Medium");
    EXPECT_TRUE(world->events.empty());
}

TEST_F(WidgetsTest, PopupClosesOnOutsidePressAndEscape) {
    auto* o = add<OptionButton>();
    o->add_item("A");
    o->add_item("B");
    int closed = 0;
    o->get_popup()->popup_hide.connect([&] { ++closed; });
    o->show_popup();
    ASSERT_TRUE(o->get_popup()->is_open());
    press({700, 500});  // outside: closes, and the world does not get the press
    release({700, 500});
    EXPECT_FALSE(o->get_popup()->is_open());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(world->events.size(), 1u);  // only the release
    o->show_popup();
    // Escape closes the list without choosing, so the selection stays at 0.
    key(Key::ESCAPE);
    EXPECT_FALSE(o->get_popup()->is_open());
    EXPECT_EQ(o->get_selected(), 0);
}

TEST_F(WidgetsTest, OptionPopupTakesKeysWhileOpen) {
    auto* o = add<OptionButton>();
    o->add_item("A");
    o->add_item("B");
    o->add_item("C");
    o->set_item_disabled(1, true);
    o->grab_focus();
    // The tap also sends the key's release, which must leave the new list open and choose nothing.
    tap_key(Key::ENTER);  // opens on the press
    ASSERT_TRUE(o->get_popup()->is_open());
    EXPECT_TRUE(o->get_popup()->has_focus());
    key(Key::DOWN);  // skips the disabled item
    EXPECT_EQ(o->get_popup()->get_focused_item(), 2);
    key(Key::ENTER);
    EXPECT_FALSE(o->get_popup()->is_open());
    EXPECT_EQ(o->get_selected(), 2);
    // Focus went to the list while it was open and must return to the button after the choice, or
    // the keyboard would lose its place.
    EXPECT_TRUE(o->has_focus());
}

TEST_F(WidgetsTest, OptionButtonSurvivesItsListBeingFreed) {
    auto* o = add<OptionButton>();
    o->add_item("A");
    o->get_popup()->queue_free();
    // queue_free takes effect at the flush. From then on the button reports a null popup and no
    // items.
    tree.flush();
    EXPECT_EQ(o->get_popup(), nullptr);
    EXPECT_EQ(o->get_item_count(), 0);
    // With the list gone, adding, showing and clicking must all do nothing and not crash, so the
    // text of item 0 reads as empty.
    o->add_item("B");
    o->show_popup();
    click(o->get_global_position() + Vec2{2, 2});
    EXPECT_EQ(o->get_item_text(0), "");
}

TEST_F(WidgetsTest, OptionPopupOpensUpwardAtTheBottomEdge) {
    auto* o = add<OptionButton>();
    for (const char* t : {"A", "B", "C", "D"}) o->add_item(t);
    // With the button at y 580 in a 600 px high viewport, at most 20 px remain below, too little
    // for four items. The list opens upward and its bottom edge meets the button's top.
    o->set_position({0, 580});
    o->show_popup();
    PopupMenu* menu = o->get_popup();
    EXPECT_EQ(menu->get_global_position().y, 580 - menu->get_size().y);
}

TEST_F(WidgetsTest, PopupPanelSizesToContent) {
    auto* p = add<PopupPanel>();
    StyleBox style = StyleBox::make_flat({0, 0, 0}, 0, 6);
    p->add_theme_stylebox_override("panel", style);
    auto* content = p->make_child<Control>();
    content->set_custom_minimum_size({50, 30});
    // The empty size leaves the panel to grow to its minimum. The style's inset of 6 on each side
    // makes that 50 + 12 = 62 by 30 + 12 = 42.
    p->popup({{200, 100}, {}});
    p->update_layout();
    EXPECT_EQ(p->get_global_rect(), Rect2(200, 100, 62, 42));
    EXPECT_EQ(content->get_rect(), Rect2(6, 6, 50, 30));
    EXPECT_EQ(root->get_top_popup(), p);
}

TEST_F(WidgetsTest, LineEditTypesMovesTheCaretAndSubmits) {
    auto* e = add<LineEdit>();
    e->set_rect({0, 0, 200, 30});
    std::vector<std::string> changes, submits;
    e->text_changed.connect([&](const std::string& t) { changes.push_back(t); });
    e->text_submitted.connect([&](const std::string& t) { submits.push_back(t); });
    type("ignored");  // not focused
    EXPECT_EQ(e->get_text(), "");
    // Without a focused field each of the seven typed characters reaches the world as one event.
    EXPECT_EQ(world->events.size(), 7u);

    click({5, 5});
    ASSERT_TRUE(e->has_focus());
    world->events.clear();
    type("helo");
    // Moves the caret from 4 back to 3, so the "l" goes in before the "o" and the caret ends at 4.
    key(Key::LEFT);
    type("l");
    EXPECT_EQ(e->get_text(), "hello");
    EXPECT_EQ(e->get_caret_column(), 4);
    key(Key::END);
    // Backspace removes the "o" before the caret at the end; Delete then removes the "h" after the
    // caret at the start.
    key(Key::BACKSPACE);
    key(Key::HOME);
    key(Key::DELETE);
    EXPECT_EQ(e->get_text(), "ell");
    key(Key::ENTER);
    EXPECT_EQ(submits, (std::vector<std::string>{"ell"}));
    EXPECT_EQ(changes.back(), "ell");
    EXPECT_TRUE(world->events.empty());  // typing never reaches the game
    // A plain key event that types no text here is also kept from the world while the field has
    // focus.
    key(key_of('q'));
    EXPECT_TRUE(world->events.empty());

    // A click places the caret at the nearest character boundary (8 px each, 6 px margin).
    click({6 + 8 * 2 + 3, 5});
    // The click is 19 px past the margin, and 19 / 8 = 2.4 rounds to boundary 2.
    EXPECT_EQ(e->get_caret_column(), 2);
}

TEST_F(WidgetsTest, LineEditKeepsToItsMaximumLength) {
    auto* e = add<LineEdit>();
    e->set_max_length(4);
    std::vector<std::string> rejected;
    e->text_change_rejected.connect([&](const std::string& r) { rejected.push_back(r); });
    e->grab_focus();
    // Typed characters arrive one at a time, so the two that do not fit are rejected separately.
    type("abcdef");
    EXPECT_EQ(e->get_text(), "abcd");
    EXPECT_EQ(rejected, (std::vector<std::string>{"e", "f"}));
    e->set_caret_column(1);
    // The field is full, so nothing is inserted, even with the caret in the middle; existing text
    // is not pushed out.
    e->insert_text_at_caret("xyz");
    EXPECT_EQ(e->get_text(), "abcd");
    // The limit counts characters, not bytes: the four kept characters take six bytes, and just
    // the "!" is cut. The hex escapes end properly because "t" and "s" are not hex digits; a
    // letter from a to f there would be read as part of the escape.
    e->set_text("\xC3\xA9t\xC3\xA9s!");  // five characters, seven bytes
    EXPECT_EQ(e->get_text(), "\xC3\xA9t\xC3\xA9s");
    EXPECT_EQ(e->get_length(), 4);
    // Lowering the limit shortens the text already present, again at a character boundary: two
    // characters in three bytes.
    e->set_max_length(2);
    EXPECT_EQ(e->get_text(), "\xC3\xA9t");
}

TEST_F(WidgetsTest, ScrollContainerClipsAndScrollsWithTheWheel) {
    auto* scroll = add<ScrollContainer>();
    scroll->set_rect({0, 0, 100, 100});
    scroll->set_horizontal_scroll_mode(ScrollContainer::ScrollMode::DISABLED);
    auto* list = scroll->make_child<VBoxContainer>();
    list->add_theme_constant_override("separation", 0);
    std::vector<Button*> rows;
    for (int i = 0; i < 10; ++i) {
        auto* b = list->make_child<Button>("Row");
        b->set_custom_minimum_size({0, 40});
        rows.push_back(b);
    }
    // Ten rows of 40 px with no separation make 400, and the 100 px view leaves 300 to scroll.
    // With horizontal scrolling disabled the list takes the view's width.
    root->update_layout();
    EXPECT_EQ(list->get_size(), Vec2(100, 400));
    EXPECT_EQ(scroll->get_max_scroll(), Vec2(0, 300));
    EXPECT_EQ(scroll->get_combined_minimum_size().y, 0);

    // Rows below the view are clipped away.
    EXPECT_EQ(root->get_control_at({50, 130}), nullptr);
    wheel({50, 50}, true);  // over a row: the wheel still reaches the scroll container
    EXPECT_EQ(scroll->get_v_scroll(), 12.5f);
    // Values past the end are clamped to the maximum of 300.
    scroll->set_v_scroll(1000);
    EXPECT_EQ(scroll->get_v_scroll(), 300);
    // At scroll 300, y 10 in the view is y 310 in the list, and row 7 spans 280 to 320.
    EXPECT_EQ(root->get_control_at({50, 10}), rows[7]);
    world->events.clear();
    wheel({50, 50}, true);  // at the end: nothing takes it, but the rows cover the world
    EXPECT_EQ(scroll->get_v_scroll(), 300);
    EXPECT_TRUE(world->events.empty());

    scroll->set_v_scroll(0);
    // Scrolls just far enough to bring the row's lower edge to the bottom of the view: 200 - 100 =
    // 100.
    scroll->ensure_control_visible(rows[4]);  // rows[4] spans 160..200
    EXPECT_EQ(scroll->get_v_scroll(), 100);
}

TEST_F(WidgetsTest, ScrollContainerPansWithAFinger) {
    auto* scroll = add<ScrollContainer>();
    scroll->set_rect({0, 0, 100, 100});
    auto* content = scroll->make_child<Control>();
    content->set_custom_minimum_size({300, 300});
    // PASS lets the touch go on from the content to the scroll container, which does the panning.
    content->set_mouse_filter(Control::MouseFilter::PASS);
    root->update_layout();
    tree.push_input(InputEvent::touch_event(0, true, {50, 50}));
    InputEvent drag;
    drag.type = InputEvent::Type::TOUCH_DRAG;
    drag.position = {20, 30};
    // Matches the finger's way from (50, 50) to (20, 30). The content follows the finger, so the
    // scroll values rise by the opposite amounts, 30 and 20, and the content's position is the
    // negated scroll.
    drag.relative = {-30, -20};
    tree.push_input(drag);
    tree.push_input(InputEvent::touch_event(0, false, {20, 30}));
    EXPECT_EQ(scroll->get_h_scroll(), 30);
    EXPECT_EQ(scroll->get_v_scroll(), 20);
    EXPECT_EQ(content->get_position(), Vec2(-30, -20));
}

} // namespace
