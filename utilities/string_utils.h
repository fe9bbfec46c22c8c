#pragma once
// Turns the game's texts into what the screens show: expands the game's own
// markup tags into rich text, replaces inline "TR_" translation keys, and
// formats numbers, percentages and play times in the styles every screen shares.
// Stateless apart from the tag table (built once) and the translation hook.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Variant;
}

class StringUtils {
public:
    enum class ValueFormat { NUMBER, PERCENTAGE, PERCENTAGE_DECIMALS };

    /// Follows every inline icon so a line never breaks right after it.
    static constexpr std::string_view NBSP = "\u00A0";
    /// Put between an icon and a separator to keep the group on one line.
    static constexpr std::string_view WORD_JOINER = "\u2060";

    /// What an opening tag and its closing tag turn into.
    struct BbcodePair {
        std::string start;
        std::string end;
    };
    /// Tag name and its expansion, in expansion order.
    using BbcodeTable = std::vector<std::pair<std::string, BbcodePair>>;
    using BbcodeOverrides = std::map<std::string, BbcodePair, std::less<>>;
    /// Looks a key up in the current language; gives the key itself when it has no translation.
    using Translator = std::function<std::string(std::string_view key)>;

    /// A number that remembers whether it is whole: whole numbers print without a point.
    struct Number {
        double value = 0.0;
        bool whole = true;
        constexpr Number(int v) : value(v), whole(true) {}
        constexpr Number(long v) : value(double(v)), whole(true) {}
        constexpr Number(long long v) : value(double(v)), whole(true) {}
        constexpr Number(double v) : value(v), whole(false) {}
        /// Taken at its shortest float text, so 0.35f stays 0.35.
        Number(float v);
    };
    /// A number with the format it is shown in; a bare number is a NUMBER.
    struct FormatValue {
        Number value;
        ValueFormat format = ValueFormat::NUMBER;
        FormatValue(Number v, ValueFormat f = ValueFormat::NUMBER) : value(v), format(f) {}
        FormatValue(int v) : value(v) {}
        FormatValue(long v) : value(v) {}
        FormatValue(long long v) : value(v) {}
        FormatValue(double v) : value(v) {}
        FormatValue(float v) : value(v) {}
        /// From data: a bare number, or a map with "value" and "format" (a ValueFormat).
        /// Anything else warns and reads as 0.
        explicit FormatValue(const engine::Variant& data);
    };
    /// Fills the placeholder {variable_name} of a translated template.
    struct ValueVariable {
        std::string variable_name;
        std::string value;
    };

    /// The tag table of this edition, built on first use.
    static const BbcodeTable& bbcodes();
    /// The tag table for an edition (the demo adds a "not in demo" note).
    static BbcodeTable make_bbcodes(bool demo_edition);

    /// Expands every tag of the table (overrides replace a tag's pair for this call), then the inline keys.
    static std::string format_bbcode(std::string_view text, const BbcodeOverrides& bbcode_overrides = {});
    /// The tag pass alone, over a given table.
    static std::string expand_tags(std::string_view text, const BbcodeTable& table,
                                   const BbcodeOverrides& bbcode_overrides = {});
    /// Replaces every "TR_"-prefixed key by its translation; inserted texts are not expanded again.
    static std::string replace_inline_keys(std::string_view text);

    /// Installs the translation lookup and returns the previous one (empty: a key stands for itself).
    static Translator set_translator(Translator translator);
    /// The current lookup applied to `key`.
    static std::string translate(std::string_view key);

    /// Seconds as "HH:MM:SS"; fractions are dropped and hours do not wrap.
    static std::string format_time(double seconds);
    /// The number as shown under `format` ("25%", "25.00%", "0.35", "3").
    static std::string formatted_value(ValueFormat format, Number value);
    /// The value's text and the placeholder it fills ("_percent" added for percentages).
    static ValueVariable formatted_value_variable(std::string_view variable_name, const FormatValue& value);
    /// prefix + text + suffix when `condition` holds, else the text.
    static std::string wrap_if(std::string_view text, std::string_view prefix, std::string_view suffix,
                               bool condition);
    /// Short form with a k, M or B suffix ("1.3k", "999k", "100M"); a real is cut to whole first.
    static std::string format_number(double value);
};
