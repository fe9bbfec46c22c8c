// Selection and the clipboard in LineEdit, and the multi-line TextEdit.
#include <memory>

#include "engine/input/clipboard.h"
#include "engine/input/recording_clipboard.h"
#include "engine/widgets/line_edit.h"
#include "engine/widgets/text_edit.h"
#include "gui_fixture.h"

using namespace engine;
using widgets_test::GuiFixture;

namespace {

class TextEntryTest : public GuiFixture {
protected:
    TextEntryTest() : clipboard(std::make_shared<RecordingClipboard>()) { previous = Clipboard::install(clipboard); }
    ~TextEntryTest() override { Clipboard::install(previous); }

    void chord(Key k, bool shift = false, bool ctrl = false) {
        InputEvent e = InputEvent::key_event(k, true);
        e.shift = shift;
        e.ctrl = ctrl;
        tree.push_input(e);
        e.pressed = false;
        tree.push_input(e);
    }
    void ctrl(char c) { chord(key_of(c), false, true); }

    std::shared_ptr<RecordingClipboard> clipboard;
    std::shared_ptr<Clipboard> previous;
};

} // namespace

TEST_F(TextEntryTest, LineEditSelectsWithShiftAndTheDragAndTypingReplacesIt) {
    auto* e = add<LineEdit>();
    e->set_rect({0, 0, 200, 30});
    e->grab_focus();
    type("hello world");
    chord(Key::HOME);
    chord(Key::RIGHT, true);
    chord(Key::RIGHT, true);
    EXPECT_TRUE(e->has_selection());
    EXPECT_EQ(e->get_selected_text(), "he");
    type("J");
    EXPECT_EQ(e->get_text(), "Jllo world");
    EXPECT_FALSE(e->has_selection());

    // A drag from character 1 to character 4 (8 px each, 6 px margin).
    move({6 + 8 + 1, 5});
    press({6 + 8 + 1, 5});
    tree.push_input(InputEvent::mouse_motion_event({6 + 8 * 4 + 1, 5}));
    release({6 + 8 * 4 + 1, 5});
    EXPECT_EQ(e->get_selected_text(), "llo");
    chord(Key::BACKSPACE);
    EXPECT_EQ(e->get_text(), "J world");
    EXPECT_EQ(e->get_caret_column(), 1);

    // Left without Shift collapses a selection to its start; Shift+End selects to the end.
    chord(Key::END, true);
    EXPECT_EQ(e->get_selected_text(), " world");
    chord(Key::LEFT);
    EXPECT_FALSE(e->has_selection());
    EXPECT_EQ(e->get_caret_column(), 1);
}

TEST_F(TextEntryTest, LineEditCopiesCutsAndPastesThroughTheClipboard) {
    auto* e = add<LineEdit>();
    e->grab_focus();
    type("abc def");
    ctrl('a');
    ctrl('c');
    EXPECT_EQ(clipboard->get_text(), "abc def");
    e->select(4, 7);
    ctrl('x');
    EXPECT_EQ(clipboard->get_text(), "def");
    EXPECT_EQ(e->get_text(), "abc ");
    ctrl('v');
    ctrl('v');
    EXPECT_EQ(e->get_text(), "abc defdef");

    // A pasted text with line breaks stays on one line.
    clipboard->set_text("x\ny\r\n");
    e->select_all();
    ctrl('v');
    EXPECT_EQ(e->get_text(), "x y ");

    // A secret line keeps its text off the clipboard; a paste still works.
    e->set_secret(true);
    e->select_all();
    ctrl('c');
    ctrl('x');
    EXPECT_EQ(clipboard->get_text(), "x\ny\r\n");
    EXPECT_EQ(e->get_text(), "x y ");

    // The maximum length holds for pastes too.
    e->set_secret(false);
    e->set_text("");
    e->set_max_length(3);
    clipboard->set_text("12345");
    ctrl('v');
    EXPECT_EQ(e->get_text(), "123");
}

TEST_F(TextEntryTest, TextEditBreaksLinesAndMovesTheCaretBetweenThem) {
    auto* t = add<TextEdit>();
    t->set_rect({0, 0, 300, 200});
    std::vector<std::string> changes;
    t->text_changed.connect([&](const std::string& s) { changes.push_back(s); });
    t->grab_focus();
    type("first line");
    chord(Key::ENTER);
    type("ab");
    chord(Key::ENTER);
    type("third");
    EXPECT_EQ(t->get_text(), "first line\nab\nthird");
    EXPECT_EQ(t->get_line_count(), 3);
    EXPECT_EQ(t->get_line(1), "ab");
    EXPECT_EQ(t->get_caret_line(), 2);
    EXPECT_EQ(t->get_caret_column(), 5);

    // Up keeps aiming at column 5 through the short line.
    chord(Key::UP);
    EXPECT_EQ(t->get_caret_line(), 1);
    EXPECT_EQ(t->get_caret_column(), 2);
    chord(Key::UP);
    EXPECT_EQ(t->get_caret_column(), 5);
    chord(Key::UP);
    EXPECT_EQ(t->get_caret(), 0);
    chord(Key::END);
    EXPECT_EQ(t->get_caret_column(), 10);

    // Shift+Down selects across the break; Delete joins what is left.
    chord(Key::HOME);
    chord(Key::DOWN, true);
    EXPECT_EQ(t->get_selected_text(), "first line\n");
    chord(Key::DELETE);
    EXPECT_EQ(t->get_text(), "ab\nthird");
    chord(Key::END);
    chord(Key::DELETE);
    EXPECT_EQ(t->get_text(), "abthird");
    EXPECT_EQ(changes.back(), "abthird");

    // A click on line 1 (20 px lines, 4 px margin) at character 2.
    t->set_text("one\ntwo\nthree");
    click({6 + 8 * 2 + 2, 4 + 20 + 5});
    EXPECT_EQ(t->get_caret_line(), 1);
    EXPECT_EQ(t->get_caret_column(), 2);
}

TEST_F(TextEntryTest, TextEditPastesSeveralLinesAndCopiesTheSelection) {
    auto* t = add<TextEdit>();
    t->grab_focus();
    clipboard->set_text("a\r\nb\tc\n");
    ctrl('v');
    EXPECT_EQ(t->get_text(), "a\nb c\n");
    t->select(2, 5);
    ctrl('c');
    EXPECT_EQ(clipboard->get_text(), "b c");
    ctrl('x');
    EXPECT_EQ(t->get_text(), "a\n\n");
    ctrl('a');
    type("z");
    EXPECT_EQ(t->get_text(), "z");

    t->set_editable(false);
    clipboard->set_text("no");
    ctrl('v');
    ctrl('a');
    ctrl('x');
    EXPECT_EQ(t->get_text(), "z");
}
