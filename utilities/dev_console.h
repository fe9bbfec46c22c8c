#pragma once
// DevConsole: the developer console's command registry. Commands are
// registered with their argument names, how many of them are required and a
// help text; a typed line is split at blanks and handed to the command, the
// arguments in the order of their names, an optional one that was not typed
// as empty text. Lines it prints go to `output` and to the log. The overlay
// (DevConsoleOverlay) shows it; the registry itself draws nothing, so tests
// drive it directly.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.h"

class DevConsole {
public:
    /// The arguments, one per argument name; optional ones not typed are "".
    using Callback = std::function<void(const std::vector<std::string>& args)>;

    struct Command {
        std::string name;
        std::vector<std::string> arg_names;
        int required = 0;
        std::string help;
        Callback run;
        std::vector<std::string> autocomplete;
    };

    DevConsole() = default;
    DevConsole(const DevConsole&) = delete;
    DevConsole& operator=(const DevConsole&) = delete;

    /// Registers (or replaces) a command; `required` is clamped to the argument count.
    void add_command(std::string name, Callback run, std::vector<std::string> arg_names = {}, int required = 0,
                     std::string help = {});
    /// Offers `values` when completing the first argument of `name`; unknown names warn.
    void add_command_autocomplete_list(std::string_view name, std::vector<std::string> values);

    /// Runs one typed line; false (with a printed reason) for an unknown command, too few
    /// or too many arguments. An empty line does nothing and is true.
    bool execute(std::string_view line);
    /// Completions of a partly typed line: command names for the first word, the command's
    /// autocomplete list (by prefix) for the second.
    std::vector<std::string> complete(std::string_view line) const;

    /// "name <arg> [optional]: help", one line per command, in registration order.
    std::vector<std::string> help_lines() const;
    const std::vector<Command>& commands() const { return commands_; }
    const Command* find(std::string_view name) const;

    void toggle();
    bool is_open() const { return open_; }
    /// Sent with the new state whenever the console opens or closes.
    engine::Signal<bool> toggled;

    /// Prints a line in the console and the log.
    void print(const std::string& line);
    /// Every printed line, oldest first (capped at MAX_LINES).
    const std::vector<std::string>& lines() const { return lines_; }
    static constexpr size_t MAX_LINES = 200;

    /// Splits at runs of blanks.
    static std::vector<std::string> split(std::string_view line);

private:
    std::vector<Command> commands_;
    std::vector<std::string> lines_;
    bool open_ = false;
};
