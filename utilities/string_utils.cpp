/*
 * Turns tagged text, numbers and times into the strings the game shows. format_bbcode() first
 * expands short tags from a table and then translates the TR_ keys in the result, so a key brought
 * in by a tag is translated too. The table is built once, while the translator sits in a shared
 * slot that can be swapped at run time. Loosely typed values pass through FormatValue, which pairs
 * a number with a format, and formatted_value() then writes them out.
 */
#include "utilities/string_utils.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/variant.h"
#include "ui/project_colors.h"
#include "utilities/build_flags.h"

namespace {

// A local static is constructed on first use, so code that runs during static initialisation finds
// it ready as well.
StringUtils::Translator& translator_slot() {
    static StringUtils::Translator translator;
    return translator;
}

std::string hex8(engine::Color c) { return ProjectColors::to_hex(c, true); }

// Colour tags write the eight digits bare, without "#".
StringUtils::BbcodePair colour_tag(engine::Color c) {
    // Bold opens first and closes last, so the two tags nest correctly.
    return {"[b][color=" + hex8(c) + "]", "[/color][/b]"};
}

// One inline picture. width/height 0 means the picture's own size; an empty
// tint leaves the picture untinted.
std::string image(std::string_view picture, int width = 0, int height = 0, std::string_view tint = {}) {
    // Attributes are written only when given. The inline arrow with width 32 becomes [img
    // width=32]ui/sprites/inline_arrow[/img], with no height or color.
    std::string code = "[img";
    if (width > 0) code += " width=" + std::to_string(width);
    if (height > 0) code += " height=" + std::to_string(height);
    if (!tint.empty()) {
        code += " color=#";
        code += tint;
    }
    code += "]";
    code += picture;
    code += "[/img]";
    return code;
}

// The closing half is empty because an icon encloses no text. The default non-breaking space keeps
// the picture on the same line as the word after it.
StringUtils::BbcodePair icon(std::string code, std::string_view after = StringUtils::NBSP) {
    code += after;
    return {std::move(code), ""};
}

// Pictures of the inline icons, as content paths.
constexpr std::string_view ARTIFACT_UNLOCK_PICTURE = "gameplay/upgrade_tree/sprites/artifact_unlock_icon";
constexpr std::string_view INLINE_ARROW_PICTURE = "ui/sprites/inline_arrow";
constexpr std::string_view GEM_PICTURE = "entities/gem/sprites/gem";
constexpr std::string_view BASIC_TOKEN_PICTURE = "entities/token/sprites/basic_token";
constexpr std::string_view ADVANCED_TOKEN_PICTURE = "entities/token/sprites/advanced_token";
constexpr std::string_view TIME_TOKEN_PICTURE = "entities/token/sprites/time_token";
constexpr std::string_view STAR_TOKEN_PICTURE = "entities/token/sprites/star_token";
constexpr std::string_view CHALLENGE_TOKEN_PICTURE = "entities/token/sprites/challenge_token";
constexpr std::string_view GRUNT_PICTURE = "entities/enemy/sprites/grunt";
constexpr std::string_view RUNNER_RIGHT_PICTURE = "entities/enemy/sprites/runner_right";
constexpr std::string_view LEAPER_PICTURE = "entities/enemy/sprites/leaper";
constexpr std::string_view CORE_PICTURE = "entities/core/sprites/core";
constexpr std::string_view TOWER_UPGRADE_PICTURE = "entities/tower/sprites/upgrade_icon";
constexpr std::string_view LEFT_CLICK_PICTURE = "ui/sprites/left_click";
constexpr std::string_view RIGHT_CLICK_PICTURE = "ui/sprites/right_click";
constexpr std::string_view IMPORT_PICTURE = "ui/main_menu/sprites/import";
constexpr std::string_view EXPORT_PICTURE = "ui/main_menu/sprites/export";

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    // An empty pattern matches at every position, so the loop below would not end.
    if (from.empty()) return;
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Continues behind the inserted text, so a replacement that contains the pattern is not
        // replaced again: "a" to "aa" turns "aa" into "aaaa" and stops.
        pos += to.size();
    }
}

