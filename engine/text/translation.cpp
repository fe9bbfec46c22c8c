/*
 * Looks up texts by key in per-language tables and fills in their placeholders. A lookup asks for
 * the current language's table, then the English one; each is read and parsed on first need and
 * then kept in tables_, even when it came out empty. Switching the language loads its table,
 * raises the revision and then tells the listeners. Changing the folder drops the tables, so later
 * lookups read them again. The free functions at the end go through one shared instance.
 */
#include "engine/text/translation.h"
#include "engine/io/content_folder.h"

#include "engine/core/line_reader.h"
#include "engine/core/text_util.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/io/user_files.h"

namespace engine {

namespace {

using engine::text::SPACES;

using engine::text::trim;

// An empty key fails too, so a line such as "= text" is reported and skipped.
bool is_valid_key(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

} // namespace

// Copies the text piece by piece; i marks the first character not yet copied. A '{' without a
// later '}' ends the loop, and the rest is copied as it stands.
std::string format_placeholders(std::string_view text, const Placeholders& values) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        size_t open = text.find('{', i);
        if (open == std::string_view::npos) break;
        size_t close = text.find('}', open + 1);
        if (close == std::string_view::npos) break;
        std::string_view name = text.substr(open + 1, close - open - 1);
        // A '{' inside the name means the first brace was plain text.
        size_t inner = name.rfind('{');
        if (inner != std::string_view::npos) {
            // Copies up to the last inner brace and starts again there. For "{a {name}" the first
            // name found is "a {name", with inner at 2, so "{a " is copied and the next pass
            // starts at 3 and finds {name}.
            out.append(text.substr(i, open + 1 + inner - i));
            i = open + 1 + inner;
            continue;
        }
        out.append(text.substr(i, open - i));
        // The first pair with this name wins when a name is given twice.
        auto it = std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == name; });
        if (it != values.end()) out += it->second;
        else out.append(text.substr(open, close - open + 1));
        i = close + 1;
    }
    out.append(text.substr(std::min(i, text.size())));
    return out;
}

std::filesystem::path Translation::default_directory() {
    return ContentFolder::path() / "translations";
}

Translation& Translation::global() {
    static Translation instance;
    return instance;
}

Translation::Translation(std::filesystem::path directory) : directory_(std::move(directory)) {}

// The language and revision stay as they are and no signal is sent; the next lookup loads from the
// new folder.
void Translation::set_directory(std::filesystem::path directory) {
    directory_ = std::move(directory);
    tables_.clear();
}

// Dots and slashes are refused, so code + ".txt" names an entry directly inside the table folder.
bool Translation::is_valid_language_code(std::string_view code) {
    if (code.empty() || code.size() > 16) return false;
    for (char c : code)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

Translation::Table Translation::parse_table(std::string_view text, std::string_view source_name) {
    Table table;
    text::LineReader lines(text);
    auto warn = [&](std::string_view problem) {
        log_warning(std::string(source_name) + ":" + std::to_string(lines.line_number()) + ": " + std::string(problem));
    };
    while (auto next = lines.next()) {
        std::string_view line = trim(*next);
        // Left in place, the mark would become part of the first key and make it invalid, or hide
        // a '#' at the start.
        if (lines.line_number() == 1 && line.starts_with("\xEF\xBB\xBF")) line = trim(line.substr(3));  // editors' byte-order mark
        if (line.empty() || line[0] == '#') continue;

        size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            warn("expected 'KEY = text'");
            continue;
        }
        // Only the first '=' splits the line: "A = b = c" gives key A and text "b = c".
        std::string key(trim(line.substr(0, eq)));
        if (!is_valid_key(key)) {
            warn("key '" + key + "' is not UPPER_SNAKE_CASE");
            continue;
        }
        // Trimmed before the escapes are decoded, so a \n or \t written at either end of the text
        // survives.
        std::string_view raw = trim(line.substr(eq + 1));
        std::string value;
        value.reserve(raw.size());
        for (size_t i = 0; i < raw.size(); ++i) {
            // A backslash that is the last character has nothing to escape and is kept.
            if (raw[i] != '\\' || i + 1 >= raw.size()) {
                value += raw[i];
                continue;
            }
            // Takes the escaped character together with its backslash, so two backslashes followed
            // by n give one backslash and the letter n, not a line break.
            char next = raw[++i];
            if (next == 'n') value += '\n';
            else if (next == 't') value += '\t';
            else if (next == '\\') value += '\\';
            else {
                warn(std::string("unknown escape '\\") + next + "' in " + key + ", kept as written");
                value += '\\';
                value += next;
            }
        }
        if (table.count(key)) warn("duplicate key " + key + ", the later text is kept");
        table[key] = std::move(value);
    }
    return table;
}

