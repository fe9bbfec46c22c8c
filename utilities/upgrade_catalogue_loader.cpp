/*
 * Reads the upgrade catalogue from text, one row per line with cells separated by '|', and gives
 * back the rows that form a single tree. RowParser first turns each line into a definition or
 * rejects it; then the parents are followed to drop rows that do not reach the root. A bad row
 * costs only itself and its descendants: it is logged and counted, and loading goes on. Cells are
 * views into the input until they are copied into a definition, so the text must stay alive while
 * parse runs.
 */
#include "utilities/upgrade_catalogue_loader.h"
#include "engine/io/content_folder.h"


#include "engine/core/line_reader.h"
#include "engine/core/log.h"
#include "engine/core/text_util.h"
#include "engine/io/user_files.h"

#include <array>
#include <charconv>
#include <optional>
#include <sstream>

namespace {

// parse_data stores a name's position as its number, so FIRE becomes 1 and reordering the list
// changes what existing rows yield.
constexpr std::array<std::string_view, 6> ENCHANT_NAMES = {"NONE", "FIRE", "LIGHT", "ICE", "EARTH", "WIND"};

// Cells come from single lines, so no '\n' is left to trim.
using engine::text::trim;

// Empty pieces are kept, so "a||b" gives three cells and the column numbers stay fixed; an empty
// input gives one empty piece. The pieces point into s and own nothing.
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        size_t at = s.find(sep, start);
        out.push_back(trim(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start)));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return out;
}

bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

bool ends_with(std::string_view s, std::string_view p) {
    return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

// Takes the whole text or nothing: "12" gives 12, while "12a", "+3", an empty cell or a number too
// big for int gives nothing. A minus sign passes, so callers check their own lower bound.
std::optional<int> parse_int(std::string_view s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

/// A decimal literal such as 5, 0.25 or 2.0, kept exact.
std::optional<UpgradeLevelValue> parse_decimal(std::string_view s) {
    if (s.empty()) return std::nullopt;
    bool negative = s.front() == '-';
    if (negative) s.remove_prefix(1);
    // The digits collect into one whole number and scale counts those after the point: "0.25" ends
    // as mantissa 25 with scale 2, and "2.0" as 20 with scale 1.
    std::int64_t mantissa = 0;
    int scale = 0;
    bool point = false, digit = false;
    for (char c : s) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            // Tested before each digit is added, so the product cannot overflow: 100000000000 may
            // still grow to at most 1000000000009, far inside 64 bits, and the digit after that is
            // refused.
            if (mantissa > 100000000000LL) return std::nullopt;
            mantissa = mantissa * 10 + (c - '0');
            if (point) ++scale;
            digit = true;
        } else {
            return std::nullopt;
        }
    }
    // A point needs digits after it, so "5." is refused while ".5" passes with scale 1. A lone
    // minus sign has no digit and is refused too.
    if (!digit || (point && scale == 0)) return std::nullopt;
    return UpgradeLevelValue::constant(negative ? -mantissa : mantissa, scale, point);
}

/// "level", "level × f" or "f × level" ("*" or "x" work as the sign too).
std::optional<UpgradeLevelValue> parse_level_expression(std::string_view s) {
    if (s == "level") return UpgradeLevelValue::linear(1, 0, false);
    // The letter x counts as a sign only with spaces around it; the two symbols need none. The
    // first sign found in this order decides, and the others are not tried after it.
    for (std::string_view sign : {std::string_view("×"), std::string_view("*"), std::string_view(" x ")}) {
        size_t at = s.find(sign);
        if (at == std::string_view::npos) continue;
        std::string_view left = trim(s.substr(0, at)), right = trim(s.substr(at + sign.size()));
        std::string_view factor;
        if (left == "level") factor = right;
        else if (right == "level") factor = left;
        else return std::nullopt;
        auto f = parse_decimal(factor);
        if (!f) return std::nullopt;
        // parse_decimal built a constant. Its number now becomes the factor per level, so "level ×
        // 0.25" keeps mantissa 25 and scale 2 and only the kind changes.
        f->kind = UpgradeLevelValue::Kind::LINEAR;
        return f;
    }
    return std::nullopt;
}

// Turns the cells of one line into a definition. It holds the inputs by reference and the source
// name as a view, so both must outlive it.
class RowParser {
public:
    RowParser(const UpgradeCatalogueLoader::Inputs& inputs, std::string_view source, int line)
        : inputs_(inputs), source_(source), line_(line) {}

