/*
 * Pins the game's palette and the colour arithmetic behind it. Fixed colours are compared with a
 * table of hex strings, while shades that depend on the background are worked out again with
 * ColorUtils and must match exactly. The remaining tests check ColorUtils itself: hue shifts,
 * alpha, mixing and saturation, with expected values given as hex or as HSV parts between 0 and 1.
 */
#include <gtest/gtest.h>

#include "ui/color_utils.h"
#include "ui/project_colors.h"

namespace {

using engine::Color;
using P = ProjectColors;

// The strings it is compared with are six lowercase digits with no leading sign and no alpha, so
// alpha needs a check of its own.
std::string hex(Color c) { return ProjectColors::to_hex(c); }

// One row of the table. The name is there for the failure message, since many rows share the same
// hex value and the value alone would not tell which colour is wrong.
struct PaletteCase {
    const char* name;
    Color value;
    const char* expected;
};

// Every palette colour with a fixed value, base or derived.
const PaletteCase PALETTE[] = {
    {"FOREGROUND", P::FOREGROUND, "ffffff"},
    {"SUBTLE_FOREGROUND", P::SUBTLE_FOREGROUND, "becccc"},
    {"SUBTLE_FOREGROUND_2", P::SUBTLE_FOREGROUND_2, "677e7e"},
    {"HIGHLIGHTED_FOREGROUND", P::HIGHLIGHTED_FOREGROUND, "2bd4ae"},
    {"HIGHLIGHTED_FOREGROUND_2", P::HIGHLIGHTED_FOREGROUND_2, "f2cf5a"},
    {"HIGHLIGHTED_FOREGROUND_3", P::HIGHLIGHTED_FOREGROUND_3, "f3695e"},
    {"SUCCESS_FOREGROUND", P::SUCCESS_FOREGROUND, "6edb46"},
    {"FAIL_FOREGROUND", P::FAIL_FOREGROUND, "db465d"},
    {"CORE", P::CORE, "f19a0e"},
    {"SUCCESS_BACKGROUND", P::SUCCESS_BACKGROUND, "3ac034"},
    {"FAIL_BACKGROUND", P::FAIL_BACKGROUND, "c03458"},
    {"LIGHT_BACKGROUND", P::LIGHT_BACKGROUND, "1e0011"},
    {"WALL_TOP", P::WALL_TOP, "27c29f"},
    {"WALL_EDGE", P::WALL_EDGE, "0e6e6d"},
    {"BUILD_POINT_EDGE", P::BUILD_POINT_EDGE, "0e6e6d"},
    {"BUILD_POINT_CENTER", P::BUILD_POINT_CENTER, "1aaa9d"},
    {"TILE_TOP", P::TILE_TOP, "26ba98"},
    {"TILE_BOTTOM", P::TILE_BOTTOM, "0a7180"},
    {"HIGHLIGHTED_TILE_TOP_CHALLENGE", P::HIGHLIGHTED_TILE_TOP_CHALLENGE, "5eba3c"},
    {"HIGHLIGHTED_TILE_BOTTOM_CHALLENGE", P::HIGHLIGHTED_TILE_BOTTOM_CHALLENGE, "0f693d"},
    {"HIGHLIGHTED_TILE_TOP_STAR", P::HIGHLIGHTED_TILE_TOP_STAR, "e6c556"},
    {"HIGHLIGHTED_TILE_BOTTOM_STAR", P::HIGHLIGHTED_TILE_BOTTOM_STAR, "bb7937"},
    {"HIGHLIGHTED_TILE_TOP", P::HIGHLIGHTED_TILE_TOP, "209e81"},
    {"HIGHLIGHTED_TILE_BOTTOM", P::HIGHLIGHTED_TILE_BOTTOM, "08606c"},
    {"HIGHLIGHTED_TILE_TOP_TIME", P::HIGHLIGHTED_TILE_TOP_TIME, "c92bd4"},
    {"HIGHLIGHTED_TILE_BOTTOM_TIME", P::HIGHLIGHTED_TILE_BOTTOM_TIME, "7d0b92"},
    {"HIGHLIGHTED_TILE_TOP_ADVANCED", P::HIGHLIGHTED_TILE_TOP_ADVANCED, "3075c9"},
    {"HIGHLIGHTED_TILE_BOTTOM_ADVANCED", P::HIGHLIGHTED_TILE_BOTTOM_ADVANCED, "10308a"},
    {"UNAVAILABLE_TILE_TOP", P::UNAVAILABLE_TILE_TOP, "db465d"},
    {"UNAVAILABLE_TILE_BOTTOM", P::UNAVAILABLE_TILE_BOTTOM, "971d51"},
    {"EXPLOSIVE_STATUS", P::EXPLOSIVE_STATUS, "8d00a4"},
    {"SLOWED_STATUS", P::SLOWED_STATUS, "5e59c6"},
    {"SPEEDUP_STATUS", P::SPEEDUP_STATUS, "ff000f"},
    {"BURNING_STATUS", P::BURNING_STATUS, "e65f35"},
    {"SHIELDED_STATUS", P::SHIELDED_STATUS, "0084d3"},
    {"ENRAGED", P::ENRAGED, "ff000f"},
    {"LEVEL_CHALLENGE_COLOR", P::LEVEL_CHALLENGE_COLOR, "0084d3"},
    {"TIME_CHALLENGE_COLOR", P::TIME_CHALLENGE_COLOR, "c92bd4"},
    {"FIRE_ENCHANT", P::FIRE_ENCHANT, "f28241"},
    {"LIGHT_ENCHANT", P::LIGHT_ENCHANT, "dd77fc"},
    {"EARTH_ENCHANT", P::EARTH_ENCHANT, "994c37"},
    {"ICE_ENCHANT", P::ICE_ENCHANT, "7784fd"},
    {"WIND_ENCHANT", P::WIND_ENCHANT, "00a323"},
    {"KEYWORD_VULNERABLE", P::KEYWORD_VULNERABLE, "ff5958"},
    {"KEYWORD_OVERKILL", P::KEYWORD_OVERKILL, "ff69b4"},
    {"KEYWORD_BURN", P::KEYWORD_BURN, "f28241"},
    {"KEYWORD_SLOW", P::KEYWORD_SLOW, "7784fd"},
    {"KEYWORD_CHARGE", P::KEYWORD_CHARGE, "00a323"},
    {"KEYWORD_STUN", P::KEYWORD_STUN, "5e59c6"},
    {"KEYWORD_SHOCK", P::KEYWORD_SHOCK, "f9e7ad"},
    {"KEYWORD_POOL", P::KEYWORD_POOL, "0084d3"},
    {"KEYWORD_COMBUSTION", P::KEYWORD_COMBUSTION, "f19a0e"},
    {"KEYWORD_EXPLOSIVE", P::KEYWORD_EXPLOSIVE, "aa40bb"},
    {"KEYWORD_POISON", P::KEYWORD_POISON, "00a323"},
    {"KEYWORD_ACCELERATED", P::KEYWORD_ACCELERATED, "ff404b"},
    {"KEYWORD_FROSTFIRE", P::KEYWORD_FROSTFIRE, "7784fd"},
    {"KEYWORD_SHIELDED", P::KEYWORD_SHIELDED, "0084d3"},
    {"ENEMY_GRUNT", P::ENEMY_GRUNT, "db465d"},
    {"ENEMY_GRUNT_ELITE", P::ENEMY_GRUNT_ELITE, "c92bd4"},
    {"ENEMY_GRUNT_BOSS", P::ENEMY_GRUNT_BOSS, "c92bd4"},
    {"ENEMY_RUNNER", P::ENEMY_RUNNER, "f19a0e"},
    {"ENEMY_RUNNER_ELITE", P::ENEMY_RUNNER_ELITE, "e65f35"},
    {"ENEMY_RUNNER_BOSS", P::ENEMY_RUNNER_BOSS, "e65f35"},
    {"ENEMY_LEAPER", P::ENEMY_LEAPER, "5eba3c"},
    {"ENEMY_LEAPER_ELITE", P::ENEMY_LEAPER_ELITE, "86cb6c"},
    {"ENEMY_LEAPER_BOSS", P::ENEMY_LEAPER_BOSS, "96d280"},
    {"ENEMY_SLIME_BOSS", P::ENEMY_SLIME_BOSS, "5e9437"},
    {"ENEMY_TWIN_BOSS", P::ENEMY_TWIN_BOSS, "f3695e"},
    {"ENEMY_CENTIPEDE_BOSS", P::ENEMY_CENTIPEDE_BOSS, "0084d3"},
    {"ENEMY_SHIELDER", P::ENEMY_SHIELDER, "0084d3"},
};

TEST(ProjectColors, FixedValuesMatchThePalette) {
    // EXPECT rather than ASSERT, so one run lists all the colours that differ.
    for (const auto& c : PALETTE) {
        EXPECT_EQ(hex(c.value), c.expected) << c.name;
        // Hex strings would not show a palette colour that had become partly transparent.
        EXPECT_EQ(c.value.a, 1.0f) << c.name;
    }
}

TEST(ProjectColors, BackgroundShadesFollowTheirRules) {
    using U = ColorUtils;
    // The expected shades start from the current background, so a new background still passes here
    // as long as the rules stay the same. The hex value of SHADOW at the end of the test is the
    // exception and has to be updated with it.
    const Color bg = P::BACKGROUND;
    EXPECT_EQ(P::BACKGROUND, P::DEFAULT_CLEAR_COLOR);
    // Exact comparison of floats: the palette has to use the same operations, in the same order
    // and with the same amounts, as written here.
    EXPECT_EQ(P::DARK_BACKGROUND, U::darkened_hue_shift(bg, 0.35));
    EXPECT_EQ(P::SHADOW, U::darkened(bg, 0.6));
    EXPECT_EQ(P::HIGHLIGHTED_TILE_TOP_CHALLENGE_MAXED,
              U::mix_colors(U::darkened(P::HIGHLIGHTED_TILE_TOP_CHALLENGE, 0.3), bg, 0.3));
    // Unlike the challenge tile above, the star tile is mixed with the background without being
    // darkened first.
    EXPECT_EQ(P::HIGHLIGHTED_TILE_TOP_STAR_MAXED, U::mix_colors(P::HIGHLIGHTED_TILE_TOP_STAR, bg, 0.3));
    // Built on the maxed top colour, which already has the background mixed in, so a change to
    // that one carries over to this.
    EXPECT_EQ(P::HIGHLIGHTED_TILE_BOTTOM_STAR_MAXED,
              U::darkened_hue_shift(P::HIGHLIGHTED_TILE_TOP_STAR_MAXED, 0.15));
    EXPECT_EQ(P::HIGHLIGHTED_TILE_BOTTOM_MAXED,
              U::mix_colors(U::darkened(P::HIGHLIGHTED_TILE_BOTTOM, 0.35), bg, 0.5));
    // A maxed tile face sits between its own darkened colour and the background.
    EXPECT_LT(P::HIGHLIGHTED_TILE_TOP_TIME_MAXED.r, P::HIGHLIGHTED_TILE_TOP_TIME.r);
    EXPECT_EQ(hex(P::SHADOW), "080e11");
}

// One input colour and the shade expected from it; lighten picks which of the two shift functions
// is run.
struct ShiftCase {
    const char* what;
    Color input;
    bool lighten;
    const char* expected;
};

TEST(ColorUtils, HueShiftedShades) {
    const ShiftCase cases[] = {
        {"red goes through magenta", Color::from_rgb24(0xff0000), false, "af0035"},
        {"blue turns up through purple", Color::from_rgb24(0x0000ff), true, "7e00ff"},
        {"grey gains hue and saturation", Color::from_rgb24(0x808080), false, "584d50"},
    };
    for (const auto& c : cases) {
        // Both functions are called without an amount, so the expected strings depend on their
        // default amounts and change with them.
        Color out = c.lighten ? ColorUtils::lightened_hue_shift(c.input) : ColorUtils::darkened_hue_shift(c.input);
        EXPECT_EQ(hex(out), c.expected) << c.what;
    }
    // Pure blue has hue 2/3, about 0.667, so lightening turns it up by roughly 0.08 towards
    // purple.
    EXPECT_NEAR(ColorUtils::to_hsv(ColorUtils::lightened_hue_shift(Color::from_rgb24(0x0000ff))).h, 0.749, 0.001);
    // Red has hue 0. Darkening takes off 0.05, and the result has to wrap round to 0.95 instead of
    // going negative or stopping at 0.
    EXPECT_NEAR(ColorUtils::to_hsv(ColorUtils::darkened_hue_shift(Color::from_rgb24(0xff0000))).h, 0.95, 0.001);
}

TEST(ColorUtils, KeepsAlphaAndArgument) {
    // Four different components, so a mix-up of channels would show.
    const Color half{0.2f, 0.4f, 0.6f, 0.5f};
    EXPECT_EQ(ColorUtils::darkened_hue_shift(half).a, 0.5f);
    EXPECT_EQ(ColorUtils::lightened_hue_shift(half).a, 0.5f);
    // The alpha is replaced, not multiplied: a product with the old 0.5 would give 0.125.
    EXPECT_EQ(ColorUtils::alpha(half, 0.25).a, 0.25f);
    EXPECT_EQ(ColorUtils::alpha(half, 0.25).r, 0.2f);
    // Alpha is mixed like the other channels, so halfway between clear black and opaque white is
    // 0.5 throughout.
    EXPECT_EQ(ColorUtils::mix_colors(Color{0, 0, 0, 0}, Color{1, 1, 1, 1}, 0.5), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    // With the weight left out, the first colour comes back unchanged, alpha included.
    EXPECT_EQ(ColorUtils::mix_colors(half, Color{1, 1, 1, 1}), half);
}

TEST(ColorUtils, SaturationClampsAndKeepsHueAndValue) {
    // Saturation (204 - 102) / 204 = 0.5 and value 0.8, which leaves room to move in both
    // directions.
    const Color c = Color::from_rgb24(0xcc6666);
    auto before = ColorUtils::to_hsv(c);
    auto more = ColorUtils::to_hsv(ColorUtils::saturated(c, 0.2));
    // The amount is added: 0.5 + 0.2 = 0.7, where scaling by a fifth would give 0.6. The tolerance
    // is far below 1/255, so the colour must not be rounded to 8 bits on the way.
    EXPECT_NEAR(more.s, before.s + 0.2, 1e-6);
    EXPECT_NEAR(more.h, before.h, 1e-6);
    EXPECT_NEAR(more.v, before.v, 1e-6);
    // 0.5 + 5 is held at 1; without the limit the conversion back to RGB would leave the valid
    // range.
    EXPECT_NEAR(ColorUtils::to_hsv(ColorUtils::saturated(c, 5.0)).s, 1.0, 1e-6);
    // Saturation stops at 0, where all three channels equal the value. That was the largest
    // channel, cc, so the grey is as bright as the input's red.
    EXPECT_EQ(hex(ColorUtils::desaturated(c, 5.0)), "cccccc");
}

} // namespace
