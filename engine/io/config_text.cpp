/*
 * Turns sectioned `key=value` text into typed values and back. `parse` walks the lines, reads each
 * value with `parse_literal` and stores it through `set_value`, the same path the typed setters
 * take; `to_text` walks the sections and writes each value with `format_value`. Order lives in the
 * vectors, while the hash maps hold positions in them for lookup, so a change that shifts
 * positions must end in `reindex`. Names are written without quoting, which is why `set_value`
 * refuses those that wouldn't read back.
 */
#include "engine/io/config_text.h"

#include "engine/core/line_reader.h"
#include "engine/core/text_util.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/io/user_files.h"

namespace engine {

namespace {

using engine::text::SPACES;

using engine::text::trim;

// Bytes are taken as unsigned so that UTF-8 bytes from 0x80 up don't turn negative and pass for
// control characters.
bool has_control(std::string_view s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

// Line breaks must be escaped because `parse` works line by line and would cut the value in two.
// Bytes from 0x80 up pass through unchanged, so UTF-8 text stays readable.
std::string quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(c));
                    out += buf;
                } else {
                    out += char(c);
                }
        }
    }
    out += '"';
    return out;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a quoted text starting at s[0] == '"'. Sets `problem` on failure.
std::optional<std::string> unquote(std::string_view s, std::string& problem) {
    std::string out;
    size_t i = 1;
    // The loop leaves `i` on the closing quote; if it runs off the end instead, there was none.
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') break;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= s.size()) break;
        switch (s[i]) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                // Only single bytes are ever written this way (control bytes).
                int v = 0;
                // With `i` on the 'u', the last digit sits at `i + 4`, which must still be inside
                // `s`.
                bool ok = i + 4 < s.size();
                for (int k = 1; ok && k <= 4; ++k) {
                    int d = hex_digit(s[i + k]);
                    if (d < 0) ok = false;
                    else v = v * 16 + d;
                }
                if (!ok || v > 0xff) {
                    problem = "bad \\u escape in text value";
                    return std::nullopt;
                }
                out += char(v);
                // Lands on the last digit; the loop's `++i` then steps past it.
                i += 4;
                break;
            }
            default:
                problem = std::string("unknown escape '\\") + s[i] + "' in text value";
                return std::nullopt;
        }
    }
    if (i >= s.size()) {
        problem = "text value has no closing quote";
        return std::nullopt;
    }
    // Only blanks may follow, so a comment after a value, as in `"a" ; note`, makes the line
    // malformed.
    if (!trim(s.substr(i + 1)).empty()) {
        problem = "unexpected characters after the closing quote";
        return std::nullopt;
    }
    return out;
}

// Tries quoted text, then the fixed words, then a whole number, then a real. The whole-number test
// has to come before the real one so that `3` stays an integer, while `3.0` becomes a double.
std::optional<ConfigText::Value> parse_literal(std::string_view s, std::string& problem) {
    if (s.empty()) {
        problem = "missing value";
        return std::nullopt;
    }
    if (s[0] == '"') {
        auto text = unquote(s, problem);
        if (!text) return std::nullopt;
        return ConfigText::Value{std::move(*text)};
    }
    if (s == "true") return ConfigText::Value{true};
    if (s == "false") return ConfigText::Value{false};
    if (s == "inf" || s == "+inf") return ConfigText::Value{double(INFINITY)};
    if (s == "-inf") return ConfigText::Value{-double(INFINITY)};
    if (s == "nan") return ConfigText::Value{double(NAN)};

    std::string_view digits = s;
    bool whole = !digits.empty();
    for (size_t k = 0; k < digits.size(); ++k) {
        char c = digits[k];
        // A minus counts only in first place: `-12` is whole, `1-2` isn't. A lone `-` passes here
        // but fails in `from_chars` below.
        if (!(c >= '0' && c <= '9') && !(k == 0 && c == '-')) whole = false;
    }
    if (whole) {
        int64_t v = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        // 9223372036854775808 is one above the largest `int64_t`. Reporting it here keeps such
        // numbers from falling through to the real-number branch, where digits could be lost.
        if (ec == std::errc::result_out_of_range) {
            problem = "whole number out of range: " + std::string(s);
            return std::nullopt;
        }
        if (ec == std::errc() && end == digits.data() + digits.size()) return ConfigText::Value{v};
    }
    double d = 0.0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), d);
    // The whole text must be used up, so `1.5x` fails. `from_chars` also accepts spellings such as
    // `infinity`; asking for a digit turns those away.
    if (ec == std::errc() && end == digits.data() + digits.size() &&
        digits.find_first_of("0123456789") != std::string_view::npos)
        return ConfigText::Value{d};
    if (ec == std::errc::result_out_of_range) {
        problem = "real number out of range: " + std::string(s);
        return std::nullopt;
    }
    problem = "unrecognised value '" + std::string(s) + "' (texts need double quotes)";
    return std::nullopt;
}

} // namespace

