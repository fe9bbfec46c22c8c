/*
 * Shows the tail of a DevConsole in a label above a line edit and feeds typed text back to it. The
 * constructor builds both children and connects the signals, _ready makes sure the toggle action
 * exists, and _input handles the toggle and Tab. Toggling, submitting a line and listing
 * completions all end in refresh, which rebuilds the label from the console's own lines, so the
 * overlay keeps no copy of them.
 */
#include "utilities/dev_console_overlay.h"

#include "engine/input/input_event.h"
#include "engine/input/input_map.h"
#include "engine/widgets/label.h"
#include "engine/widgets/line_edit.h"
#include "utilities/dev_console.h"

ENGINE_REGISTER_CLASS(DevConsoleOverlay)

DevConsoleOverlay::DevConsoleOverlay(DevConsole& console) : engine::CanvasLayer("DevConsoleOverlay"), console_(console) {
    layer = LAYER;
    set_process_mode(ProcessMode::ALWAYS);
    auto* output = make_child<engine::Label>();
    output->set_position({16.0f, 16.0f});
    output->set_size({1200.0f, 20.0f * SHOWN_LINES});
    output_ = engine::Handle<engine::Label>(output);
    auto* input = make_child<engine::LineEdit>();
    input->set_position({16.0f, 24.0f + 20.0f * SHOWN_LINES});
    input->set_size({1200.0f, 32.0f});
    input->set_placeholder("help lists the commands");
    input_ = engine::Handle<engine::LineEdit>(input);
    input->text_submitted.connect([this](const std::string& text) { on_submitted(text); }, this);
    console_.toggled.connect([this](bool) { refresh(); }, this);
}

void DevConsoleOverlay::_ready() {
    engine::InputMap& map = engine::InputMap::global();
    // An action that is already in the map keeps its bindings, so F1 is just the default.
    if (!map.has_action(TOGGLE_ACTION)) {
        map.add_action(TOGGLE_ACTION);
        map.add_binding(TOGGLE_ACTION, engine::InputBinding::of_key(engine::Key::F1));
    }
    set_process_input(true);
    refresh();
}

void DevConsoleOverlay::_input(const engine::InputEvent& event) {
    if (event.is_action_pressed(TOGGLE_ACTION)) {
        console_.toggle();
        return;
    }
    engine::LineEdit* input = input_.get();
    if (!console_.is_open() || !input || event.type != engine::InputEvent::Type::KEY || !event.pressed) return;
    if (event.key == engine::Key::TAB) {
        std::vector<std::string> options = console_.complete(input->get_text());
        if (options.size() == 1) {
            std::vector<std::string> words = DevConsole::split(input->get_text());
            // Decides which word the option replaces. For "sp" there is one word and no trailing
            // blank, so the option becomes the command. For "spawn " the trailing blank means the
            // command is finished, so words[0] stays and the option follows it as the argument.
            const bool first = words.size() <= 1 && !input->get_text().ends_with(' ');
            input->set_text(first ? options[0] + " " : words[0] + " " + options[0]);
            input->set_caret_column(input->get_length());
        } else if (!options.empty()) {
            std::string all;
            for (const std::string& o : options) all += o + "  ";
            console_.print(all);
            refresh();
        }
    }
}

void DevConsoleOverlay::on_submitted(const std::string& text) {
    if (text == "help")
        for (const std::string& line : console_.help_lines()) console_.print(line);
    else
        console_.execute(text);
    if (engine::LineEdit* input = input_.get()) input->clear();
    refresh();
}

void DevConsoleOverlay::refresh() {
    const bool open = console_.is_open();
    if (engine::Label* output = output_.get()) {
        const auto& lines = console_.lines();
        std::string shown;
        // With 30 lines this starts at 18 and shows 18 to 29. With 5 lines it starts at 0; the
        // size test comes first because 5 - 12 would wrap around in unsigned arithmetic.
        const size_t from = lines.size() > size_t(SHOWN_LINES) ? lines.size() - size_t(SHOWN_LINES) : 0;
        for (size_t i = from; i < lines.size(); ++i) shown += lines[i] + "\n";
        output->set_text(shown);
        output->set_visible(open);
    }
    if (engine::LineEdit* input = input_.get()) {
        input->set_visible(open);
        // The toggled signal is connected in the constructor, so refresh can run before the
        // overlay has entered the tree; focus is taken only once it has.
        if (open && input->is_inside_tree()) input->grab_focus();
    }
}
