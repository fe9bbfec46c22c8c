/*
 * Turns the recipe text into a map from icon name to recipe and looks recipes up by an icon's
 * path. A malformed line costs only itself: it is logged with its source and number, counted in
 * bad_lines_ and skipped. shared() parses the content file on first use, and recipe() reduces a
 * path to its bare name before searching.
 */
#include "gameplay/upgrade_tree/upgrade_icons.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/io/content_folder.h"
#include "engine/io/user_files.h"

namespace {
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}
// Empty fields are kept, so the count shows a misplaced bar: "a | b | c | 2" gives four fields,
// and a bar added at the end gives a fifth, empty one.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        size_t bar = line.find('|', start);
        out.push_back(trim(line.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start)));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return out;
}
} // namespace

UpgradeIcons UpgradeIcons::parse(std::string_view text, std::string_view source) {
    UpgradeIcons icons;
    int number = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trim(text.substr(start, end - start));
        start = end + 1;
        // Blank and comment lines are counted too, so a warning's number matches the line in the
        // file.
        ++number;
        if (line.empty() || line.front() == '#') continue;
        auto bad = [&](const std::string& why) {
            engine::log_warning(std::string(source) + ":" + std::to_string(number) + ": " + why + "; the line is skipped");
            ++icons.bad_lines_;
        };
        const std::vector<std::string_view> f = fields(line);
        if (f.size() != 4 || f[0].empty()) {
            bad("expected name | main | badge | pips");
            continue;
        }
        std::optional<IconGlyphs::Glyph> main = IconGlyphs::from_name(f[1]);
        std::optional<IconGlyphs::Glyph> badge = IconGlyphs::from_name(f[2]);
        // A badge may be NONE, but a main glyph may not.
        if (!main || *main == IconGlyphs::Glyph::NONE || !badge) {
            bad("unknown glyph in " + std::string(line));
            continue;
        }
        // Exactly one character from '0' to '3' passes; "03" and "4" are refused, so the
        // subtraction below gives 0 to 3.
        if (f[3].size() != 1 || f[3][0] < '0' || f[3][0] > '0' + MAX_PIPS) {
            bad("pips must be 0 to " + std::to_string(MAX_PIPS));
            continue;
        }
        // The first recipe of a name stays; later ones count as bad lines.
        if (icons.recipes_.count(f[0])) {
            bad(std::string(f[0]) + " has two recipes");
            continue;
        }
        icons.recipes_.emplace(std::string(f[0]), Recipe{*main, *badge, f[3][0] - '0'});
    }
    return icons;
}

const UpgradeIcons& UpgradeIcons::shared() {
    static const UpgradeIcons icons = [] {
        const std::filesystem::path path = engine::ContentFolder::path() / CONTENT_PATH;
        std::optional<std::string> text = engine::user_files::read_file_at(path);
        if (!text) {
            engine::log_warning("The upgrade icons " + path.string() + " cannot be read; tiles show question marks");
            // The empty set is kept for the rest of the run, as the static is initialised once.
            return UpgradeIcons{};
        }
        return parse(*text, path.string());
    }();
    return icons;
}

std::string UpgradeIcons::name_of_icon(std::string_view icon_path) {
    std::string_view s = icon_path;
    if (size_t slash = s.rfind('/'); slash != std::string_view::npos) s.remove_prefix(slash + 1);
    // A name that is just ".png" is left whole instead of becoming empty.
    if (s.size() > 4 && s.substr(s.size() - 4) == ".png") s.remove_suffix(4);
    return std::string(s);
}

std::optional<UpgradeIcons::Recipe> UpgradeIcons::recipe(std::string_view icon_path) const {
    auto it = recipes_.find(name_of_icon(icon_path));
    if (it == recipes_.end()) return std::nullopt;
    return it->second;
}
