/*
 * Turns map text into a TileLayer in two stages. One pass over the lines handles header values and
 * legend entries at once, but just collects grid rows and cell overrides, because a grid character
 * can be looked up only when the whole legend is known. After the pass the rows are checked and
 * written as cells, then the overrides are applied on top in file order. Problems are counted
 * rather than thrown, so one run can report several, and the layer is handed out only when the
 * count is zero.
 */
#include "engine/tiles/tile_map_parser.h"

#include "engine/core/line_reader.h"
#include "engine/core/text_util.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/user_files.h"

namespace engine {

namespace {

using engine::text::SPACES;
// Limits the log output of add(), not the counting.
constexpr int MAX_REPORTED_PROBLEMS = 20;

using engine::text::trim;

// Leading blanks are kept on purpose: in a grid row the index of a character is its column, so
// cutting them would shift the row to the left.
std::string_view trim_end(std::string_view s) {
    size_t e = s.find_last_not_of(SPACES);
    return e == std::string_view::npos ? std::string_view{} : s.substr(0, e + 1);
}

std::string show_char(char c) {
    if (c == ' ') return "' ' (space)";
    if (c == '\t') return "a tab";
    // Where char is signed, a byte such as 0xc3 would be negative and print as ffffffc3; the cast
    // makes it "byte 0xc3".
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7f) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "byte 0x%02x", unsigned(u));
        return buf;
    }
    return std::string("'") + c + "'";
}