    std::optional<UpgradeDefinition> parse(const std::vector<std::string_view>& cells, int expected_position,
                                           std::optional<UpgradeId>& parent_out, bool& has_parent_out);

private:
    bool fail(std::string_view what) {
        std::ostringstream m;
        m << "Upgrades: " << source_ << ":" << line_ << ": " << what << "; row skipped";
        engine::log_warning(m.str());
        return false;
    }
    bool parse_cost(std::string_view cell, UpgradeDefinition& row);
    bool parse_value(std::string_view cell, UpgradeDefinition& row);
    bool parse_data(std::string_view cell, UpgradeDefinition& row);
    bool parse_flags(std::string_view cell, UpgradeDefinition& row);
    bool parse_tags(std::string_view cell, UpgradeDefinition& row);

    const UpgradeCatalogueLoader::Inputs& inputs_;
    std::string_view source_;
    int line_;
};

// Fills the row column by column and gives up at the first column it cannot use. The parent comes
// back apart from the row, since whether it has a usable row is known only after all lines are
// read. Columns past the twelfth are ignored.
std::optional<UpgradeDefinition> RowParser::parse(const std::vector<std::string_view>& cells, int expected_position,
                                                  std::optional<UpgradeId>& parent_out, bool& has_parent_out) {
    if (cells.size() < 12) {
        fail("expected at least 12 columns");
        return std::nullopt;
    }
    UpgradeDefinition row;
    auto position = parse_int(cells[0]);
    if (!position) {
        fail("bad position '" + std::string(cells[0]) + "'");
        return std::nullopt;
    }
    if (*position != expected_position) {
        // The order of the rows is what counts; a wrong number is only a typo.
        std::ostringstream m;
        m << "Upgrades: " << source_ << ":" << line_ << ": row numbered " << *position << " is row "
          << expected_position;
        // Logged directly because the text of fail says the row is skipped; a wrong number alone
        // neither drops the row nor counts as a problem.
        engine::log_warning(m.str());
    }
    auto id = upgrade_from_name(cells[1]);
    if (!id) {
        fail("unknown upgrade '" + std::string(cells[1]) + "'");
        return std::nullopt;
    }
    row.id = *id;
    // No parent makes the row a candidate for the root. An unknown name must not end up here, or a
    // misspelt parent would turn its row into a second root.
    if (cells[2] == "none" || cells[2].empty()) {
        has_parent_out = false;
    } else {
        parent_out = upgrade_from_name(cells[2]);
        has_parent_out = true;
        if (!parent_out) {
            fail("unknown parent '" + std::string(cells[2]) + "'");
            return std::nullopt;
        }
    }
    auto token = Tokens::type_from_name(cells[3]);
    if (!token) {
        fail("unknown token kind '" + std::string(cells[3]) + "'");
        return std::nullopt;
    }
    row.cost_token = *token;
    auto levels = parse_int(cells[4]);
    if (!levels || *levels < 1) {
        fail("levels must be a whole number of at least 1");
        return std::nullopt;
    }
    // Must be set before parse_cost, which sizes or checks the price list against it.
    row.max_level = *levels;
    if (!parse_cost(cells[5], row) || !parse_value(cells[6], row)) return std::nullopt;
    if (!cells[7].empty()) {
        auto format = value_format_from_name(cells[7]);
        if (!format) {
            fail("unknown format '" + std::string(cells[7]) + "'");
            return std::nullopt;
        }
        row.value_format = *format;
    }
    if (!parse_data(cells[8], row) || !parse_flags(cells[9], row) || !parse_tags(cells[10], row))
        return std::nullopt;
    row.icon = std::string(cells[11]);
    if (row.icon.empty()) {
        fail("every row names its icon");
        return std::nullopt;
    }
    return row;
}

