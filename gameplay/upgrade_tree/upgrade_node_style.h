#pragma once
// UpgradeNodeStyle: the colours of an upgrade tile. Colour carries meaning on
// the tree: the activation level, the token kind the upgrade costs and
// whether its next level is affordable pick the face, the base, the outline,
// the icon and the branch line, all from the palette.

#include <optional>

#include "engine/math/color.h"
#include "utilities/tokens.h"
#include "utilities/upgrade_types.h"

class UpgradeNodeStyle {
public:
    struct State {
        ActivationLevel level = ActivationLevel::HIDDEN;
        Tokens::Types kind = Tokens::Types::BASIC;
        /// The next level can be paid (or claimed) now.
        bool affordable = false;
        /// The pointer is over this tile itself.
        bool hovered = false;
        /// The colour of an artifact's enchant kind; its maxed tile takes it.
        std::optional<engine::Color> enchant_color;
    };

    /// The colour of a token kind on the tree (thumbnails, outlines, tooltip bars).
    static engine::Color token_color(Tokens::Types kind);
    static engine::Color face(const State& s);
    /// The base and the side face.
    static engine::Color base(const State& s);
    /// `test_affordability` false gives the colour as if affordable (the thumbnail tint).
    static engine::Color outline(const State& s, bool test_affordability = true);
    static engine::Color icon(const State& s);
    /// The line to the parent, by the tile's own level; a highlighted line is always bright.
    static engine::Color branching_line(ActivationLevel level, bool highlighted);
};
