/*
 * Pins the exact text StringUtils gives for markup tags, inline TR_ keys, times, values and short
 * numbers. format_bbcode first expands the tags in table order and then replaces the keys, so tags
 * that arrive inside a translation stay as they are. The translator is shared by the whole
 * program, which is why a test that installs one must put the former one back before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/core/log.h"
#include "engine/core/variant.h"
#include "engine/text/rich_text.h"
#include "ui/project_colors.h"
#include "utilities/string_utils.h"

namespace {

using SU = StringUtils;
using VF = StringUtils::ValueFormat;

// Kept as std::string so that the expected texts can be joined with +.
const std::string NBSP(SU::NBSP);
const std::string WJ(SU::WORD_JOINER);

// The table is an ordered list, so the name is searched for from the front. A missing tag gives a
// text that matches no expected value and shows up plainly in the failure message.
std::string pair_start(const SU::BbcodeTable& table, std::string_view name) {
    for (const auto& [n, p] : table)
        if (n == name) return p.start;
    return "<missing>";
}

// Installs a fixed dictionary for the test's lifetime.
class FakeTranslations {
public:
    // The installed function holds a pointer to this object and reads words_ on each lookup, so
    // the object must outlive its use as translator. A word that is not listed comes back as its
    // own key.
    explicit FakeTranslations(std::map<std::string, std::string> words) : words_(std::move(words)) {
        previous_ = SU::set_translator([this](std::string_view key) {
            auto it = words_.find(std::string(key));
            return it != words_.end() ? it->second : std::string(key);
        });
    }
    // The former translator goes back while words_ still exists, since members are destroyed after
    // this body. Nested fakes therefore unwind in reverse order.
    ~FakeTranslations() { SU::set_translator(std::move(previous_)); }

private:
    std::map<std::string, std::string> words_;
    SU::Translator previous_;
};

TEST(StringUtilsMarkup, ColourTagsBecomeBoldColouredText) {
    EXPECT_EQ(SU::format_bbcode("[value_after]12[/value_after]"), "[b][color=f2cf5aff]12[/color][/b]");
    EXPECT_EQ(SU::format_bbcode("a [kw_overkill]x[/kw_overkill] b [kw_explosion]y[/kw_explosion]"),
              "a [b][color=ff69b4ff]x[/color][/b] b [b][color=aa40bbff]y[/color][/b]");
}

TEST(StringUtilsMarkup, ColourTagsShowInTheirColourOnTheRichTextDisplay) {
    const engine::RichText t = engine::RichText::parse(SU::format_bbcode("[value_after]12[/value_after]"));
    ASSERT_EQ(t.spans().size(), 1u);
    const engine::TextSpan& s = t.spans()[0];
    EXPECT_EQ(s.text, "12");
    EXPECT_TRUE(s.bold);
    ASSERT_TRUE(s.has_color);
    const engine::Color want = ProjectColors::HIGHLIGHTED_FOREGROUND_2;
    // The tag carries the colour as two hex digits per channel, so rounding can move a channel by
    // up to half a step of 1/255.
    EXPECT_NEAR(s.color.r, want.r, 0.5f / 255);
    EXPECT_NEAR(s.color.g, want.g, 0.5f / 255);
    EXPECT_NEAR(s.color.b, want.b, 0.5f / 255);
}

TEST(StringUtilsMarkup, IconsAreFollowedByANoBreakSpace) {
    // The no-break space belongs to the tag's start text and keeps a line break from parting the
    // icon from its number.
    EXPECT_EQ(SU::format_bbcode("[coin_icon]5"), "[img]entities/gem/sprites/gem[/img]" + NBSP + "5");
    // A closing tag after an icon simply vanishes.
    EXPECT_EQ(SU::format_bbcode("[coin_icon_small][/coin_icon_small]7"),
              "[img width=28 height=28]entities/gem/sprites/gem[/img]" + NBSP + "7");
}

TEST(StringUtilsMarkup, IconSizesTintsAndSpacing) {
    const auto table = SU::make_bbcodes(false);
    struct Case {
        const char* tag;
        std::string expected;
    };
    // The two arrow icons have no space after them, while the import icon has plain spaces around
    // it as well as the no-break one.
    const Case cases[] = {
        {"arrow_icon", "[img]ui/sprites/inline_arrow[/img]"},
        {"small_arrow_icon", "[img width=32]ui/sprites/inline_arrow[/img]"},
        {"star_token_icon", "[img width=32 height=32]entities/token/sprites/star_token[/img]" + NBSP},
        {"basic_token_icon", "[img width=40 height=40]entities/token/sprites/basic_token[/img]" + NBSP},
        {"grunt_icon", "[img width=48 height=48 color=#fe5d55]entities/enemy/sprites/grunt[/img]" + NBSP},
        {"leaper_icon", "[img width=48 height=48 color=#5eba3cff]entities/enemy/sprites/leaper[/img]" + NBSP},
        {"core_icon_small", "[img width=32 height=32 color=#ffac02]entities/core/sprites/core[/img]" + NBSP},
        {"import_icon", " [img width=48 height=48]ui/main_menu/sprites/import[/img] " + NBSP},
    };
    for (const auto& c : cases) EXPECT_EQ(pair_start(table, c.tag), c.expected) << c.tag;
    // Adding or removing a tag changes this count, so it must be updated together with the table.
    EXPECT_EQ(table.size(), 45u);
}

TEST(StringUtilsMarkup, OverrideJoinsTwoTokenIcons) {
    const auto table = SU::make_bbcodes(false);
    const std::string basic = pair_start(table, "basic_token_icon");
    const std::string advanced = pair_start(table, "advanced_token_icon");
    // An override replaces the texts of a tag that is already in the table and leaves its place in
    // the order alone. A name the table lacks is ignored, so [no_such_tag] stays in the result.
    SU::BbcodeOverrides overrides{
        {"basic_token_icon", {basic + WJ + "/" + WJ + NBSP + "[advanced_token_icon]", ""}},
        {"no_such_tag", {"X", "Y"}},
    };
    // The advanced tag inserted by the override comes later in the order, so it expands too.
    EXPECT_EQ(SU::format_bbcode("[basic_token_icon]3 [no_such_tag]", overrides),
              basic + WJ + "/" + WJ + NBSP + advanced + "3 [no_such_tag]");
}

TEST(StringUtilsMarkup, EarlierTagsDoNotExpandWhatLaterTagsInsert) {
    // The highlight tag has had its turn by the time upgrade_icon inserts it. The table is gone
    // through once, so nothing comes back for it.
    SU::BbcodeOverrides overrides{{"upgrade_icon", {"[highlight]", ""}}};
    EXPECT_EQ(SU::format_bbcode("[upgrade_icon]", overrides), "[highlight]");
}

TEST(StringUtilsMarkup, UnknownAndPlatformCodesStay) {
    // Tag names match by exact case, which leaves [Highlight] alone although a highlight tag
    // exists.
    EXPECT_EQ(SU::format_bbcode("[b]bold[/b] [wobble]x[/wobble] [/nothing] [Highlight]"),
              "[b]bold[/b] [wobble]x[/wobble] [/nothing] [Highlight]");
}

TEST(StringUtilsMarkup, NotInDemoDependsOnTheEdition) {
    FakeTranslations words(std::map<std::string, std::string>{{"NOT_IN_DEMO_BBCODE", "Full game only"}});
    // The two halves of format_bbcode are called by hand here so that the test can choose the
    // edition's table. With false the tag pair leaves nothing behind, not even a space.
    EXPECT_EQ(SU::replace_inline_keys(SU::expand_tags("Bank[not_in_demo][/not_in_demo]", SU::make_bbcodes(false))),
              "Bank");
    EXPECT_EQ(SU::replace_inline_keys(SU::expand_tags("Bank[not_in_demo][/not_in_demo]", SU::make_bbcodes(true))),
              "Bank [b][color=677e7eff](Full game only)[/color][/b]");
}

TEST(StringUtilsKeys, InlineKeysAreTranslatedInOrder) {
    FakeTranslations words({{"A", "alpha"}, {"AB", "never"}, {"HELLO", "Hi [highlight]"}});
    // TR_A is replaced first, in both places, so TR_AB reads as alpha followed by B.
    EXPECT_EQ(SU::format_bbcode("TR_A and TR_AB"), "alpha and alphaB");
    // Translations are not expanded again.
    EXPECT_EQ(SU::format_bbcode("TR_HELLO!"), "Hi [highlight]!");
    // A key without a translation shows as the key itself; a bare prefix stays.
    EXPECT_EQ(SU::format_bbcode("TR_MISSING_KEY_2, TR_ x"), "MISSING_KEY_2, TR_ x");
    // A doubled prefix is resolved right down to the word, and neither TR_ is left in the text.
    EXPECT_EQ(SU::format_bbcode("TR_TR_A"), "alpha");
}

TEST(StringUtilsKeys, WithoutATranslatorKeysStandForThemselves) {
    // Restored by hand at the end. The check between uses EXPECT, not ASSERT, so a failure still
    // reaches that line.
    SU::Translator previous = SU::set_translator(nullptr);
    EXPECT_EQ(SU::format_bbcode("[highlight]TR_WAVE[/highlight]"), "[b][color=2bd4aeff]WAVE[/color][/b]");
    SU::set_translator(std::move(previous));
}

TEST(StringUtilsFormats, Time) {
    // Fractions of a second are cut, not rounded: 3725.9 becomes 3725 s, which is 1 h, 2 min and 5
    // s. Hours are not wrapped into days and may take more than two digits, as 360000 / 3600 = 100
    // shows.
    const std::pair<double, const char*> cases[] = {
        {3725.9, "01:02:05"}, {0.0, "00:00:00"}, {360000.0, "100:00:00"}, {3723.0, "01:02:03"},
        {59.999, "00:00:59"}, {60.0, "00:01:00"},
    };
    for (const auto& [t, expected] : cases) EXPECT_EQ(SU::format_time(t), expected) << t;
    // NaN has no whole-number value to convert, so it needs its own path to zero.
    EXPECT_EQ(SU::format_time(std::nan("")), "00:00:00");
}

TEST(StringUtilsFormats, Values) {
    struct Case {
        VF format;
        SU::Number value;
        const char* expected;
    };
    // 0.125 is 12.5 % and rounds away from zero to 13. 0.29 * 100 lies just under 29 in binary, so
    // cutting it would give 28. Results that round to zero lose their minus sign. Plain numbers
    // keep their type visible, 3 against 2.0, drop binary noise such as that of 0.1 + 0.2, and do
    // not switch to exponents.
    const Case cases[] = {
        {VF::PERCENTAGE, 0.125, "13%"},
        {VF::PERCENTAGE, 0.004, "0%"},
        {VF::PERCENTAGE, -0.004, "0%"},
        {VF::PERCENTAGE, 0.25, "25%"},
        {VF::PERCENTAGE, 0.29, "29%"},
        {VF::PERCENTAGE_DECIMALS, 0.1234, "12.34%"},
        {VF::PERCENTAGE_DECIMALS, 0.25, "25.00%"},
        {VF::NUMBER, 3, "3"},
        {VF::NUMBER, -12, "-12"},
        {VF::NUMBER, 2.0, "2.0"},
        {VF::NUMBER, 0.35, "0.35"},
        {VF::NUMBER, 0.1 + 0.2, "0.3"},
        {VF::NUMBER, 0.35f, "0.35"},
        {VF::NUMBER, 1e-7, "0.0000001"},
        {VF::NUMBER, 1234567.5, "1234567.5"},
        {VF::NUMBER, -0.0, "0.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(SU::formatted_value(c.format, c.value), c.expected) << c.expected;
}

TEST(StringUtilsFormats, ValueVariables) {
    auto plain = SU::formatted_value_variable("poison_stacks", 3);
    EXPECT_EQ(plain.variable_name, "poison_stacks");
    EXPECT_EQ(plain.value, "3");
    auto percent = SU::formatted_value_variable("slow_increase", {0.5, VF::PERCENTAGE});
    // Both percentage formats add the same _percent ending to the name, so the text that uses the
    // variable does not depend on the number of decimals.
    EXPECT_EQ(percent.variable_name, "slow_increase_percent");
    EXPECT_EQ(percent.value, "50%");
    auto decimals = SU::formatted_value_variable("crit", {0.125, VF::PERCENTAGE_DECIMALS});
    EXPECT_EQ(decimals.variable_name, "crit_percent");
    EXPECT_EQ(decimals.value, "12.50%");
    EXPECT_EQ(SU::formatted_value_variable("range", 1.5).value, "1.5");
}

TEST(StringUtilsFormats, ValueVariablesFromData) {
    using engine::Variant;
    using engine::VariantMap;
    // Data may hold a bare number or a map with a value and an optional format; without a format
    // the value is shown as a plain number.
    auto from = [](const Variant& v) { return SU::formatted_value_variable("x", SU::FormatValue(v)); };
    EXPECT_EQ(from(Variant(3)).value, "3");
    EXPECT_EQ(from(Variant(0.25)).value, "0.25");
    auto percent = from(Variant(VariantMap{{"value", 0.5}, {"format", VF::PERCENTAGE}}));
    EXPECT_EQ(percent.variable_name, "x_percent");
    EXPECT_EQ(percent.value, "50%");
    EXPECT_EQ(from(Variant(VariantMap{{"value", 2}})).value, "2");

    // Started after the good inputs, so the count below covers just the three bad ones. An unknown
    // format keeps the value and shows it plainly, while text or a map without a value falls back
    // to 0.
    engine::LogCapture log;
    auto bad_format = from(Variant(VariantMap{{"value", 0.5}, {"format", 7}}));
    EXPECT_EQ(bad_format.variable_name, "x");
    EXPECT_EQ(bad_format.value, "0.5");
    EXPECT_EQ(from(Variant("text")).value, "0");
    EXPECT_EQ(from(Variant(VariantMap{{"format", 1}})).value, "0");
    EXPECT_EQ(log.count(engine::LogLevel::WARNING), 3);
}

TEST(StringUtilsFormats, ShortNumbers) {
    // From 1000 up to 9999, and from one million to just under 100 million, one rounded decimal is
    // shown, so 9999 becomes 10.0k. The other shortened numbers are cut to whole units: 999999
    // gives 999k and 1500000000 gives 1B. Below 1000 the fraction is dropped, and -0.5 shows no
    // minus sign.
    const std::pair<double, const char*> cases[] = {
        {999, "999"},       {1260, "1.3k"},         {9999, "10.0k"},       {10000, "10k"},
        {999999, "999k"},   {1000000, "1.0M"},      {99999999, "100.0M"},  {100000000, "100M"},
        {1500000000, "1B"}, {-1500, "-1.5k"},       {0, "0"},              {-999, "-999"},
        {12.9, "12"},       {-0.5, "0"},            {1000, "1.0k"},        {999999999, "999M"},
    };
    for (const auto& [n, expected] : cases) EXPECT_EQ(SU::format_number(n), expected) << n;
}

TEST(StringUtilsFormats, WrapIf) {
    EXPECT_EQ(SU::wrap_if("x", "(", ")", true), "(x)");
    EXPECT_EQ(SU::wrap_if("x", "(", ")", false), "x");
}

} // namespace