// Plain ASCII ranges, independent of the locale. Any other character, such as a space, a bracket
// or a byte of an accented letter, ends a key.
bool is_key_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Shortest decimal text without exponent; real numbers keep at least one decimal.
std::string plain_number(StringUtils::Number n) {
    double v = n.value;
    if (!std::isfinite(v)) return std::isnan(v) ? "nan" : (v < 0 ? "-inf" : "inf");
    if (v == 0.0) v = 0.0; // no "-0"
    // Fixed notation can be long: the largest double has 309 digits before the point, and the
    // smallest ones have over 300 zeros behind it.
    char buf[512];
    if (n.whole) {
        // Cuts towards zero before printing, since the format alone would round. Adding 0.0 turns
        // a negative zero into a plain one, so -0.4 gives "0", not "-0".
        std::snprintf(buf, sizeof buf, "%.0f", std::trunc(v) + 0.0);
        return buf;
    }
    // Round to the 15 digits a double always carries faithfully, so sums such as
    // 0.1 + 0.2 read as 0.3, then print the shortest text of that.
    std::snprintf(buf, sizeof buf, "%.15g", v);
    double rounded = std::strtod(buf, nullptr);
    // to_chars writes no terminator, so the string is built from the end pointer it returns.
    auto res = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed);
    std::string text(buf, res.ptr);
    // 3.0 comes out of to_chars as "3" and gets its decimal back here: "3.0".
    if (text.find('.') == std::string::npos) text += ".0";
    return text;
}

} // namespace

// Goes through the shortest decimal text of the float, so 0.1f is stored as 0.1 and not as
// 0.10000000149. One byte of the buffer is kept for the terminator that strtod needs. Infinity and
// NaN keep the direct conversion.
StringUtils::Number::Number(float v) : value(double(v)), whole(false) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf - 1, v);
    *res.ptr = '\0';
    if (std::isfinite(v)) value = std::strtod(buf, nullptr);
}

namespace {
StringUtils::Number number_of(const engine::Variant& v) {
    if (v.type() == engine::Variant::Type::INT) return StringUtils::Number(static_cast<long long>(v.to_int()));
    return StringUtils::Number(v.to_float());
}
} // namespace

// Takes a bare number or a map with "value" and an optional "format". Input it can't use logs a
// warning and leaves the value at 0. For example, value 0.25 with the PERCENTAGE format later
// prints as "25%".
StringUtils::FormatValue::FormatValue(const engine::Variant& data) : value(0) {
    using Type = engine::Variant::Type;
    if (data.is_number()) {
        value = number_of(data);
        return;
    }
    if (data.type() != Type::MAP) {
        engine::log_warning(std::string("StringUtils: a value to format must be a number or a map, got ") +
                            engine::Variant::type_name(data.type()));
        return;
    }
    const engine::Variant* number = data.as_map().find("value");
    const engine::Variant* kind = data.as_map().find("format");
    if (!number || !number->is_number()) {
        engine::log_warning("StringUtils: a value map without a numeric \"value\"");
        return;
    }
    // Stored before the format is checked, so a number with an unknown format is still shown, in
    // the default format.
    value = number_of(*number);
    if (!kind) return;
    int64_t f = kind->to_int(-1);
    // This is the highest accepted format number. An enumerator added after PERCENTAGE_DECIMALS is
    // rejected with a warning until this bound moves with it.
    if (f < 0 || f > int64_t(ValueFormat::PERCENTAGE_DECIMALS)) {
        engine::log_warning("StringUtils: unknown value format " + kind->to_string());
        return;
    }
    format = ValueFormat(f);
}

