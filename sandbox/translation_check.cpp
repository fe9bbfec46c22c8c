/*
 * Compares translated text tables with the English one and logs what it finds. Once the node is
 * ready it loads the tables from disk, passes them to a check that reads no files, then logs each
 * finding and a closing count. Findings run language by language with keys sorted, followed by the
 * percent lines, so the same tables give the same log. Without an English table nothing is
 * checked.
 */
#include "sandbox/translation_check.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/io/user_files.h"
#include "engine/text/rich_text.h"
#include "utilities/settings.h"
#include "utilities/string_utils.h"

ENGINE_REGISTER_CLASS(TranslationCheck)

namespace {

std::string listed(const std::vector<std::string>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + items[i];
    return out + "]";
}

std::vector<std::string> sorted_keys(const engine::Translation::Table& table) {
    std::vector<std::string> keys;
    keys.reserve(table.size());
    for (const auto& [key, text] : table) keys.push_back(key);
    // Sorting makes the report independent of the order in which the table iterates.
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::optional<engine::Translation::Table> read_table(const std::filesystem::path& directory, const std::string& code) {
    const std::filesystem::path path = directory / (code + ".txt");
    std::optional<std::string> text = engine::user_files::read_file_at(path);
    if (!text) return std::nullopt;
    return engine::Translation::parse_table(*text, path.filename().string());
}

} // namespace

TranslationCheck::TranslationCheck() : engine::Node("TranslationCheck") {}

std::vector<std::string> TranslationCheck::placeholders(std::string_view text) {
    std::vector<std::string> out;
    for (size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        const size_t close = text.find('}', open + 1);
        // No "}" remains past this point, so no later "{" could be closed either.
        if (close == std::string_view::npos) break;
        // The shortest run: a later "{" before the "}" starts the placeholder instead.
        const size_t inner = text.find_last_of('{', close);
        // For "{a{b}", open is 0 and close is 4, but inner is 2, so "{b}" is kept with length 4 -
        // 2 + 1 = 3. The search for inner cannot fail, because the brace at open lies before
        // close.
        out.emplace_back(text.substr(inner, close - inner + 1));
        open = close;
    }
    return out;
}

bool TranslationCheck::placeholders_match(const std::vector<std::string>& english,
                                          const std::vector<std::string>& translated) {
    // The search below runs from English to translated, so it would miss an addition: {a} against
    // {a} and {b} is caught by the sizes.
    if (english.size() != translated.size()) return false;
    return std::all_of(english.begin(), english.end(), [&](const std::string& p) {
        return std::find(translated.begin(), translated.end(), p) != translated.end();
    });
}

std::string TranslationCheck::plain_text(std::string_view text) {
    // Expansion has to come first, so that the parser sees the tags the game's own markup turns
    // into. Whatever it does not take as a tag stays in the plain text, where check looks for
    // brackets.
    return engine::RichText::parse(StringUtils::format_bbcode(text)).plain_text();
}

TranslationCheck::Report TranslationCheck::check(const engine::Translation::Table& english,
                                                 const std::vector<Language>& languages) {
    Report report;
    const std::vector<std::string> keys = sorted_keys(english);
    for (const auto& [code, table] : languages) {
        // Walking the English keys means a key found only in a translation is not looked at, and
        // english.at below cannot throw.
        for (const std::string& key : keys) {
            auto it = table.find(key);
            // A missing or empty translation is passed over without a finding.
            if (it == table.end() || it->second.empty()) continue;
            const std::string& text = it->second;
            const std::string plain = plain_text(text);
            if (plain.find_first_of("[]") != std::string::npos)
                report.lines.push_back("BROKEN BBCODE " + key + " " + code + " " + plain);
            const std::vector<std::string> source = placeholders(english.at(key));
            const std::vector<std::string> translated = placeholders(text);
            if (!placeholders_match(source, translated))
                report.lines.push_back("VARIABLE MISMATCH " + key + " " + code + " " + listed(source) + " " +
                                       listed(translated));
            // This runs at most once per language and key, however many "%" the text holds. Two
            // languages with one give a count of 2 but a single line in the report.
            if (text.find('%') != std::string::npos) ++report.percent_counts[key];
        }
    }
    for (const auto& [key, count] : report.percent_counts) report.lines.push_back("PERCENT IN STRING " + key);
    return report;
}

bool TranslationCheck::load(const std::filesystem::path& directory, engine::Translation::Table& english,
                            std::vector<Language>& languages) {
    std::optional<engine::Translation::Table> en =
        read_table(directory, std::string(engine::Translation::FALLBACK_LANGUAGE));
    if (!en) {
        engine::log_warning("Translation check: no English table in " + directory.string());
        return false;
    }
    // The output arguments are first touched here, so a failed load leaves both as they were.
    english = std::move(*en);
    languages.clear();
    // English comes up here as well when the settings list it; compared with itself its
    // placeholders match, but its markup and percent signs still get checked.
    for (const Settings::Language& language : Settings::LANGUAGES()) {
        std::optional<engine::Translation::Table> table = read_table(directory, language.code);
        if (!table) {
            engine::log_warning(std::string("Translation check: no table for ") + language.code + " in " +
                                directory.string() + "; skipped");
            continue;
        }
        languages.emplace_back(language.code, std::move(*table));
    }
    return true;
}

void TranslationCheck::_ready() {
    engine::Translation::Table english;
    std::vector<Language> languages;
    // No message is needed here, as load has already logged the reason.
    if (!load(engine::Translation::default_directory(), english, languages)) return;
    const Report report = check(english, languages);
    for (const std::string& line : report.lines) engine::log_info(line);
    engine::log_info("Translation check: " + std::to_string(languages.size()) + " languages, " +
                     std::to_string(report.lines.size()) + " findings");
}