// --- names -------------------------------------------------------------------

bool ConfigText::is_valid_section_name(std::string_view name) {
    // A ']' inside the name would end the header early, since `parse` stops at the first one.
    return !name.empty() && trim(name) == name && !has_control(name) &&
           name.find(']') == std::string_view::npos;
}

bool ConfigText::is_valid_key(std::string_view key) {
    if (key.empty() || trim(key) != key || has_control(key)) return false;
    // `parse` splits at the first '=', so a key `a=b` holding 1 would read back as key `a` with
    // the value text `b=1`.
    if (key.find('=') != std::string_view::npos) return false;
    // These would read back as a section header or a comment.
    return key[0] != '[' && key[0] != ';' && key[0] != '#';
}

// --- lookup ------------------------------------------------------------------

void ConfigText::reindex() {
    // Rebuilds both levels of positions from the vectors. Erasing the second of three entries
    // moves the third from position 2 to 1, and its old index would then point past the end.
    section_index_.clear();
    for (size_t i = 0; i < sections_.size(); ++i) {
        section_index_[sections_[i].name] = i;
        auto& s = sections_[i];
        s.index.clear();
        for (size_t k = 0; k < s.entries.size(); ++k) s.index[s.entries[k].key] = k;
    }
}

// The map is keyed by `std::string`, so the view is copied for the lookup. The pointer refers into
// `sections_` and can go stale when a section is added or erased.
const ConfigText::Section* ConfigText::find_section(std::string_view name) const {
    auto it = section_index_.find(std::string(name));
    return it == section_index_.end() ? nullptr : &sections_[it->second];
}

ConfigText::Section* ConfigText::find_section(std::string_view name) {
    auto it = section_index_.find(std::string(name));
    return it == section_index_.end() ? nullptr : &sections_[it->second];
}

const ConfigText::Entry* ConfigText::find_entry(std::string_view section, std::string_view key) const {
    const Section* s = find_section(section);
    if (!s) return nullptr;
    auto it = s->index.find(std::string(key));
    return it == s->index.end() ? nullptr : &s->entries[it->second];
}

ConfigText::Section& ConfigText::section_for_write(std::string_view name) {
    if (Section* s = find_section(name)) return *s;
    // The size before `push_back` is the position the new section will take: with two sections
    // present it gets 2. Growing the vector can move the others, so references to sections
    // obtained earlier must not be used afterwards.
    section_index_[std::string(name)] = sections_.size();
    sections_.push_back(Section{std::string(name), {}, {}});
    return sections_.back();
}

bool ConfigText::has_section(std::string_view section) const { return find_section(section) != nullptr; }

bool ConfigText::has_key(std::string_view section, std::string_view key) const {
    return find_entry(section, key) != nullptr;
}

std::vector<std::string> ConfigText::sections() const {
    std::vector<std::string> out;
    out.reserve(sections_.size());
    for (const auto& s : sections_) out.push_back(s.name);
    return out;
}

std::vector<std::string> ConfigText::keys(std::string_view section) const {
    std::vector<std::string> out;
    if (const Section* s = find_section(section))
        for (const auto& e : s->entries) out.push_back(e.key);
    return out;
}

