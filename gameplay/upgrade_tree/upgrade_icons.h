#pragma once
// UpgradeIcons: how each upgrade icon is drawn, read from
// content/upgrades/icons.txt ("name | main | badge | pips" a line). The
// catalogue names its icons as "upgrades/<name>.png"; the tiles draw the
// recipe of that name with IconGlyphs, and an icon without a recipe shows
// the question mark (with one warning).

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "ui/icon_glyphs.h"

class UpgradeIcons {
public:
    static constexpr std::string_view CONTENT_PATH = "upgrades/icons.txt";
    static constexpr int MAX_PIPS = 3;

    struct Recipe {
        IconGlyphs::Glyph main = IconGlyphs::Glyph::QUESTION;
        IconGlyphs::Glyph badge = IconGlyphs::Glyph::NONE;
        int pips = 0;
        bool operator==(const Recipe&) const = default;
    };

    static UpgradeIcons parse(std::string_view text, std::string_view source = "icons");
    /// The content folder's recipes, read once and shared.
    static const UpgradeIcons& shared();

    /// "upgrades/core_health.png" and "core_health" both give "core_health".
    static std::string name_of_icon(std::string_view icon_path);
    std::optional<Recipe> recipe(std::string_view icon_path) const;
    const std::map<std::string, Recipe, std::less<>>& recipes() const { return recipes_; }
    int bad_lines() const { return bad_lines_; }

private:
    std::map<std::string, Recipe, std::less<>> recipes_;
    int bad_lines_ = 0;
};
