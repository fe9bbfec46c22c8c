#pragma once
// TranslationCheck: what every translation table must keep of the English
// one, so that a translated screen still works: every English key present,
// the same {name} placeholders, the same markup tags, balanced, and no empty
// texts. English itself is checked for balance, empties and bad lines.
// A tag is paired when English closes it anywhere ("[highlight]..[/highlight]");
// other tags ("[coin_icon]") stand alone.

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/translation.h"

namespace engine {

class TranslationCheck {
public:
    /// The {name} placeholders of a text, sorted, repeats kept.
    static std::vector<std::string> placeholders(std::string_view text);
    /// The markup tags of a text ("b", "/b", "coin_icon"), sorted, arguments dropped.
    static std::vector<std::string> tags(std::string_view text);
    /// Names of the tags English closes somewhere: these must open and close in pairs.
    static std::set<std::string> paired_tags(const Translation::Table& english);
    /// Why a text's tags are not balanced, or "" when they are.
    static std::string balance_problem(std::string_view text, const std::set<std::string>& paired);

    /// Problems of English on its own, one line each ("KEY: problem").
    static std::vector<std::string> check_english(const Translation::Table& english);
    /// Problems of another language's table against English, one line each.
    static std::vector<std::string> check_table(const Translation::Table& english, const Translation::Table& table);
    /// Checks every table in a folder ("<code>.txt"), English included; lines are
    /// "<code>: KEY: problem". A folder without en.txt is one problem.
    static std::vector<std::string> check_folder(const std::filesystem::path& directory);
};

} // namespace engine
