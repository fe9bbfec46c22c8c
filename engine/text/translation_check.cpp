/*
 * Compares translation tables with the English one and reports each difference as a line of text.
 * Small scanners pull placeholders and tags out of a text; the table checks compare these as
 * sorted lists and test the nesting of tags with a stack. The folder check parses each table,
 * turns the parser's warnings into problems, then checks English alone and every other table
 * against it. Keys and codes are visited in sorted order, so the report keeps the same order on
 * each run.
 */
#include "engine/text/translation_check.h"

#include <algorithm>
#include <map>

#include "engine/core/log.h"
#include "engine/io/user_files.h"

namespace engine {

namespace {

// Plain ranges instead of the C library's character tests, so the result does not depend on the
// locale.
bool is_name_char(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

// Tags in text order: "name" for an opener or a lone tag, "/name" for a closer.
std::vector<std::string> tag_tokens(std::string_view text) {
    // "[b]Hi[/b] [color=red]" gives "b", "/b", "color". A bracket that does not form a tag is
    // passed over by one character only, so a real tag right after it is still found.
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '[') continue;
        size_t j = i + 1;
        bool closer = j < text.size() && text[j] == '/';
        if (closer) ++j;
        size_t name_start = j;
        while (j < text.size() && is_name_char(text[j])) ++j;
        // No name, as in "[]", or the text ends inside the name.
        if (j == name_start || j >= text.size()) continue;
        size_t end = text.find(']', j);
        if (end == std::string_view::npos) continue;
        // After the name: the end, an argument (=...) or attributes (space ...).
        if (text[j] != ']' && text[j] != '=' && text[j] != ' ') continue;
        // A closer takes no argument or attributes, so "[/b=1]" is plain text.
        if (closer && text[j] != ']') continue;
        out.push_back((closer ? "/" : "") + std::string(text.substr(name_start, j - name_start)));
        // Jumps to the closing bracket, so a '[' inside an argument does not start another tag:
        // "[a=[b]" gives just "a".
        i = end;
    }
    return out;
}

std::string joined(const std::vector<std::string>& items) {
    std::string s;
    for (const std::string& item : items) s += (s.empty() ? "" : " ") + item;
    // "none" keeps a message readable when one side has no items.
    return s.empty() ? "none" : s;
}

// Tables are unordered maps; sorting their keys is what fixes the order of the problems.
std::vector<std::string> sorted_keys(const Translation::Table& table) {
    std::vector<std::string> keys;
    for (const auto& [key, text] : table) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

} // namespace

std::vector<std::string> TranslationCheck::placeholders(std::string_view text) {
    std::vector<std::string> out;
    // The search goes on right after each '{', not after the name, so "{a{name}" still yields
    // "name".
    for (size_t i = text.find('{'); i != std::string_view::npos; i = text.find('{', i + 1)) {
        size_t j = i + 1;
        while (j < text.size() && is_name_char(text[j])) ++j;
        if (j > i + 1 && j < text.size() && text[j] == '}') out.emplace_back(text.substr(i + 1, j - i - 1));
    }
    // Sorted because a translation may move its placeholders: "{n} of {name}" matches "{name}:
    // {n}". A repeated name counts each time.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> TranslationCheck::tags(std::string_view text) {
    std::vector<std::string> out = tag_tokens(text);
    // Sorting ignores the order of tags; balance_problem() is what looks at their nesting.
    std::sort(out.begin(), out.end());
    return out;
}

// One closer in one English text makes that tag paired in all texts. Tokens hold at least one name
// character, so t[0] exists.
std::set<std::string> TranslationCheck::paired_tags(const Translation::Table& english) {
    std::set<std::string> paired;
    for (const auto& [key, text] : english)
        for (const std::string& t : tag_tokens(text))
            if (t[0] == '/') paired.insert(t.substr(1));
    return paired;
}

// Keeps the open paired tags on a stack and reports only the first problem. With b and i paired,
// "[b][i]x[/b]" fails at "[/b]", because i is the innermost open tag.
std::string TranslationCheck::balance_problem(std::string_view text, const std::set<std::string>& paired) {
    std::vector<std::string> open;
    for (const std::string& t : tag_tokens(text)) {
        if (t[0] == '/') {
            if (open.empty() || open.back() != t.substr(1)) return "[" + t + "] closes no open [" + t.substr(1) + "]";
            open.pop_back();
        } else if (paired.count(t)) {
            // Tags English never closes are not pushed, so a lone icon needs no closer.
            open.push_back(t);
        }
    }
    // Names the innermost tag left open: i for "[b][i]x".
    return open.empty() ? "" : "[" + open.back() + "] is never closed";
}

std::vector<std::string> TranslationCheck::check_english(const Translation::Table& english) {
    std::vector<std::string> problems;
    const std::set<std::string> paired = paired_tags(english);
    for (const std::string& key : sorted_keys(english)) {
        const std::string& text = english.at(key);
        if (text.empty()) problems.push_back(key + ": empty text");
        std::string b = balance_problem(text, paired);
        if (!b.empty()) problems.push_back(key + ": " + b);
    }
    return problems;
}

std::vector<std::string> TranslationCheck::check_table(const Translation::Table& english,
                                                       const Translation::Table& table) {
    std::vector<std::string> problems;
    // Taken from English, not from the checked table, so a translation that drops all its closers
    // still has its openers reported.
    const std::set<std::string> paired = paired_tags(english);
    for (const std::string& key : sorted_keys(english)) {
        auto it = table.find(key);
        if (it == table.end()) {
            problems.push_back(key + ": missing");
            // A missing or empty text gets one problem; comparing its tags and placeholders would
            // only add noise.
            continue;
        }
        const std::string& text = it->second;
        const std::string& source = english.at(key);
        if (text.empty()) {
            problems.push_back(key + ": empty text");
            continue;
        }
        if (placeholders(text) != placeholders(source))
            problems.push_back(key + ": placeholders " + joined(placeholders(text)) + ", English has " +
                               joined(placeholders(source)));
        if (tags(text) != tags(source))
            problems.push_back(key + ": tags " + joined(tags(text)) + ", English has " + joined(tags(source)));
        std::string b = balance_problem(text, paired);
        if (!b.empty()) problems.push_back(key + ": " + b);
    }
    // The second pass goes the other way and finds keys that English does not have.
    for (const std::string& key : sorted_keys(table))
        if (!english.count(key)) problems.push_back(key + ": not an English key");
    return problems;
}

std::vector<std::string> TranslationCheck::check_folder(const std::filesystem::path& directory) {
    std::vector<std::string> problems;
    // A separate instance used only to list the codes; the global one keeps its language and
    // tables.
    Translation folder(directory);
    std::map<std::string, Translation::Table> tables;
    for (const std::string& code : folder.available_languages()) {
        std::filesystem::path path = directory / (code + ".txt");
        auto text = user_files::read_file_at(path);
        if (!text) {
            problems.push_back(code + ": cannot read " + path.string());
            // An unreadable table stays out of the comparison. If it is the English one, the
            // missing English table is reported as well.
            continue;
        }
        // Lines the parser skips are problems too.
        LogCapture capture;
        // The capture lives for one turn of the loop, so the warnings it holds belong to this
        // code.
        tables[code] = Translation::parse_table(*text, path.filename().string());
        for (const LogCapture::Line& line : capture.lines())
            if (line.level >= LogLevel::WARNING) problems.push_back(code + ": " + line.text);
    }
    auto en = tables.find(std::string(Translation::FALLBACK_LANGUAGE));
    if (en == tables.end()) {
        problems.push_back("en: no English table in " + directory.string());
        // Nothing can be compared without English, but problems found while reading the other
        // tables are still returned.
        return problems;
    }
    for (const std::string& p : check_english(en->second)) problems.push_back("en: " + p);
    for (const auto& [code, table] : tables) {
        // English was already checked on its own above.
        if (code == Translation::FALLBACK_LANGUAGE) continue;
        for (const std::string& p : check_table(en->second, table)) problems.push_back(code + ": " + p);
    }
    return problems;
}

} // namespace engine