std::optional<ConfigText::Value> ConfigText::get_value(std::string_view section, std::string_view key) const {
    const Entry* e = find_entry(section, key);
    if (!e) return std::nullopt;
    return e->value;
}

std::optional<ConfigText::Kind> ConfigText::get_kind(std::string_view section, std::string_view key) const {
    const Entry* e = find_entry(section, key);
    if (!e) return std::nullopt;
    // Relies on `Kind` listing its values in the order of the alternatives of `Value`: a double
    // has index 2, which is `FLOAT`. Change both together.
    return Kind(e->value.index());
}

std::optional<std::string> ConfigText::get_plain_text(std::string_view section, std::string_view key) const {
    const Entry* e = find_entry(section, key);
    if (!e) return std::nullopt;
    if (auto* text = std::get_if<std::string>(&e->value)) return *text;
    return format_value(e->value);
}

std::string ConfigText::get_string(std::string_view section, std::string_view key, std::string_view fallback) const {
    const Entry* e = find_entry(section, key);
    if (e)
        if (auto* v = std::get_if<std::string>(&e->value)) return *v;
    return std::string(fallback);
}

int64_t ConfigText::get_int(std::string_view section, std::string_view key, int64_t fallback) const {
    const Entry* e = find_entry(section, key);
    if (e)
        if (auto* v = std::get_if<int64_t>(&e->value)) return *v;
    return fallback;
}

double ConfigText::get_float(std::string_view section, std::string_view key, double fallback) const {
    const Entry* e = find_entry(section, key);
    if (!e) return fallback;
    if (auto* v = std::get_if<double>(&e->value)) return *v;
    // Lets a hand-written `ratio=1` serve as 1.0; beyond 2^53 the conversion may round.
    if (auto* v = std::get_if<int64_t>(&e->value)) return double(*v);
    return fallback;
}

bool ConfigText::get_bool(std::string_view section, std::string_view key, bool fallback) const {
    const Entry* e = find_entry(section, key);
    if (e)
        if (auto* v = std::get_if<bool>(&e->value)) return *v;
    return fallback;
}

// --- changes -----------------------------------------------------------------

bool ConfigText::set_value(std::string_view section, std::string_view key, Value value) {
    // Both names are checked before `section_for_write`, or a refused key could leave a new empty
    // section behind.
    if (!is_valid_section_name(section)) {
        log_warning("Config: refused section name '" + std::string(section) + "'");
        return false;
    }
    if (!is_valid_key(key)) {
        log_warning("Config: refused key '" + std::string(key) + "' in [" + std::string(section) + "]");
        return false;
    }
    Section& s = section_for_write(section);
    auto it = s.index.find(std::string(key));
    if (it != s.index.end()) {
        s.entries[it->second].value = std::move(value);
    } else {
        s.index[std::string(key)] = s.entries.size();
        s.entries.push_back(Entry{std::string(key), std::move(value)});
    }
    return true;
}

bool ConfigText::set_string(std::string_view section, std::string_view key, std::string_view value) {
    return set_value(section, key, Value{std::string(value)});
}
bool ConfigText::set_int(std::string_view section, std::string_view key, int64_t value) {
    return set_value(section, key, Value{value});
}
bool ConfigText::set_float(std::string_view section, std::string_view key, double value) {
    return set_value(section, key, Value{value});
}
bool ConfigText::set_bool(std::string_view section, std::string_view key, bool value) {
    return set_value(section, key, Value{value});
}

void ConfigText::erase_key(std::string_view section, std::string_view key) {
    Section* s = find_section(section);
    if (!s) return;
    auto it = s->index.find(std::string(key));
    if (it == s->index.end()) return;
    s->entries.erase(s->entries.begin() + ptrdiff_t(it->second));
    reindex();
}

void ConfigText::erase_section(std::string_view section) {
    auto it = section_index_.find(std::string(section));
    if (it == section_index_.end()) return;
    sections_.erase(sections_.begin() + ptrdiff_t(it->second));
    reindex();
}

