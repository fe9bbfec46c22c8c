/*
 * Holds the commands in registration order and runs typed lines against them. execute splits the
 * line, looks up the first word, checks the argument count, pads the missing optional arguments
 * and calls the command; complete uses the same split and lookup to suggest words. Results and
 * refusals go through print, which feeds both the log and the capped line list.
 */
#include "utilities/dev_console.h"

#include <algorithm>

#include "engine/core/log.h"

// A command with a known name is replaced in place and keeps its position in the help. Its
// autocomplete list starts empty again, so add the list after the command.
void DevConsole::add_command(std::string name, Callback run, std::vector<std::string> arg_names, int required,
                             std::string help) {
    Command command{std::move(name), std::move(arg_names), 0, std::move(help), std::move(run), {}};
    // Uses command.arg_names because the parameter was moved from above. With two names, 3 becomes
    // 2 and -1 becomes 0.
    command.required = std::clamp(required, 0, int(command.arg_names.size()));
    for (Command& existing : commands_)
        if (existing.name == command.name) {
            existing = std::move(command);
            return;
        }
    commands_.push_back(std::move(command));
}

void DevConsole::add_command_autocomplete_list(std::string_view name, std::vector<std::string> values) {
    for (Command& c : commands_)
        if (c.name == name) {
            c.autocomplete = std::move(values);
            return;
        }
    engine::log_warning("Console: no command '" + std::string(name) + "' to complete");
}

// The pointer leads into commands_ and may not survive a later add_command.
const DevConsole::Command* DevConsole::find(std::string_view name) const {
    for (const Command& c : commands_)
        if (c.name == name) return &c;
    return nullptr;
}

// There is no quoting, so an argument cannot contain a blank.
std::vector<std::string> DevConsole::split(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        // Trailing blanks leave j equal to i, and no empty word is added.
        if (j > i) words.emplace_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

bool DevConsole::execute(std::string_view line) {
    std::vector<std::string> words = split(line);
    if (words.empty()) return true;
    print("> " + std::string(line));
    const Command* command = find(words.front());
    if (!command) {
        print("Command not found: " + words.front());
        return false;
    }
    const int typed = int(words.size()) - 1;
    const int names = int(command->arg_names.size());
    // With three names and one required, 1 to 3 typed arguments pass, 0 is too few and 4 too many.
    if (typed < command->required || typed > names) {
        std::string usage = command->name;
        for (int i = 0; i < names; ++i)
            usage += i < command->required ? " <" + command->arg_names[size_t(i)] + ">" : " [" + command->arg_names[size_t(i)] + "]";
        print(std::string(typed < command->required ? "Too few" : "Too many") + " arguments. Usage: " + usage);
        return false;
    }
    std::vector<std::string> args(words.begin() + 1, words.end());
    // Can only grow the list, since too many arguments were refused above. With three names, "cmd
    // a" gives {"a", "", ""}, so a command may index every named argument without checking the
    // size.
    args.resize(size_t(names));
    // The command may replace itself or close the console: run a copy.
    Callback run = command->run;
    // True means that the line was accepted; the callback reports no result, and an empty one is
    // skipped.
    if (run) run(args);
    return true;
}

std::vector<std::string> DevConsole::complete(std::string_view line) const {
    std::vector<std::string> words = split(line);
    // A trailing blank ends the current word: "load" still completes command names, while "load "
    // asks for the first argument of load.
    const bool new_word = !line.empty() && (line.back() == ' ' || line.back() == '\t');
    std::vector<std::string> out;
    if (words.size() <= 1 && !new_word) {
        const std::string prefix = words.empty() ? "" : words.front();
        for (const Command& c : commands_)
            if (c.name.starts_with(prefix)) out.push_back(c.name);
        return out;
    }
    // Just the first argument has suggestions: "load le" filters the list by "le", while "load
    // level " gives nothing.
    if (words.size() > 2 || (words.size() == 2 && new_word)) return out;
    const Command* command = find(words.front());
    if (!command) return out;
    const std::string prefix = words.size() == 2 ? words[1] : "";
    for (const std::string& v : command->autocomplete)
        if (v.starts_with(prefix)) out.push_back(v);
    return out;
}

std::vector<std::string> DevConsole::help_lines() const {
    std::vector<std::string> out;
    for (const Command& c : commands_) {
        std::string line = c.name;
        for (size_t i = 0; i < c.arg_names.size(); ++i)
            line += int(i) < c.required ? " <" + c.arg_names[i] + ">" : " [" + c.arg_names[i] + "]";
        out.push_back(line + ": " + c.help);
    }
    return out;
}

void DevConsole::toggle() {
    // Flipped before the signal, so a listener that calls is_open() sees the new state.
    open_ = !open_;
    toggled.emit(open_);
}

// The log receives every line, while the list drops its oldest: a 201st line removes the first.
void DevConsole::print(const std::string& line) {
    engine::log_info(line);
    lines_.push_back(line);
    if (lines_.size() > MAX_LINES) lines_.erase(lines_.begin(), lines_.begin() + std::ptrdiff_t(lines_.size() - MAX_LINES));
}
