#pragma once
// TranslationCheck, a sandbox scene: once ready, it reads the English table
// and the table of every language the settings offer (English included) and
// logs what would show wrongly on screen: markup that stays visible after the
// game's markup is expanded and parsed ("BROKEN BBCODE"), placeholders that
// differ from the English ones ("VARIABLE MISMATCH"), and, once per key, a
// "%" in any language's text ("PERCENT IN STRING"). `check` is the whole
// work over tables already read, for tests.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/node.h"
#include "engine/text/translation.h"

class TranslationCheck : public engine::Node {
    ENGINE_CLASS(TranslationCheck, engine::Node)

public:
    /// One language's table, by its code.
    using Language = std::pair<std::string, engine::Translation::Table>;

    struct Report {
        /// Every line logged, in order.
        std::vector<std::string> lines;
        /// Key -> how many languages hold "%" in its text.
        std::map<std::string, int> percent_counts;
    };

    /// The placeholders of a text in order: each shortest run from "{" to the next "}", braces kept.
    static std::vector<std::string> placeholders(std::string_view text);
    /// Same count, and every English placeholder among the translated ones (order free).
    static bool placeholders_match(const std::vector<std::string>& english, const std::vector<std::string>& translated);
    /// What a label shows of `text` once the game's markup is expanded and parsed.
    static std::string plain_text(std::string_view text);

    /// Checks every language against English; keys run in sorted order, empty texts are skipped.
    static Report check(const engine::Translation::Table& english, const std::vector<Language>& languages);
    /// Reads the English table and each language's of the settings from `directory`; a
    /// language without a readable table is warned about and left out. False without English.
    static bool load(const std::filesystem::path& directory, engine::Translation::Table& english,
                     std::vector<Language>& languages);

    TranslationCheck();

protected:
    void _ready() override;
};