// The list order is the order in which expand_tags() replaces, so an entry's text may itself
// contain tags only if their entries come later.
StringUtils::BbcodeTable StringUtils::make_bbcodes(bool demo_edition) {
    using P = ProjectColors;
    BbcodeTable t;
    t.emplace_back("highlight", colour_tag(P::HIGHLIGHTED_FOREGROUND));
    t.emplace_back("value_before", colour_tag(P::HIGHLIGHTED_FOREGROUND));
    t.emplace_back("value_after", colour_tag(P::HIGHLIGHTED_FOREGROUND_2));
    t.emplace_back("kw_vulnerable", colour_tag(P::KEYWORD_VULNERABLE));
    t.emplace_back("kw_overkill", colour_tag(P::KEYWORD_OVERKILL));
    t.emplace_back("kw_burn", colour_tag(P::KEYWORD_BURN));
    t.emplace_back("kw_slow", colour_tag(P::KEYWORD_SLOW));
    t.emplace_back("kw_charge", colour_tag(P::KEYWORD_CHARGE));
    t.emplace_back("kw_stun", colour_tag(P::KEYWORD_STUN));
    t.emplace_back("kw_shock", colour_tag(P::KEYWORD_SHOCK));
    t.emplace_back("kw_pool", colour_tag(P::KEYWORD_POOL));
    t.emplace_back("kw_explosion", colour_tag(P::KEYWORD_EXPLOSIVE));
    t.emplace_back("kw_combustion", colour_tag(P::KEYWORD_COMBUSTION));
    t.emplace_back("kw_poison", colour_tag(P::KEYWORD_POISON));
    t.emplace_back("kw_light_enchant", colour_tag(P::LIGHT_ENCHANT));
    t.emplace_back("kw_earth_enchant", colour_tag(P::EARTH_ENCHANT));
    t.emplace_back("kw_fire_enchant", colour_tag(P::FIRE_ENCHANT));
    t.emplace_back("kw_wind_enchant", colour_tag(P::WIND_ENCHANT));
    t.emplace_back("kw_ice_enchant", colour_tag(P::ICE_ENCHANT));
    t.emplace_back("kw_accelerated", colour_tag(P::KEYWORD_ACCELERATED));
    t.emplace_back("kw_frostfire", colour_tag(P::KEYWORD_FROSTFIRE));
    t.emplace_back("kw_shielded", colour_tag(P::KEYWORD_SHIELDED));

    t.emplace_back("artifact_icon", icon(image(ARTIFACT_UNLOCK_PICTURE, 48, 48)));
    // The empty suffix lets the following text touch the arrow.
    t.emplace_back("arrow_icon", icon(image(INLINE_ARROW_PICTURE), ""));
    t.emplace_back("small_arrow_icon", icon(image(INLINE_ARROW_PICTURE, 32), ""));
    t.emplace_back("coin_icon", icon(image(GEM_PICTURE)));
    t.emplace_back("coin_icon_small", icon(image(GEM_PICTURE, 28, 28)));
    t.emplace_back("basic_token_icon", icon(image(BASIC_TOKEN_PICTURE, 40, 40)));
    t.emplace_back("advanced_token_icon", icon(image(ADVANCED_TOKEN_PICTURE, 40, 40)));
    t.emplace_back("time_token_icon", icon(image(TIME_TOKEN_PICTURE, 40, 40)));
    t.emplace_back("star_token_icon", icon(image(STAR_TOKEN_PICTURE, 32, 32)));
    // Tints are given without "#", as image() adds it. The plain and explosive variants share one
    // picture and differ only in tint.
    t.emplace_back("grunt_icon", icon(image(GRUNT_PICTURE, 48, 48, "fe5d55")));
    t.emplace_back("explosive_grunt_icon", icon(image(GRUNT_PICTURE, 48, 48, "8d00a4")));
    t.emplace_back("runner_icon", icon(image(RUNNER_RIGHT_PICTURE, 48, 48, "ffa100")));
    t.emplace_back("explosive_runner_icon", icon(image(RUNNER_RIGHT_PICTURE, 48, 48, "8d00a4")));
    // The temporary string from hex8() lives until the end of this statement, long enough for the
    // view that image() takes.
    t.emplace_back("leaper_icon", icon(image(LEAPER_PICTURE, 48, 48, hex8(P::ENEMY_LEAPER))));
    t.emplace_back("core_icon", icon(image(CORE_PICTURE, 48, 48, "ffac02")));
    t.emplace_back("core_icon_small", icon(image(CORE_PICTURE, 32, 32, "ffac02")));
    t.emplace_back("challenge_token_icon", icon(image(CHALLENGE_TOKEN_PICTURE, 48, 48)));
    if (demo_edition) {
        BbcodePair note = colour_tag(P::SUBTLE_FOREGROUND_2);
        // Inserts a translation key, not finished text; replace_inline_keys() resolves it
        // afterwards. The closing bracket ends the key.
        t.emplace_back("not_in_demo", BbcodePair{" " + note.start + "(TR_NOT_IN_DEMO_BBCODE)" + note.end, ""});
    } else {
        // The entry exists here too, so that the tag disappears from the text instead of being
        // shown literally.
        t.emplace_back("not_in_demo", BbcodePair{"", ""});
    }
    t.emplace_back("upgrade_icon", icon(image(TOWER_UPGRADE_PICTURE, 32, 32)));
    t.emplace_back("left_click_icon", icon(image(LEFT_CLICK_PICTURE, 32, 32)));
    t.emplace_back("right_click_icon", icon(image(RIGHT_CLICK_PICTURE, 32, 32)));
    const std::string blank_then_nbsp = " " + std::string(NBSP);
    t.emplace_back("import_icon", icon(" " + image(IMPORT_PICTURE, 48, 48), blank_then_nbsp));
    t.emplace_back("export_icon", icon(" " + image(EXPORT_PICTURE, 48, 48), blank_then_nbsp));
    return t;
}

