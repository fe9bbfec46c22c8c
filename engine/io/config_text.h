#pragma once
// Sectioned key-value text, the format of save slots and preferences:
//
//   [metadata]
//   save_version=3
//   distinct_id="1b4e28ba-2fa1-41d2-883f-0016d3cca427"
//   ratio=0.75
//   first_play=true
//
// Values are literals: whole numbers in decimal, reals (always with a '.' or an
// exponent, so they read back as reals), true/false, and texts in double
// quotes with backslash escapes (\" \\ \n \r \t \uXXXX for other control
// bytes), so every byte string round-trips. Blank lines and lines starting
// with ';' or '#' are ignored.
//
// Sections and keys keep their insertion order, so writing the same content
// always gives the same text (a content hash is taken of it). A malformed
// line is logged as "<source>:<line>: <problem>" and skipped; the rest loads.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

class ConfigText {
public:
    enum class Kind { STRING, INT, FLOAT, BOOL };
    using Value = std::variant<std::string, int64_t, double, bool>;

    /// Parses text; malformed lines are warned about (naming `source_name`) and skipped.
    static ConfigText parse(std::string_view text, std::string_view source_name);
    /// Reads and parses a file of the per-user data folder; nothing when it is missing or unreadable.
    static std::optional<ConfigText> read_user_file(std::string_view relative_path);
    /// Writes `to_text()` atomically into the per-user data folder.
    bool write_user_file(std::string_view relative_path) const;

    /// Deterministic text: sections and keys in insertion order, a blank line between sections.
    std::string to_text() const;

    /// Lines skipped as malformed by the parse that made this object.
    int parse_errors() const { return parse_errors_; }

    bool empty() const { return sections_.empty(); }
    bool has_section(std::string_view section) const;
    bool has_key(std::string_view section, std::string_view key) const;
    /// Section names in order.
    std::vector<std::string> sections() const;
    /// Keys of a section in order; empty when the section is absent.
    std::vector<std::string> keys(std::string_view section) const;

    /// The stored value, or nothing.
    std::optional<Value> get_value(std::string_view section, std::string_view key) const;
    std::optional<Kind> get_kind(std::string_view section, std::string_view key) const;
    /// The value as plain text: numbers in their written form, true/false, texts unquoted and unescaped.
    std::optional<std::string> get_plain_text(std::string_view section, std::string_view key) const;

    // Typed reads return `fallback` when the key is absent or holds another
    // kind. A whole number also reads as a real; nothing else converts.
    std::string get_string(std::string_view section, std::string_view key, std::string_view fallback = "") const;
    int64_t get_int(std::string_view section, std::string_view key, int64_t fallback = 0) const;
    double get_float(std::string_view section, std::string_view key, double fallback = 0.0) const;
    bool get_bool(std::string_view section, std::string_view key, bool fallback = false) const;

    // Writes replace a key's value in place (keeping its position) or append
    // it. A section or key name that could not be read back (empty, with a
    // line break, '=' or ']' in the wrong place, leading/trailing spaces) is
    // refused with a warning; the call returns false.
    bool set_value(std::string_view section, std::string_view key, Value value);
    bool set_string(std::string_view section, std::string_view key, std::string_view value);
    bool set_int(std::string_view section, std::string_view key, int64_t value);
    bool set_float(std::string_view section, std::string_view key, double value);
    bool set_bool(std::string_view section, std::string_view key, bool value);

    /// Removes a key; an emptied section stays (so it is still written as a header).
    void erase_key(std::string_view section, std::string_view key);
    void erase_section(std::string_view section);
    void clear();

    /// Literal form of a value as it is written in the text.
    static std::string format_value(const Value& value);
    /// Section names and keys must survive a write and a read unchanged.
    static bool is_valid_section_name(std::string_view name);
    static bool is_valid_key(std::string_view key);

private:
    struct Entry {
        std::string key;
        Value value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
        std::unordered_map<std::string, size_t> index;  // key -> position in entries
    };

    const Section* find_section(std::string_view name) const;
    Section* find_section(std::string_view name);
    const Entry* find_entry(std::string_view section, std::string_view key) const;
    Section& section_for_write(std::string_view name);

    void reindex();

    std::vector<Section> sections_;
    std::unordered_map<std::string, size_t> section_index_;
    int parse_errors_ = 0;
};

} // namespace engine