std::vector<std::string> Translation::available_languages() const {
    std::vector<std::string> codes;
    std::error_code ec;
    if (!std::filesystem::is_directory(directory_, ec)) return codes;
    // The error-code forms keep a failing folder from throwing; a failure midway ends the walk
    // with the codes found so far.
    for (std::filesystem::directory_iterator it(directory_, ec), end; !ec && it != end; it.increment(ec)) {
        const auto& path = it->path();
        if (path.extension() != ".txt") continue;
        std::string code = path.stem().string();
        if (is_valid_language_code(code)) codes.push_back(code);
    }
    std::sort(codes.begin(), codes.end(), [](const std::string& a, const std::string& b) {
        // Decides only when exactly one side is English; otherwise plain order applies. "fr",
        // "en", "de" become "en", "de", "fr".
        if ((a == FALLBACK_LANGUAGE) != (b == FALLBACK_LANGUAGE)) return a == FALLBACK_LANGUAGE;
        return a < b;
    });
    return codes;
}

// Never returns null. The map keeps its elements in place, so the pointer stays valid while other
// languages load and ends when set_directory() clears the tables.
const Translation::Table* Translation::table(const std::string& language) const {
    auto it = tables_.find(language);
    if (it != tables_.end()) return &it->second;
    Table loaded;
    if (!is_valid_language_code(language)) {
        log_warning("Translation: refused language code '" + language + "'");
    } else {
        std::filesystem::path path = directory_ / (language + ".txt");
        auto text = user_files::read_file_at(path);
        if (text) loaded = parse_table(*text, path.filename().string());
        else log_warning("Translation: no table for language '" + language + "' at " + path.string());
    }
    // Refused codes and unreadable files are stored as empty tables as well, so the warning and
    // the file access are not repeated on every lookup.
    return &tables_.emplace(language, std::move(loaded)).first->second;
}

void Translation::set_language(std::string_view code) {
    // Makes its own string first, so code may be a view of language_ itself.
    language_ = std::string(code);
    table(language_);  // load now so the warning about a missing table comes at the switch
    // Raised before the signal, so a listener already sees the new language, table and revision.
    ++revision_;
    const std::string switched = language_;  // a listener may switch again
    language_changed.emit(switched);
}

// The result points into tables_, so callers copy it or use it at once. With English current, the
// same table is merely searched twice.
const std::string* Translation::find_text(std::string_view key) const {
    std::string k(key);
    for (const std::string& lang : {language_, std::string(FALLBACK_LANGUAGE)}) {
        const Table* t = table(lang);
        auto it = t->find(k);
        // An empty text counts as missing here, which lets the English one take its place.
        if (it != t->end() && !it->second.empty()) return &it->second;
    }
    return nullptr;
}

std::string Translation::tr(std::string_view key) const {
    const std::string* text = find_text(key);
    return text ? *text : std::string(key);
}

std::string Translation::tr_format(std::string_view key, const Placeholders& values) const {
    // A missing key is formatted as its own text, so it still shows up on screen.
    return format_placeholders(tr(key), values);
}

bool Translation::has_text(std::string_view key) const { return find_text(key) != nullptr; }

std::string tr(std::string_view key) { return Translation::global().tr(key); }

std::string tr_format(std::string_view key, const Placeholders& values) {
    return Translation::global().tr_format(key, values);
}

} // namespace engine
