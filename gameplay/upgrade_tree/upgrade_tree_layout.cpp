/*
 * Reads the tile layout text into a map from upgrade to place. load fetches the content file and
 * hands its text to parse, which splits each line into words, checks them and either stores a
 * place or logs a warning and counts the line. Nothing here stops on bad input: the remaining
 * lines are still read, and an unreadable file gives an empty layout.
 */
#include "gameplay/upgrade_tree/upgrade_tree_layout.h"

#include <charconv>
#include <sstream>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/content_folder.h"
#include "engine/io/user_files.h"

namespace {
// The returned words are views into `line`, so the text behind it must outlive them. Carriage
// returns count as blanks, which lets files with Windows line ends parse the same way.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// The number must fill the whole word: "12.5" passes, while "12px" stops early and is refused.
bool to_float(std::string_view s, float& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}
} // namespace

UpgradeTreeLayout UpgradeTreeLayout::parse(std::string_view text, std::string_view source) {
    UpgradeTreeLayout layout;
    int number = 0;
    size_t start = 0;
    // The test is <= so that empty text, or text ending in a line break, still yields a last empty
    // line; the checks for end == text.size() then leave the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        std::vector<std::string_view> w = words(line);
        // Only a # that begins the first word makes a comment. After the place it would count as a
        // further word and the line would be refused.
        if (w.empty() || w[0].front() == '#') {
            if (end == text.size()) break;
            continue;
        }
        auto bad = [&](const std::string& why) {
            engine::log_warning(std::string(source) + ":" + std::to_string(number) + ": " + why + "; the line is skipped");
            ++layout.bad_lines_;
        };
        float x = 0, y = 0;
        std::optional<UpgradeId> id = w.size() == 3 ? upgrade_from_name(w[0]) : std::nullopt;
        // The order matters: the name is looked up only when there are three words, and x and y
        // are filled by the number test before the last branch stores them. For a repeated upgrade
        // the first place stands.
        if (w.size() != 3) bad("expected NAME x y");
        else if (!id) bad("no upgrade named " + std::string(w[0]));
        else if (!to_float(w[1], x) || !to_float(w[2], y)) bad("the place of " + std::string(w[0]) + " is not two numbers");
        else if (layout.positions_.count(*id)) bad(std::string(w[0]) + " is placed twice");
        else layout.positions_[*id] = {x, y};
        if (end == text.size()) break;
    }
    return layout;
}

UpgradeTreeLayout UpgradeTreeLayout::load() {
    const std::filesystem::path path = engine::ContentFolder::path() / CONTENT_PATH;
    std::optional<std::string> text = engine::user_files::read_file_at(path);
    if (!text) {
        engine::log_warning("The upgrade tree layout " + path.string() + " cannot be read; the tree shows no tiles");
        // The count of bad lines stays 0 here, so it does not tell an unreadable file from an
        // empty one.
        return {};
    }
    return parse(*text, path.string());
}

std::optional<engine::Vec2> UpgradeTreeLayout::position_of(UpgradeId upgrade) const {
    auto it = positions_.find(upgrade);
    if (it == positions_.end()) return std::nullopt;
    return it->second;
}
