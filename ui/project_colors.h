/*
 * Builds named colours at compile time, some from 24-bit literals and the others by darkening,
 * lightening, mixing or desaturating constants defined higher up. Chains can run several steps
 * deep: HIGHLIGHTED_FOREGROUND gives TILE_TOP, which gives HIGHLIGHTED_TILE_TOP, which gives its
 * maxed and bottom forms. A constant has to stand below the ones it reads, since a static
 * constexpr initializer can't use a value that isn't defined yet. Several names are plain aliases,
 * so editing a tile or status colour may also recolour a keyword or an enemy. to_hex turns a
 * colour into text at run time.
 */
#pragma once
// The game's palette. A few base colours; the rest follow from them by fixed
// rules so that changing one accent carries through walls, tiles, keywords and
// enemies. All values are compile-time constants, in order of definition.

#include <string>

#include "engine/math/color.h"
#include "ui/color_utils.h"

// The colour arithmetic comes from ColorUtils because a constexpr function defined inside this
// class couldn't be called by the class's own member initializers; the class isn't complete at
// that point.
class ProjectColors {
    using C = engine::Color;
    using U = ColorUtils;

public:
    /// The window's clear colour; everything marked "from BACKGROUND" follows it.
    static constexpr C DEFAULT_CLEAR_COLOR = C::from_rgb24(0x14232a);