// Takes the words "artifact price", one price for all levels, or a comma list. With 3 levels, "5
// each" gives 5, 5, 5 and "5, 10, 20" gives one price per level. Zero is allowed, a negative price
// is not.
bool RowParser::parse_cost(std::string_view cell, UpgradeDefinition& row) {
    if (cell == "artifact price") {
        row.cost.kind = UpgradeCost::Kind::ARTIFACT_PRICE;
        return true;
    }
    if (ends_with(cell, " each")) {
        auto price = parse_int(trim(cell.substr(0, cell.size() - 5)));
        if (!price || *price < 0) return fail("bad price '" + std::string(cell) + "'");
        row.cost.prices.assign(static_cast<size_t>(row.max_level), *price);
        return true;
    }
    for (std::string_view piece : split(cell, ',')) {
        auto price = parse_int(piece);
        if (!price || *price < 0) return fail("bad price '" + std::string(piece) + "'");
        row.cost.prices.push_back(*price);
    }
    if (static_cast<int>(row.cost.prices.size()) != row.max_level) {
        // A single price on a one-level row is the common case; anything else must match.
        return fail("cost list has " + std::to_string(row.cost.prices.size()) + " prices for " +
                    std::to_string(row.max_level) + " levels");
    }
    return true;
}

// Takes "none", which leaves the definition's own default, a fixed number after "always", or a
// level expression. A bare number such as "5" is refused, so a constant has to be written as
// "always 5".
bool RowParser::parse_value(std::string_view cell, UpgradeDefinition& row) {
    if (cell == "none") return true;
    if (starts_with(cell, "always ")) {
        auto c = parse_decimal(trim(cell.substr(7)));
        if (!c) return fail("bad constant value '" + std::string(cell) + "'");
        row.value = *c;
        return true;
    }
    auto expr = parse_level_expression(cell);
    if (!expr) return fail("bad value '" + std::string(cell) + "'");
    row.value = *expr;
    return true;
}

// Reads key=value entries separated by semicolons, so a quoted text cannot contain one. The right
// side is peeled from its end, first the description mark and then a format word. What is left
// picks the kind: with a format it is a value to show, otherwise a number, a computed value, a
// quoted text or an enchant name, tried in that order.
bool RowParser::parse_data(std::string_view cell, UpgradeDefinition& row) {
    if (cell.empty()) return true;
    for (std::string_view item : split(cell, ';')) {
        size_t eq = item.find('=');
        if (eq == std::string_view::npos) return fail("data entry without '=': '" + std::string(item) + "'");
        UpgradeDataEntry entry;
        entry.key = std::string(trim(item.substr(0, eq)));
        std::string_view rhs = trim(item.substr(eq + 1));
        if (entry.key.empty() || rhs.empty()) return fail("empty data key or value");
        if (row.find_data(entry.key)) return fail("data key '" + entry.key + "' given twice");
        constexpr std::string_view DESCRIPTION_ONLY = "(description only)";
        if (ends_with(rhs, DESCRIPTION_ONLY)) {
            entry.description_only = true;
            rhs = trim(rhs.substr(0, rhs.size() - DESCRIPTION_ONLY.size()));
        }
        std::optional<ValueFormat> format;
        // The last word is taken off only when it names a format; otherwise it stays part of the
        // value, as in a quoted text with spaces.
        size_t space = rhs.rfind(' ');
        if (space != std::string_view::npos) {
            format = value_format_from_name(rhs.substr(space + 1));
            if (format) rhs = trim(rhs.substr(0, space));
        }
        if (format) {
            entry.kind = UpgradeDataEntry::Kind::VALUE_ENTRY;
            entry.format = *format;
            if (auto c = parse_decimal(rhs)) entry.value = *c;
            else if (auto e = parse_level_expression(rhs)) entry.value = *e;
            else return fail("bad data value '" + std::string(rhs) + "'");
        } else if (auto c = parse_decimal(rhs)) {
            entry.kind = UpgradeDataEntry::Kind::NUMBER;
            entry.number = c->at(0);
        } else if (rhs.front() == '$') {
            auto found = inputs_.computed.find(rhs.substr(1));
            if (found == inputs_.computed.end()) return fail("unknown computed value '" + std::string(rhs) + "'");
            // The prepared entry is copied over this one whole, so the key and the description
            // mark read from the cell are kept aside and put back.
            bool description_only = entry.description_only;
            std::string key = entry.key;
            entry = found->second;
            entry.key = key;
            entry.description_only = description_only;
        } else if (rhs.size() >= 2 && rhs.front() == '"' && rhs.back() == '"') {
            entry.kind = UpgradeDataEntry::Kind::TEXT;
            entry.text = std::string(rhs.substr(1, rhs.size() - 2));
        } else {
            size_t i = 0;
            while (i < ENCHANT_NAMES.size() && ENCHANT_NAMES[i] != rhs) ++i;
            if (i == ENCHANT_NAMES.size())
                return fail("bad data value '" + std::string(rhs) + "' (a level value needs a format)");
            entry.kind = UpgradeDataEntry::Kind::ENUM;
            entry.text = std::string(rhs);
            entry.number = {static_cast<double>(i), false};
        }
        row.data.push_back(std::move(entry));
    }
    return true;
}

