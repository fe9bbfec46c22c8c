#pragma once
// Player-facing texts by key, in the current language.
//
// Tables live in <directory>/<language>.txt (content/translations by default):
//
//   # Lines starting with '#' are comments; blank lines are ignored.
//   MAIN_MENU_PLAY = Play
//   NOTICE_BODY = First line\nSecond line, for {name}
//
// Keys are UPPER_SNAKE_CASE (A-Z, 0-9, '_'). The text is everything after the
// first '=', without the spaces around it; \n is a line break, \t a tab and
// \\ a backslash. An empty text counts as not translated.
//
// tr() looks a key up in the current language, then in English, and gives
// the key itself when neither has it, so a missing text shows up on screen
// instead of vanishing.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/signal.h"

namespace engine {

/// Values for {name} placeholders, in the order given.
using Placeholders = std::vector<std::pair<std::string, std::string>>;

/// Replaces each {name} in `text` by its value. Unknown placeholders stay as
/// they are, and inserted values are never scanned again.
std::string format_placeholders(std::string_view text, const Placeholders& values);

class Translation {
public:
    using Table = std::unordered_map<std::string, std::string>;

    static constexpr std::string_view FALLBACK_LANGUAGE = "en";

    /// content/translations of this build.
    static std::filesystem::path default_directory();
    /// The instance tr() and tr_format() use.
    static Translation& global();

    explicit Translation(std::filesystem::path directory = default_directory());
    Translation(const Translation&) = delete;
    Translation& operator=(const Translation&) = delete;

    /// Reads tables from another folder; drops every table loaded so far.
    void set_directory(std::filesystem::path directory);
    const std::filesystem::path& directory() const { return directory_; }

    /// A language code names a file, so only letters, digits, '_' and '-' (at most 16) are accepted.
    static bool is_valid_language_code(std::string_view code);
    /// Parses a table; bad lines are warned about as "<source>:<line>: <problem>" and skipped.
    static Table parse_table(std::string_view text, std::string_view source_name);

    /// Codes of the tables in the folder, English first, then sorted.
    std::vector<std::string> available_languages() const;

    /// Emitted by every set_language with the new code; UI re-renders its texts.
    /// Connect with a target object so the slot goes when the object does.
    Signal<std::string> language_changed;

    /// Switches the current language (loading its table on first use), bumps
    /// revision() and emits language_changed. A code without a table is kept,
    /// with a warning, and texts come from English.
    void set_language(std::string_view code);
    const std::string& language() const { return language_; }
    /// Counts language switches; UI can compare it to know when to refresh.
    uint64_t revision() const { return revision_; }

    /// Text of `key`: current language, else English, else the key itself.
    std::string tr(std::string_view key) const;
    /// tr(key) with its {name} placeholders filled in.
    std::string tr_format(std::string_view key, const Placeholders& values) const;
    /// True when the current language or English has the key.
    bool has_text(std::string_view key) const;

private:
    const Table* table(const std::string& language) const;
    const std::string* find_text(std::string_view key) const;

    std::filesystem::path directory_;
    std::string language_{FALLBACK_LANGUAGE};
    uint64_t revision_ = 0;
    // Loaded lazily; a language whose file is missing maps to an empty table.
    mutable std::map<std::string, Table, std::less<>> tables_;
};

/// Text of `key` in the current language of the global Translation.
std::string tr(std::string_view key);
/// tr(key) with placeholders, e.g. tr_format("GREETING", {{"name", player}}).
std::string tr_format(std::string_view key, const Placeholders& values);

} // namespace engine