    static constexpr C FOREGROUND = C::from_rgb24(0xffffff);
    static constexpr C SUBTLE_FOREGROUND = C::from_rgb24(0xbecccc);
    static constexpr C SUBTLE_FOREGROUND_2 = C::from_rgb24(0x677e7e);
    // The root of the wall, build point and ordinary tile colours. from_rgb24 reads red, green and
    // blue from high byte to low: 0x2b, 0xd4, 0xae is 43, 212, 174.
    static constexpr C HIGHLIGHTED_FOREGROUND = C::from_rgb24(0x2bd4ae);
    static constexpr C HIGHLIGHTED_FOREGROUND_2 = C::from_rgb24(0xf2cf5a);
    static constexpr C HIGHLIGHTED_FOREGROUND_3 = C::from_rgb24(0xf3695e);
    static constexpr C SUCCESS_FOREGROUND = C::from_rgb24(0x6edb46);
    static constexpr C FAIL_FOREGROUND = C::from_rgb24(0xdb465d);
    static constexpr C CORE = C::from_rgb24(0xf19a0e);
    static constexpr C BACKGROUND = DEFAULT_CLEAR_COLOR;
    static constexpr C SUCCESS_BACKGROUND = U::darkened_hue_shift(SUCCESS_FOREGROUND, 0.1);
    static constexpr C FAIL_BACKGROUND = U::darkened_hue_shift(FAIL_FOREGROUND, 0.1);
    static constexpr C DARK_BACKGROUND = U::darkened_hue_shift(BACKGROUND, 0.35);
    // Comes from CORE, not from BACKGROUND, so a new clear colour shifts DARK_BACKGROUND and
    // leaves this one alone. The credits screen fades between the two.
    static constexpr C LIGHT_BACKGROUND = U::darkened_hue_shift(CORE, 0.7);
    static constexpr C SHADOW = U::darkened(BACKGROUND, 0.6);
    static constexpr C WALL_TOP = U::darkened(HIGHLIGHTED_FOREGROUND, 0.085);
    static constexpr C WALL_EDGE = U::darkened(U::darkened_hue_shift(WALL_TOP, 0.15), 0.3);
    static constexpr C BUILD_POINT_EDGE = WALL_EDGE;
    static constexpr C BUILD_POINT_CENTER = U::darkened_hue_shift(WALL_TOP, 0.1);
    static constexpr C TILE_TOP = U::darkened(HIGHLIGHTED_FOREGROUND, 0.125);
    // No amount is passed, so the default in ColorUtils applies. Changing that default also moves
    // HIGHLIGHTED_TILE_BOTTOM, HIGHLIGHTED_TILE_BOTTOM_TIME and UNAVAILABLE_TILE_BOTTOM.
    static constexpr C TILE_BOTTOM = U::darkened_hue_shift(TILE_TOP);
    static constexpr C HIGHLIGHTED_TILE_TOP_CHALLENGE = U::darkened(SUCCESS_FOREGROUND, 0.15);
    static constexpr C HIGHLIGHTED_TILE_BOTTOM_CHALLENGE = U::darkened_hue_shift(HIGHLIGHTED_TILE_TOP_CHALLENGE, 0.35);
    // The maxed variants are mixed with BACKGROUND, so they follow the clear colour as well as
    // their own accent.
    static constexpr C HIGHLIGHTED_TILE_TOP_CHALLENGE_MAXED =
        U::mix_colors(U::darkened(HIGHLIGHTED_TILE_TOP_CHALLENGE, 0.3), BACKGROUND, 0.3);
    static constexpr C HIGHLIGHTED_TILE_TOP_STAR = U::darkened(HIGHLIGHTED_FOREGROUND_2, 0.05);
    static constexpr C HIGHLIGHTED_TILE_BOTTOM_STAR = U::darkened_hue_shift(HIGHLIGHTED_TILE_TOP_STAR, 0.15);
    static constexpr C HIGHLIGHTED_TILE_TOP_STAR_MAXED = U::mix_colors(HIGHLIGHTED_TILE_TOP_STAR, BACKGROUND, 0.3);
    static constexpr C HIGHLIGHTED_TILE_BOTTOM_STAR_MAXED = U::darkened_hue_shift(HIGHLIGHTED_TILE_TOP_STAR_MAXED, 0.15);
    static constexpr C HIGHLIGHTED_TILE_TOP = U::darkened(TILE_TOP, 0.15);
    static constexpr C HIGHLIGHTED_TILE_BOTTOM = U::darkened_hue_shift(HIGHLIGHTED_TILE_TOP);
    // Darkened, mixed and then lightened by 0.15. The bottom below gets the first two steps
    // without the lightening.
    static constexpr C HIGHLIGHTED_TILE_TOP_MAXED =
        U::lightened(U::mix_colors(U::darkened(HIGHLIGHTED_TILE_TOP, 0.35), BACKGROUND, 0.5), 0.15);
    static constexpr C HIGHLIGHTED_TILE_BOTTOM_MAXED =
        U::mix_colors(U::darkened(HIGHLIGHTED_TILE_BOTTOM, 0.35), BACKGROUND, 0.5);
    static constexpr C HIGHLIGHTED_TILE_TOP_TIME = C::from_rgb24(0xc92bd4);
    static constexpr C HIGHLIGHTED_TILE_BOTTOM_TIME = U::darkened_hue_shift(HIGHLIGHTED_TILE_TOP_TIME);
    static constexpr C HIGHLIGHTED_TILE_TOP_TIME_MAXED =
        U::desaturated(U::mix_colors(U::darkened(HIGHLIGHTED_TILE_TOP_TIME, 0.3), BACKGROUND, 0.3), 0.2);
    static constexpr C HIGHLIGHTED_TILE_TOP_ADVANCED = C::from_rgb24(0x3075c9);
    static constexpr C HIGHLIGHTED_TILE_BOTTOM_ADVANCED = U::darkened_hue_shift(HIGHLIGHTED_TILE_TOP_ADVANCED, 0.25);
    static constexpr C HIGHLIGHTED_TILE_TOP_ADVANCED_MAXED =
        U::desaturated(U::mix_colors(U::darkened(HIGHLIGHTED_TILE_TOP_ADVANCED, 0.3), BACKGROUND, 0.3), 0.2);
    static constexpr C HIGHLIGHTED_TILE_BOTTOM_ADVANCED_MAXED =
        U::desaturated(U::mix_colors(U::darkened(HIGHLIGHTED_TILE_BOTTOM_ADVANCED, 0.3), BACKGROUND, 0.3), 0.2);
    static constexpr C UNAVAILABLE_TILE_TOP = FAIL_FOREGROUND;
    static constexpr C UNAVAILABLE_TILE_BOTTOM = U::darkened_hue_shift(UNAVAILABLE_TILE_TOP);
    static constexpr C EXPLOSIVE_STATUS = C::from_rgb24(0x8d00a4);
    static constexpr C SLOWED_STATUS = C::from_rgb24(0x5e59c6);
    static constexpr C SPEEDUP_STATUS = C::from_rgb24(0xff000f);
    static constexpr C BURNING_STATUS = C::from_rgb24(0xe65f35);
    static constexpr C SHIELDED_STATUS = C::from_rgb24(0x0084d3);
    static constexpr C ENRAGED = SPEEDUP_STATUS;
    // The same literal as SHIELDED_STATUS and KEYWORD_POOL, but written out separately: editing
    // one leaves the others as they are. ENEMY_CENTIPEDE_BOSS and ENEMY_SHIELDER do follow this
    // one.
    static constexpr C LEVEL_CHALLENGE_COLOR = C::from_rgb24(0x0084d3);
    static constexpr C TIME_CHALLENGE_COLOR = HIGHLIGHTED_TILE_TOP_TIME;
    static constexpr C FIRE_ENCHANT = C::from_rgb24(0xf28241);
    static constexpr C LIGHT_ENCHANT = C::from_rgb24(0xdd77fc);
    static constexpr C EARTH_ENCHANT = C::from_rgb24(0x994c37);
    static constexpr C ICE_ENCHANT = C::from_rgb24(0x7784fd);
    static constexpr C WIND_ENCHANT = C::from_rgb24(0x00a323);
    static constexpr C KEYWORD_VULNERABLE = C::from_rgb24(0xff5958);
    static constexpr C KEYWORD_OVERKILL = C::from_rgb24(0xff69b4); // hot pink
    static constexpr C KEYWORD_BURN = FIRE_ENCHANT;
    static constexpr C KEYWORD_SLOW = ICE_ENCHANT;
    static constexpr C KEYWORD_CHARGE = WIND_ENCHANT;
    // Equal to SLOWED_STATUS by literal, not by reference, so the two have to be edited together
    // to stay alike.
    static constexpr C KEYWORD_STUN = C::from_rgb24(0x5e59c6);
    static constexpr C KEYWORD_SHOCK = U::lightened(HIGHLIGHTED_FOREGROUND_2, 0.5);
    static constexpr C KEYWORD_POOL = C::from_rgb24(0x0084d3);
    static constexpr C KEYWORD_COMBUSTION = CORE;
    static constexpr C KEYWORD_EXPLOSIVE = U::lightened(EXPLOSIVE_STATUS, 0.25);
    static constexpr C KEYWORD_POISON = WIND_ENCHANT;
    static constexpr C KEYWORD_ACCELERATED = U::lightened(SPEEDUP_STATUS, 0.25);
    static constexpr C KEYWORD_FROSTFIRE = KEYWORD_SLOW;
    static constexpr C KEYWORD_SHIELDED = SHIELDED_STATUS;
    static constexpr C ENEMY_GRUNT = FAIL_FOREGROUND;
    static constexpr C ENEMY_GRUNT_ELITE = HIGHLIGHTED_TILE_TOP_TIME;
    static constexpr C ENEMY_GRUNT_BOSS = ENEMY_GRUNT_ELITE;
    static constexpr C ENEMY_RUNNER = CORE;
    static constexpr C ENEMY_RUNNER_ELITE = BURNING_STATUS;
    static constexpr C ENEMY_RUNNER_BOSS = ENEMY_RUNNER_ELITE;
    static constexpr C ENEMY_LEAPER = HIGHLIGHTED_TILE_TOP_CHALLENGE;
    static constexpr C ENEMY_LEAPER_ELITE = U::lightened(ENEMY_LEAPER, 0.25);
    // Lightened from the plain leaper rather than from the elite, so the 0.25 and 0.35 steps don't
    // add up.
    static constexpr C ENEMY_LEAPER_BOSS = U::lightened(ENEMY_LEAPER, 0.35);
    static constexpr C ENEMY_SLIME_BOSS = C::from_rgb24(0x5e9437);
    static constexpr C ENEMY_TWIN_BOSS = HIGHLIGHTED_FOREGROUND_3;
    static constexpr C ENEMY_CENTIPEDE_BOSS = LEVEL_CHALLENGE_COLOR;
    static constexpr C ENEMY_SHIELDER = LEVEL_CHALLENGE_COLOR;

    /// "rrggbb" (or "rrggbbaa"), lower case, channels rounded to nearest.
    static std::string to_hex(engine::Color c, bool with_alpha = false) {
        // Eight hex digits plus the terminator. to_html has to write that terminator, because the
        // return builds the std::string from a C string; the copy is made before buf goes out of
        // scope.
        char buf[9];
        c.to_html(buf, with_alpha);
        return buf;
    }
};