// Flags may come in any order. Keywords and exclusions collect in lists, the others set a single
// field, and one unknown flag rejects the whole row, so a typo cannot pass unnoticed.
bool RowParser::parse_flags(std::string_view cell, UpgradeDefinition& row) {
    if (cell.empty()) return true;
    for (std::string_view flag : split(cell, ',')) {
        if (flag == "milestone") {
            row.is_milestone = true;
        } else if (flag == "artifact") {
            row.is_artifact = true;
        } else if (flag == "dynamic cost") {
            row.dynamic_cost = true;
        } else if (flag == "not in the demo") {
            row.available_in_demo = false;
        } else if (flag == "unlocked on mobile") {
            row.default_unlocked_on_mobile = true;
        } else if (starts_with(flag, "starts ")) {
            // The offset is the length of the prefix with its space, 7 here and 12, 8 and 15
            // below, so rewording a prefix means changing its number too.
            auto level = activation_level_from_name(flag.substr(7));
            if (!level) return fail("unknown start state '" + std::string(flag) + "'");
            row.start_activation_level = *level;
        } else if (starts_with(flag, "needs level ")) {
            auto level = level_type_from_name(trim(flag.substr(12)));
            if (!level) return fail("unknown level in '" + std::string(flag) + "'");
            row.required_completed_level = *level;
        } else if (starts_with(flag, "keyword ")) {
            auto keyword = upgrade_keyword_from_name(flag.substr(8));
            if (!keyword) return fail("unknown keyword '" + std::string(flag) + "'");
            row.keywords.push_back(*keyword);
        } else if (starts_with(flag, "exclusive with ")) {
            auto other = upgrade_from_name(flag.substr(15));
            if (!other) return fail("unknown upgrade in '" + std::string(flag) + "'");
            row.exclusive_with.push_back(*other);
        } else {
            return fail("unknown flag '" + std::string(flag) + "'");
        }
    }
    // Checked after the loop because "artifact" may be written before "milestone".
    if (row.is_artifact && !row.is_milestone) return fail("an artifact row must be a milestone");
    return true;
}

bool RowParser::parse_tags(std::string_view cell, UpgradeDefinition& row) {
    if (cell.empty()) return true;
    for (std::string_view name : split(cell, ',')) {
        auto tag = upgrade_tag_from_name(name);
        if (!tag) return fail("unknown tag '" + std::string(name) + "'");
        row.tags.push_back(*tag);
    }
    return true;
}

void warn_dropped(std::string_view source, UpgradeId id, std::string_view why) {
    engine::log_warning("Upgrades: " + std::string(source) + ": " + std::string(upgrade_name(id)) + " " +
                        std::string(why) + "; row left out");
}

} // namespace

// The map key is the word a cell writes after the dollar sign, so "$burn_default_ticks" yields 3.
// The entries leave their own key unset, as parse_data fills it from the cell.
UpgradeCatalogueLoader::Inputs UpgradeCatalogueLoader::Inputs::defaults() {
    Inputs in;
    UpgradeDataEntry vulnerable;
    vulnerable.number = {25.0, false};
    in.computed["vulnerable_bonus_percent"] = vulnerable;
    UpgradeDataEntry ticks;
    ticks.number = {3.0, false};
    in.computed["burn_default_ticks"] = ticks;
    UpgradeDataEntry range;
    range.kind = UpgradeDataEntry::Kind::TEXT;
    range.text = "20-30";
    in.computed["gem_cannon_damage_range"] = range;
    UpgradeDataEntry keys;
    keys.kind = UpgradeDataEntry::Kind::TEXT;
    in.computed["select_alternative_keys"] = keys;
    return in;
}

std::string UpgradeCatalogueLoader::default_path() { return engine::ContentFolder::text() + "/upgrades/catalogue.txt"; }