// from_chars takes neither leading blanks nor a '+', and the end check refuses leftovers: "-12"
// reads, "12x" does not. A value too large for int fails through ec. `out` may have been written
// even when the result is false.
bool parse_int(std::string_view s, int& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Splits at the first comma, so in "1,2,3" the right half is "2,3" and parse_int refuses it.
// `out.x` may already be set when the second number fails.
bool parse_pair(std::string_view s, Vec2i& out) {
    size_t comma = s.find(',');
    if (comma == std::string_view::npos) return false;
    return parse_int(trim(s.substr(0, comma)), out.x) && parse_int(trim(s.substr(comma + 1)), out.y);
}

bool parse_real(std::string_view s, float& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars also reads "inf" and "nan" as floats; isfinite refuses them.
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// One header value of a schema kind; false when the text does not read as that kind.
bool parse_layer_value(std::string_view text, LayerValueKind kind, LayerValue& out) {
    switch (kind) {
        case LayerValueKind::FLAG:
            if (text != "true" && text != "false") return false;
            out = text == "true";
            return true;
        case LayerValueKind::WHOLE: {
            int v = 0;
            if (!parse_int(text, v)) return false;
            out = v;
            return true;
        }
        case LayerValueKind::TEXT:
            // The size test keeps a lone quote from counting as both the opening and the closing
            // one. Backslashes stay as written here, unlike in parse_pairs.
            if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
            // Refuses an empty value, and also "" with nothing between the quotes.
            if (text.empty()) return false;
            out = std::string(text);
            return true;
        case LayerValueKind::VECTOR: {
            size_t comma = text.find(',');
            Vec2 v;
            if (comma == std::string_view::npos || !parse_real(trim(text.substr(0, comma)), v.x) ||
                !parse_real(trim(text.substr(comma + 1)), v.y) || std::fabs(v.x) > 1e6f || std::fabs(v.y) > 1e6f)
                return false;
            out = v;
            return true;
        }
        // Blanks separate the cells, so a pair cannot hold one: "1, 2" is cut into "1," and "2"
        // and refused. An empty text is accepted and gives an empty list.
        case LayerValueKind::CELL_LIST: {
            std::vector<Vec2i> cells;
            size_t i = 0;
            while (i < text.size()) {
                while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
                if (i >= text.size()) break;
                size_t end = text.find_first_of(" \t", i);
                std::string_view token = text.substr(i, end == std::string_view::npos ? text.size() - i : end - i);
                Vec2i cell;
                if (!parse_pair(token, cell) || std::abs(cell.x) > TileMapParser::MAX_COORDINATE ||
                    std::abs(cell.y) > TileMapParser::MAX_COORDINATE)
                    return false;
                cells.push_back(cell);
                i += token.size();
            }
            out = std::move(cells);
            return true;
        }
    }
    return false;
}

// Wording for the "bad value" message; it has to stay in step with what parse_layer_value accepts
// for the kind.
std::string_view kind_text(LayerValueKind kind) {
    switch (kind) {
        case LayerValueKind::FLAG: return "true or false";
        case LayerValueKind::WHOLE: return "a whole number";
        case LayerValueKind::TEXT: return "a text";
        case LayerValueKind::VECTOR: return "x,y";
        case LayerValueKind::CELL_LIST: return "cells x,y separated by blanks";
    }
    return "";
}

// Explicit ASCII ranges do not depend on the locale, and bytes from 0x80 up fall outside them.
bool is_key_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Collects problems; the map is refused when there is any.
class Problems {
public:
    explicit Problems(std::string_view source) : source_(source) {}
    // Counting goes on past the limit because any() decides the refusal. Problems 1 to 20 are
    // logged, the 21st logs the closing note, and the 22nd onward are silent.
    void add(int line, std::string_view what) {
        ++count_;
        if (count_ <= MAX_REPORTED_PROBLEMS)
            log_warning(source_ + ":" + std::to_string(line) + ": " + std::string(what));
        else if (count_ == MAX_REPORTED_PROBLEMS + 1)
            log_warning(source_ + ": further problems not shown");
    }
    // For a problem that belongs to no line; it is logged even when the limit has been reached.
    void add_file(std::string_view what) {
        ++count_;
        log_warning(source_ + ": " + std::string(what));
    }
    bool any() const { return count_ > 0; }

private:
    std::string source_;
    int count_ = 0;
};

// Reads "key=value key2="quoted text"" into `data`. False after reporting a problem.
bool parse_pairs(std::string_view s, int line, CellData& data, Problems& problems) {
    // The index moves only forward: skip blanks, read a key, require '=' right behind it, read the
    // value, store the pair. Blank input succeeds without storing anything, which is how a lone
    // legend character gets a tile without data. Pairs stored before a failure stay in `data`, so
    // the callers drop it on false.
    size_t i = 0;
    // Holds the keys of this call alone, so a key that was in `data` beforehand does not count as
    // a duplicate.
    CellData seen;
    while (true) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        if (i >= s.size()) return true;
        size_t key_start = i;
        while (i < s.size() && is_key_char(s[i])) ++i;
        std::string_view key = s.substr(key_start, i - key_start);
        // No blank may stand before '=': in "type = WALL" the key ends at the blank, and the
        // message reports 'type'.
        if (key.empty() || i >= s.size() || s[i] != '=') {
            size_t end = s.find_first_of(" \t", key_start);
            problems.add(line, "expected key=value, found '" +
                                   std::string(s.substr(key_start, end == std::string_view::npos ? end : end - key_start)) +
                                   "'");
            return false;
        }
        ++i;  // '='
        CellValue value;
        if (i < s.size() && s[i] == '"') {
            std::string text;
            ++i;
            bool closed = false;
            for (; i < s.size(); ++i) {
                char c = s[i];
                if (c == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                // Stepping onto the escaped character here keeps an escaped quote from closing the
                // text. A backslash before anything other than a quote or a backslash is kept as
                // an ordinary character.
                if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '"' || s[i + 1] == '\\')) c = s[++i];
                text += c;
            }
            if (!closed) {
                problems.add(line, "text value of '" + std::string(key) + "' has no closing quote");
                return false;
            }
            // A blank or the end must follow the closing quote, so a="x"b=1 is refused instead of
            // being read as two pairs.
            if (i < s.size() && s[i] != ' ' && s[i] != '\t') {
                problems.add(line, "unexpected characters after the quoted value of '" + std::string(key) + "'");
                return false;
            }
            value = std::move(text);
        } else {
            size_t start = i;
            while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
            std::string_view token = s.substr(start, i - start);
            int number = 0;
            Vec2i step;
            // Tells a mistyped number from text once the whole number and pair readings have
            // failed: "12x" or an integer too large for int is refused, while "x12" becomes text.
            // Text that starts with a digit or '-' therefore needs quotes.
            bool numeric_looking = !token.empty() && (token[0] == '-' || (token[0] >= '0' && token[0] <= '9'));
            if (token.empty()) {
                problems.add(line, "missing value for '" + std::string(key) + "'");
                return false;
            } else if (token == "true" || token == "false") {
                value = token == "true";
            } else if (parse_int(token, number)) {
                value = number;
            } else if (parse_pair(token, step)) {
                value = step;
            } else if (numeric_looking) {
                problems.add(line, "bad number '" + std::string(token) + "' for '" + std::string(key) + "'");
                return false;
            } else {
                value = std::string(token);
            }
        }
        if (seen.has(key)) {
            problems.add(line, "duplicate key '" + std::string(key) + "'");
            return false;
        }
        seen.set(key, true);
        data.set(key, std::move(value));
    }
}