// `parse_errors_` stays, as it describes the parse that made the object.
void ConfigText::clear() {
    sections_.clear();
    section_index_.clear();
}

// --- text --------------------------------------------------------------------

std::string ConfigText::format_value(const Value& value) {
    if (auto* text = std::get_if<std::string>(&value)) return quote(*text);
    if (auto* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
    if (auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    double d = std::get<double>(value);
    // NaN and infinity are handled before `to_chars`: their spellings hold no '.' or 'e', so the
    // `.0` step below would turn them into something `parse_literal` can't read.
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
    // Shortest text that reads back to the same double.
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    std::string out(buf, end);
    // 2.0 comes out as `2`, which would read back as a whole number; the added `.0` keeps its
    // kind. `1e+30` is left alone.
    if (out.find_first_of(".e") == std::string::npos) out += ".0";
    return out;
}

std::string ConfigText::to_text() const {
    std::string out;
    for (size_t i = 0; i < sections_.size(); ++i) {
        if (i > 0) out += '\n';
        out += '[';
        out += sections_[i].name;
        out += "]\n";
        // A section without entries still yields its header, which `parse` turns back into an
        // empty section.
        for (const auto& e : sections_[i].entries) {
            out += e.key;
            out += '=';
            out += format_value(e.value);
            out += '\n';
        }
    }
    return out;
}

ConfigText ConfigText::parse(std::string_view text, std::string_view source_name) {
    ConfigText config;
    std::string current;
    bool in_section = false;
    text::LineReader lines(text);
    // `malformed` is false for a line that is reported but still used, so `parse_errors_` counts
    // skipped lines only.
    auto report = [&](std::string_view problem, bool malformed = true) {
        if (malformed) ++config.parse_errors_;
        log_warning(std::string(source_name) + ":" + std::to_string(lines.line_number()) + ": " + std::string(problem));
    };

    while (auto raw = lines.next()) {
        std::string_view line = trim(*raw);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;

        if (line[0] == '[') {
            size_t close = line.find(']');
            if (close == std::string_view::npos) {
                report("section header has no closing ']'");
                continue;
            }
            if (close + 1 != line.size()) {
                report("unexpected characters after the section header");
                continue;
            }
            std::string_view name = trim(line.substr(1, close - 1));
            if (!is_valid_section_name(name)) {
                report("empty or invalid section name");
                continue;
            }
            current = std::string(name);
            in_section = true;
            // Creates the section at once so that it exists even without keys. A repeated header
            // finds the existing section, and its keys are merged there.
            config.section_for_write(current);
            continue;
        }

        // Only the first '=' separates, so a quoted value may contain more of them.
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            report("expected 'key=value' or '[section]'");
            continue;
        }
        std::string_view key = trim(line.substr(0, eq));
        if (!is_valid_key(key)) {
            report("missing or invalid key before '='");
            continue;
        }
        if (!in_section) {
            report("key '" + std::string(key) + "' is outside of any section");
            continue;
        }
        std::string problem;
        auto value = parse_literal(trim(line.substr(eq + 1)), problem);
        if (!value) {
            report(problem + " for key '" + std::string(key) + "'");
            continue;
        }
        // This test must come before `set_value`, after which the key always exists. The later
        // value takes over the earlier one's position.
        if (config.has_key(current, key))
            report("duplicate key '" + std::string(key) + "' in [" + current + "], the later value is kept", false);
        // `set_value` can't refuse here, as both names have already passed its checks.
        config.set_value(current, key, std::move(*value));
    }
    return config;
}

// An empty result means the file gave no text. A file with malformed lines still gives an object,
// and `parse_errors()` tells how many were skipped.
std::optional<ConfigText> ConfigText::read_user_file(std::string_view relative_path) {
    auto text = user_files::read_file(relative_path);
    if (!text) return std::nullopt;
    return parse(*text, relative_path);
}

bool ConfigText::write_user_file(std::string_view relative_path) const {
    return user_files::write_file(relative_path, to_text());
}

} // namespace engine
