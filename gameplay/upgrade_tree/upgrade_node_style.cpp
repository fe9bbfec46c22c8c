/*
 * Maps a tile's state to palette colours with functions that store nothing, so equal states give
 * equal colours and the calls can come in any order. The face and the base walk the same branches:
 * maxed first, then leveled split by affordability, then a background tone. A branch changed in
 * one usually needs its twin changed in the other. The outline carries the token colour on tiles
 * not yet leveled and turns transparent from there on.
 */
#include "gameplay/upgrade_tree/upgrade_node_style.h"

#include "ui/color_utils.h"
#include "ui/project_colors.h"

using engine::Color;
using P = ProjectColors;
using U = ColorUtils;
using K = Tokens::Types;
using A = ActivationLevel;

Color UpgradeNodeStyle::token_color(K kind) {
    switch (kind) {
        case K::BASIC: return P::TILE_TOP;
        case K::ADVANCED: return P::HIGHLIGHTED_TILE_TOP_ADVANCED;
        case K::STAR: return P::HIGHLIGHTED_TILE_TOP_STAR;
        case K::TIME: return P::HIGHLIGHTED_TILE_TOP_TIME;
        case K::CHALLENGE: return P::HIGHLIGHTED_TILE_TOP_CHALLENGE;
        default: return Color{1, 1, 1, 1};
    }
}

Color UpgradeNodeStyle::face(const State& s) {
    // An enchant colour counts only on a maxed tile; at lower levels it is ignored. The test has
    // to come before the switch, which returns for every kind.
    if (s.level == A::MAXED && s.enchant_color) return *s.enchant_color;
    if (s.level == A::MAXED) {
        switch (s.kind) {
            case K::CHALLENGE: return P::HIGHLIGHTED_TILE_TOP_CHALLENGE_MAXED;
            case K::TIME: return P::HIGHLIGHTED_TILE_TOP_TIME_MAXED;
            case K::STAR: return P::HIGHLIGHTED_TILE_TOP_STAR_MAXED;
            case K::ADVANCED: return P::HIGHLIGHTED_TILE_TOP_ADVANCED_MAXED;
            default: return P::HIGHLIGHTED_TILE_TOP_MAXED;
        }
    }
    if (s.level == A::LEVELED) {
        // Affordability overrides the kind here: a leveled CHALLENGE tile that cannot be paid for
        // shows the same face as a BASIC one.
        if (!s.affordable) return P::UNAVAILABLE_TILE_TOP;
        switch (s.kind) {
            case K::CHALLENGE: return P::HIGHLIGHTED_TILE_TOP_CHALLENGE;
            case K::TIME: return P::HIGHLIGHTED_TILE_TOP_TIME;
            case K::ADVANCED: return P::HIGHLIGHTED_TILE_TOP_ADVANCED;
            default: return P::TILE_TOP;
        }
    }
    return P::BACKGROUND;
}

Color UpgradeNodeStyle::base(const State& s) {
    if (s.level == A::MAXED && s.enchant_color) return U::darkened_hue_shift(*s.enchant_color, 0.25);
    if (s.level == A::MAXED) {
        switch (s.kind) {
            case K::CHALLENGE:
                return U::mix_colors(U::darkened(P::HIGHLIGHTED_TILE_BOTTOM_CHALLENGE, 0.2), P::BACKGROUND, 0.3);
            case K::TIME: return U::mix_colors(U::darkened(P::HIGHLIGHTED_TILE_BOTTOM_TIME, 0.2), P::BACKGROUND, 0.3);
            case K::STAR: return U::darkened(P::HIGHLIGHTED_TILE_BOTTOM_STAR, 0.15);
            case K::ADVANCED: return P::HIGHLIGHTED_TILE_BOTTOM_ADVANCED_MAXED;
            default: return P::HIGHLIGHTED_TILE_BOTTOM_MAXED;
        }
    }
    if (s.level == A::LEVELED) {
        if (!s.affordable) return P::UNAVAILABLE_TILE_BOTTOM;
        // STAR has a case of its own only when maxed; a leveled one takes the default, as in
        // face().
        switch (s.kind) {
            case K::CHALLENGE: return P::HIGHLIGHTED_TILE_BOTTOM_CHALLENGE;
            case K::TIME: return P::HIGHLIGHTED_TILE_BOTTOM_TIME;
            case K::ADVANCED: return P::HIGHLIGHTED_TILE_BOTTOM_ADVANCED;
            default: return P::TILE_BOTTOM;
        }
    }
    return U::darkened(P::BACKGROUND, 0.15);
}

Color UpgradeNodeStyle::outline(const State& s, bool test_affordability) {
    const Color unavailable = U::darkened(P::UNAVAILABLE_TILE_TOP, 0.15);
    const bool short_of_tokens = test_affordability && !s.affordable;
    switch (s.level) {
        case A::HIDDEN:
        case A::DISCOVERED: return U::darkened(P::SUBTLE_FOREGROUND, 0.6).with_alpha(0.25f);
        case A::REVEALED:
            if (s.kind == K::BASIC) return short_of_tokens ? unavailable : U::darkened(P::SUBTLE_FOREGROUND, 0.6);
            // Hover matters only for a revealed tile of a kind other than BASIC: it lifts the
            // muted mix to the full token colour.
            if (s.hovered) return token_color(s.kind);
            return U::mix_colors(token_color(s.kind), U::darkened(P::SUBTLE_FOREGROUND, 0.4), 0.75);
        case A::AVAILABLE: return short_of_tokens ? unavailable : token_color(s.kind);
        case A::LEVELED:
        // Keeps the token's hue at zero alpha instead of using a transparent black, so a blend
        // from the affordable AVAILABLE outline changes nothing but the alpha.
        case A::MAXED: return token_color(s.kind).with_alpha(0.0f);
    }
    // Reached only by a level outside the enumerators above.
    return Color{};
}

Color UpgradeNodeStyle::icon(const State& s) {
    if (s.level == A::MAXED) return Color{1, 1, 1, s.hovered ? 1.0f : 0.65f};
    if (s.level == A::AVAILABLE || s.level == A::LEVELED) return Color{1, 1, 1, 1};
    return Color{1, 1, 1, 0.25f};
}

Color UpgradeNodeStyle::branching_line(A level, bool highlighted) {
    // Compares levels by their order in the enum, so AVAILABLE, LEVELED and MAXED all count as
    // bright.
    if (highlighted || level >= A::AVAILABLE) return P::SUBTLE_FOREGROUND;
    if (level == A::REVEALED) return U::darkened(P::SUBTLE_FOREGROUND, 0.4);
    return U::darkened(P::SUBTLE_FOREGROUND, 0.6);
}