// One slot of the legend table. `defined` tells a symbol declared without data from one that was
// never declared; `empty` marks a symbol that places no tile.
struct LegendEntry {
    bool defined = false;
    bool empty = false;
    CellData data;
};

// Keeps the line number because rows are checked after the pass, when the reader has moved on.
// `text` is a view and depends on the buffer behind it, so rows must not outlive parse().
struct GridRow {
    int line;
    std::string_view text;
};

// UNKNOWN is entered after a bad section header; the lines below it are skipped, so they do not
// add a problem each.
enum class Section { HEADER, LEGEND, GRID, CELLS, UNKNOWN };

} // namespace

std::optional<TileLayer> TileMapParser::parse(std::string_view text, std::string_view source_name,
                                              const LayerSchema& schema) {
    Problems problems(source_name);
    TileLayer layer;
    Vec2i origin;
    // Indexed by character code. Blanks and control characters cannot be defined, so their slots
    // stay undefined.
    LegendEntry legend[128];
    std::vector<GridRow> rows;
    int grid_line = 0;             // line of the [grid] header, 0 while none
    int grid_blank_line = 0;       // first blank line seen inside the grid
    // A [cells] line held back until the grid has been written.
    struct Override {
        int line;
        Vec2i cell;
        bool empty;
        CellData data;
    };
    std::vector<Override> overrides;

    Section section = Section::HEADER;
    text::LineReader lines(text);
    while (auto next = lines.next()) {
        const int line_no = lines.line_number();
        std::string_view raw = *next;
        // The grid uses `raw`, where the index still equals the column; headers and the other
        // sections use the trimmed line.
        std::string_view line = trim(raw);

        // Tested before the grid branch, so a section header ends the grid. The line is trimmed,
        // so an indented '[' counts too; this is why '[' cannot serve as a grid symbol.
        if (!line.empty() && line[0] == '[') {
            size_t close = line.find(']');
            std::string_view name = close == std::string_view::npos ? std::string_view{} : line.substr(1, close - 1);
            // The bracket must close at the very end of the line: "[grid] x" is a bad header.
            if (close == std::string_view::npos || close + 1 != line.size()) {
                problems.add(line_no, "bad section header '" + std::string(line) + "'");
                section = Section::UNKNOWN;
            } else if (name == "legend") {
                section = Section::LEGEND;
            } else if (name == "grid") {
                if (grid_line != 0) problems.add(line_no, "second [grid] section (the first is on line " +
                                                              std::to_string(grid_line) + ")");
                else grid_line = line_no;
                section = Section::GRID;
            } else if (name == "cells") {
                section = Section::CELLS;
            } else {
                problems.add(line_no, "unknown section [" + std::string(name) + "]");
                section = Section::UNKNOWN;
            }
            continue;
        }

        // Comes before the comment test below, so a row that begins with "//" is read as cells.
        if (section == Section::GRID) {
            std::string_view row = trim_end(raw);
            if (row.empty()) {
                // A blank line is only remembered here, since it is a problem just when another
                // row follows. Blank lines before the first row are ignored.
                if (!rows.empty() && grid_blank_line == 0) grid_blank_line = line_no;
                continue;
            }
            if (grid_blank_line != 0) {
                problems.add(grid_blank_line, "blank line inside the grid");
                grid_blank_line = -1;  // report once
            }
            rows.push_back({line_no, row});
            continue;
        }

        if (line.empty() || line.starts_with("//")) continue;

        switch (section) {
            case Section::HEADER: {
                // Splits at the first '=', so a value may contain further ones.
                size_t eq = line.find('=');
                if (eq == std::string_view::npos) {
                    problems.add(line_no, "expected 'key = value' before the first section");
                    break;
                }
                std::string_view key = trim(line.substr(0, eq));
                std::string_view value = trim(line.substr(eq + 1));
                // The two built-in keys are matched before the schema, so a schema entry with
                // either name would not be reached.
                if (key == "cell_size") {
                    int size = 0;
                    if (!parse_int(value, size) || size <= 0 || size > 65536)
                        problems.add(line_no, "bad number '" + std::string(value) +
                                                  "' for cell_size (a whole number from 1 to 65536)");
                    else layer.set_cell_size({float(size), float(size)});
                } else if (key == "origin") {
                    if (!parse_pair(value, origin) || std::abs(origin.x) > MAX_COORDINATE ||
                        std::abs(origin.y) > MAX_COORDINATE)
                        problems.add(line_no, "bad number '" + std::string(value) + "' for origin (expected x,y)");
                } else if (auto kind = schema.find(key); kind != schema.end()) {
                    LayerValue parsed;
                    // A key counts as set once its value has parsed, so a second line after a bad
                    // value is judged on its own value.
                    if (layer.properties().has(key))
                        problems.add(line_no, "header key '" + std::string(key) + "' is set twice");
                    else if (!parse_layer_value(value, kind->second, parsed))
                        problems.add(line_no, "bad value '" + std::string(value) + "' for " + std::string(key) + " (" +
                                                  std::string(kind_text(kind->second)) + ")");
                    else layer.properties().set(key, std::move(parsed));
                } else {
                    problems.add(line_no, "unknown header key '" + std::string(key) + "'");
                }
                break;
            }
            case Section::LEGEND: {
                char symbol = line[0];
                unsigned char u = static_cast<unsigned char>(symbol);
                if (u <= 0x20 || u >= 0x7f || symbol == '[') {
                    problems.add(line_no, "legend character " + show_char(symbol) + " is not allowed");
                    break;
                }
                // Without the required blank, "#type=WALL" would otherwise be split into '#' and
                // its pairs.
                if (line.size() > 1 && line[1] != ' ' && line[1] != '\t') {
                    problems.add(line_no, "legend entry must be one character, then a space");
                    break;
                }
                LegendEntry& entry = legend[u];
                if (entry.defined) {
                    problems.add(line_no, "legend character " + show_char(symbol) + " is defined twice");
                    break;
                }
                std::string_view rest = trim(line.substr(1));
                // Filled apart from the table and moved in only when the whole line has parsed.
                // After a failed line the slot stays undefined, so grid uses of that symbol are
                // reported as well.
                LegendEntry fresh;
                fresh.defined = true;
                if (rest == "empty") fresh.empty = true;
                else if (!parse_pairs(rest, line_no, fresh.data, problems)) break;
                entry = std::move(fresh);
                break;
            }
            case Section::CELLS: {
                // The coordinates end at the first blank, so "2, 0" leaves "2," and is refused.
                // Without a blank, substr(0, npos) takes the whole line.
                size_t space = line.find_first_of(" \t");
                std::string_view coords = line.substr(0, space);
                std::string_view rest = space == std::string_view::npos ? std::string_view{} : trim(line.substr(space));
                Override o{line_no, {}, false, {}};
                if (!parse_pair(coords, o.cell) || std::abs(o.cell.x) > MAX_COORDINATE ||
                    std::abs(o.cell.y) > MAX_COORDINATE) {
                    problems.add(line_no, "bad number in cell coordinates '" + std::string(coords) + "' (expected x,y)");
                    break;
                }
                // parse_pairs would accept an empty rest, as it does for a legend symbol, so a
                // bare coordinate pair has to be refused here.
                if (rest.empty()) {
                    problems.add(line_no, "cell " + std::string(coords) + " has no key=value pairs (or 'empty')");
                    break;
                }
                if (rest == "empty") o.empty = true;
                else if (!parse_pairs(rest, line_no, o.data, problems)) break;
                overrides.push_back(std::move(o));
                break;
            }
            // Grid lines are consumed above and do not get here; lines of an unknown section are
            // dropped.
            case Section::UNKNOWN:
            case Section::GRID:
                break;
        }
    }

    if (grid_line == 0) {
        problems.add_file("no [grid] section");
    } else if (rows.empty()) {
        problems.add(grid_line, "the [grid] section has no rows");
    } else {
        // The first row sets the width for all others. The size limit is checked before a single
        // cell is written.
        size_t width = rows.front().text.size();
        if (rows.size() > size_t(MAX_GRID_SIDE) || width > size_t(MAX_GRID_SIDE))
            problems.add(grid_line, "grid too large (at most " + std::to_string(MAX_GRID_SIDE) + " cells a side)");
        else {
            for (size_t r = 0; r < rows.size(); ++r) {
                const GridRow& row = rows[r];
                // Only this row is skipped, so problems in later rows still show up in the same
                // run.
                if (row.text.size() != width) {
                    problems.add(row.line, "ragged rows: this row has " + std::to_string(row.text.size()) +
                                               " characters, the first row has " + std::to_string(width));
                    continue;
                }
                for (size_t c = 0; c < width; ++c) {
                    unsigned char u = static_cast<unsigned char>(row.text[c]);
                    // The table covers codes 0 to 127; a higher byte, such as part of a UTF-8
                    // character, gets no entry and is reported as unknown.
                    const LegendEntry* entry = u < 128 ? &legend[u] : nullptr;
                    if (!entry || !entry->defined) {
                        problems.add(row.line, "unknown legend character " + show_char(row.text[c]) +
                                                   " at column " + std::to_string(c + 1));
                        continue;
                    }
                    if (entry->empty) continue;
                    // With origin -1,-1, row 0 and column 4 give cell 3,-1. The entry is const
                    // because one symbol serves many cells, so its data must not be moved out.
                    layer.set_cell(origin + Vec2i{int(c), int(r)}, entry->data);
                }
            }
        }
    }

    // Runs after the grid so that these lines win over legend data. Lines for the same cell act in
    // turn: after an "empty" line, a later one builds the tile from its own keys alone.
    for (Override& o : overrides) {
        if (o.empty) {
            layer.erase_cell(o.cell);
            continue;
        }
        // Merges key by key: type=WALL buildable=true overridden with type=CORE ends as type=CORE
        // buildable=true. A cell without a tile starts from empty data.
        CellData data = layer.get_cell(o.cell).value_or(CellData{});
        for (auto& [key, value] : o.data.values()) data.set(key, value);
        layer.set_cell(o.cell, std::move(data));
    }

    // The layer may be partly filled at this point; it is dropped whole if anything was reported.
    if (problems.any()) return std::nullopt;
    return layer;
}

std::optional<TileLayer> TileMapParser::load_file(const std::filesystem::path& path, const LayerSchema& schema) {
    auto text = user_files::read_file_at(path);
    if (!text) {
        log_warning("Cannot read map file '" + path.string() + "'");
        return std::nullopt;
    }
    // The path serves as the source name, so problems are logged as path:line. `text` has to live
    // until parse() returns, since the rows are views.
    return parse(*text, path.string(), schema);
}

} // namespace engine