const StringUtils::BbcodeTable& StringUtils::bbcodes() {
    // The edition is read on the first call only; the table stays the same for the rest of the
    // run.
    static const BbcodeTable table = make_bbcodes(build_flags::demo_build());
    return table;
}

std::string StringUtils::expand_tags(std::string_view text, const BbcodeTable& table,
                                     const BbcodeOverrides& bbcode_overrides) {
    std::string out(text);
    for (const auto& [name, pair] : table) {
        // An override replaces both halves of a table entry. Overrides are looked up by table
        // name, so one for a name that the table lacks has no effect.
        auto it = bbcode_overrides.find(name);
        const BbcodePair& use = it != bbcode_overrides.end() ? it->second : pair;
        // The brackets are part of the pattern, so [core_icon] does not match the start of
        // [core_icon_small].
        replace_all(out, "[" + name + "]", use.start);
        replace_all(out, "[/" + name + "]", use.end);
    }
    return out;
}

std::string StringUtils::replace_inline_keys(std::string_view text) {
    // Matches are found on the text as it stands before any replacement.
    std::vector<std::string> matches;
    for (size_t pos = text.find("TR_"); pos != std::string_view::npos; pos = text.find("TR_", pos)) {
        size_t end = pos + 3;
        while (end < text.size() && is_key_char(text[end])) ++end;
        // A bare "TR_" with no key character behind it is ordinary text and is stepped over.
        if (end == pos + 3) {
            pos += 3;
            continue;
        }
        matches.emplace_back(text.substr(pos, end - pos));
        pos = end;
    }
    std::string out(text);
    for (const auto& match : matches) {
        std::string key = match;
        // The translator gets the key without its marker: TR_NOT_IN_DEMO_BBCODE is looked up as
        // NOT_IN_DEMO_BBCODE.
        replace_all(key, "TR_", "");
        replace_all(out, match, translate(key));
    }
    return out;
}

std::string StringUtils::format_bbcode(std::string_view text, const BbcodeOverrides& bbcode_overrides) {
    // Expansion has already run when translations go in, so short tags inside a translated text
    // are not expanded here.
    return replace_inline_keys(expand_tags(text, bbcodes(), bbcode_overrides));
}