// Reads all rows before checking the tree, so a child may stand above its parent in the text. Kept
// rows come out in text order, and problems rises by one for each row left out.
UpgradeCatalogueLoader::Result UpgradeCatalogueLoader::parse(std::string_view text, const Inputs& inputs,
                                                             std::string_view source) {
    Result result;
    struct Parsed {
        UpgradeDefinition row;
        std::optional<UpgradeId> parent;
        bool has_parent = false;
    };
    std::vector<Parsed> parsed;
    // Maps an upgrade id to its place in parsed, or -1 while no row has it. Both the duplicate
    // check and the parent lookup rely on it.
    std::array<int, UPGRADE_COUNT> index_of;
    index_of.fill(-1);

    int position = 0;
    engine::text::LineReader lines(text);
    while (auto next = lines.next()) {
        const int line_number = lines.line_number();
        std::string_view line = trim(*next);
        if (line.empty() || line.front() == '#') continue;
        // Counts rejected rows too, so one bad row does not make the numbers of all later rows
        // look wrong.
        ++position;
        Parsed p;
        RowParser parser(inputs, source, line_number);
        auto row = parser.parse(split(line, '|'), position, p.parent, p.has_parent);
        if (!row) {
            ++result.problems;
            continue;
        }
        int id = static_cast<int>(row->id);
        // The first row of an id wins, and children that name the id attach to it.
        if (index_of[id] >= 0) {
            warn_dropped(source, row->id, "appears twice");
            ++result.problems;
            continue;
        }
        p.row = std::move(*row);
        index_of[id] = static_cast<int>(parsed.size());
        parsed.push_back(std::move(p));
    }

    // The tree: one root, every parent a row, no cycles. Rows that cannot
    // reach the root are left out (and so, in turn, are their children).
    std::vector<int> reaches(parsed.size(), 0); // 0 unknown, 1 yes, -1 no, -2 no and already told
    bool have_root = false;
    // The first parsed row without a parent becomes the root. Later ones are reported here and
    // marked -2, so the last loop does not report them again. With no root, nothing is kept.
    for (size_t i = 0; i < parsed.size(); ++i) {
        if (parsed[i].has_parent) continue;
        if (!have_root) {
            have_root = true;
            reaches[i] = 1;
        } else {
            warn_dropped(source, parsed[i].row.id, "is a second row without a parent");
            ++result.problems;
            reaches[i] = -2;
        }
    }
    // Walks up from each row to one already settled, then gives that verdict to the whole chain,
    // which shortens later walks. With root A, B below A and C below B, a walk from C collects C
    // and B, stops at A and marks both 1.
    for (size_t i = 0; i < parsed.size(); ++i) {
        std::vector<size_t> chain;
        size_t at = i;
        int verdict = 0;
        while (verdict == 0) {
            if (reaches[at] != 0) {
                // A child of a rejected second root gets -1 rather than -2, since it has not been
                // reported itself.
                verdict = reaches[at] == 1 ? 1 : -1;
                break;
            }
            chain.push_back(at);
            // In a cycle no row gets settled during the walk, so the length limit ends it: with 3
            // rows, two of them naming each other, the fourth step passes the limit.
            if (chain.size() > parsed.size() || !parsed[at].has_parent) {
                verdict = -1;
                break;
            }
            int parent = index_of[static_cast<int>(*parsed[at].parent)];
            // The parent is a known upgrade, but its row was rejected or is not in the text.
            if (parent < 0) {
                verdict = -1;
                break;
            }
            at = static_cast<size_t>(parent);
        }
        for (size_t c : chain) reaches[c] = verdict;
    }
    for (size_t i = 0; i < parsed.size(); ++i) {
        if (reaches[i] == -2) continue;
        if (reaches[i] != 1) {
            warn_dropped(source, parsed[i].row.id, "does not hang below the root (missing parent or a cycle)");
            ++result.problems;
            continue;
        }
        // Every row that gets here has a parent that is kept as well, except the root, whose
        // dependency stays empty.
        parsed[i].row.dependency = parsed[i].parent;
        result.rows.push_back(std::move(parsed[i].row));
    }
    return result;
}

// An unreadable file gives no rows and one problem, which tells it apart from an empty file, where
// problems is not raised.
UpgradeCatalogueLoader::Result UpgradeCatalogueLoader::load_file(const std::string& path, const Inputs& inputs) {
    std::optional<std::string> text = engine::user_files::read_file_at(path);
    if (!text) {
        engine::log_warning("Upgrades: cannot read the catalogue " + path);
        Result r;
        r.problems = 1;
        return r;
    }
    return parse(*text, inputs, path);
}

UpgradeCatalogueLoader::Result UpgradeCatalogueLoader::load_default() {
    return load_file(default_path(), Inputs::defaults());
}
