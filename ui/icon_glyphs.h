#pragma once
// IconGlyphs: the small vector pictures the game's icons are made of (the
// upgrade tiles, the token kinds). Each glyph is drawn in one colour inside a
// square of `size` units about a centre, with plain polygons and lines, so it
// stays sharp at every zoom of the camera.

#include <optional>
#include <string_view>

#include "engine/math/color.h"
#include "engine/math/vec2.h"

namespace engine {
class Canvas;
}

class IconGlyphs {
public:
    enum class Glyph {
        NONE, ARROW, BATTERY, BOLT, BURST, CANNON, CHAIN, CHEVRONS, CLOCK, COIN, CORE, CROSS, CROSSHAIR,
        CROWN, DROP, FLAG, FLAME, GEM, HAMMER, HEART, HOURGLASS, KEY, LEAF, ORB, PERCENT, PLAY, PLUS, POOL,
        PULSE, QUESTION, RINGS, SHIELD, SNOWFLAKE, STACK, STAR, SUN, SWORD, TOKEN, TRIPLE, UP_ARROW, WIND,
    };

    /// The member with this name ("FLAME"), or nothing.
    static std::optional<Glyph> from_name(std::string_view name);
    static std::string_view name_of(Glyph glyph);

    /// Draws `glyph` filling a square of `size` about `center`.
    static void draw(engine::Canvas& canvas, Glyph glyph, engine::Vec2 center, float size, engine::Color color);
};