StringUtils::Translator StringUtils::set_translator(Translator translator) {
    // Moved out before the slot is overwritten, so the caller can put the previous translator back
    // later.
    Translator previous = std::move(translator_slot());
    translator_slot() = std::move(translator);
    return previous;
}

std::string StringUtils::translate(std::string_view key) {
    const Translator& t = translator_slot();
    // With no translator set, the key itself is returned.
    return t ? t(key) : std::string(key);
}

std::string StringUtils::format_time(double seconds) {
    // Far beyond any play time; also keeps the integer conversions defined.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e15) seconds = 0.0;
    // Fractions are dropped and hours are not wrapped: 3725.9 gives 5 seconds, 62 % 60 = 2 minutes
    // and 1 hour, "01:02:05", while 360000 gives "100:00:00".
    long long s = static_cast<long long>(std::fmod(seconds, 60.0));
    long long m = static_cast<long long>(seconds / 60.0) % 60;
    long long h = static_cast<long long>(seconds / 60.0 / 60.0);
    char buf[80];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", h, m, s);
    return buf;
}

std::string StringUtils::formatted_value(ValueFormat format, Number value) {
    char buf[512];
    switch (format) {
        case ValueFormat::PERCENTAGE:
            // Values are fractions, so 0.256 becomes "26%". std::round takes halves away from
            // zero: 0.125 gives "13%", where the format alone would usually give "12%". Adding 0.0
            // avoids "-0%".
            std::snprintf(buf, sizeof buf, "%.0f%%", std::round(value.value * 100.0) + 0.0);
            return buf;
        case ValueFormat::PERCENTAGE_DECIMALS:
            std::snprintf(buf, sizeof buf, "%.2f%%", value.value * 100.0);
            return buf;
        case ValueFormat::NUMBER:
            break;
    }
    return plain_number(value);
}

StringUtils::ValueVariable StringUtils::formatted_value_variable(std::string_view variable_name,
                                                                 const FormatValue& value) {
    ValueVariable out{std::string(variable_name), formatted_value(value.format, value.value)};
    // The suffix tells percentages apart by name: "damage" with 0.5 as PERCENTAGE gives
    // "damage_percent" and "50%".
    if (value.format == ValueFormat::PERCENTAGE || value.format == ValueFormat::PERCENTAGE_DECIMALS)
        out.variable_name += "_percent";
    return out;
}

std::string StringUtils::wrap_if(std::string_view text, std::string_view prefix, std::string_view suffix,
                                 bool condition) {
    // Without the condition, both prefix and suffix are left out.
    if (!condition) return std::string(text);
    std::string out(prefix);
    out += text;
    out += suffix;
    return out;
}

std::string StringUtils::format_number(double value) {
    if (!std::isfinite(value)) value = 0.0;
    // Works on the whole part of the magnitude, with the sign kept apart; the n > 0 test below
    // makes -0.4 print as "0".
    double n = std::trunc(std::fabs(value));
    const char* sign = (value < 0.0 && n > 0.0) ? "-" : "";
    char buf[512];
    // The limits choose unit and precision: 999 stays "999", 1234 gives "1.2k", 12345678 gives
    // "12.3M" and 2500000000 gives "2B". Branches without a decimal round down, so 999999 reads
    // "999k" and not "1000k".
    if (n < 1e3)
        std::snprintf(buf, sizeof buf, "%s%.0f", sign, n);
    else if (n < 1e4)
        std::snprintf(buf, sizeof buf, "%s%.1fk", sign, n / 1e3);
    else if (n < 1e6)
        std::snprintf(buf, sizeof buf, "%s%.0fk", sign, std::floor(n / 1e3));
    else if (n < 1e8)
        std::snprintf(buf, sizeof buf, "%s%.1fM", sign, n / 1e6);
    else if (n < 1e9)
        std::snprintf(buf, sizeof buf, "%s%.0fM", sign, std::floor(n / 1e6));
    else
        std::snprintf(buf, sizeof buf, "%s%.0fB", sign, std::floor(n / 1e9));
    return buf;
}
