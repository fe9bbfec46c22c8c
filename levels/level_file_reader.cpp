/*
 * Turns the text of a level file into a LevelConfig in one forward pass, then checks the result as
 * a whole. Parser::run cuts comments, splits a line into words and passes them to header_line
 * until a mode line opens a block, and from then on to block_line and, failing that, entry_line.
 * The handlers write into the shared config_, with block_ pointing at the mode being filled. So
 * header keys have to stand above the first mode line, and a wave line above its entries. check
 * comes last, because its range tests need the final spawn point count.
 */
#include "levels/level_file_reader.h"

#include "gameplay/challenges/level_challenge.h"

#include <vector>

#include "engine/core/line_reader.h"
#include "engine/core/log.h"
#include "engine/io/user_files.h"

namespace {

// Carriage returns count as blanks, so a line from a CRLF file gives the same words. The returned
// views point into the text behind `line` and are valid only as long as it is.
std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // After trailing blanks, start is already the end of the line; the test keeps that from
        // adding an empty word.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool is_challenge_type(std::string_view name) {
    return LevelChallenge::challenge_type_from_name(name).has_value();
}

// Accepts exactly "true" and "false". Other text gives nothing, which callers must tell apart from
// a parsed false by testing the optional first.
std::optional<bool> parse_flag(std::string_view text) {
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

// Holds the state of one parse. config_ and the flags are not reset by run, so an instance serves
// a single call; LevelFileReader::parse builds a new one for each text.
class Parser {
public:
    Parser(std::string_view source) : source_(source) {}

    std::optional<LevelConfig> run(std::string_view text);

private:
    // Puts the current line number in front, so it suits the line handlers. check uses its own
    // form without a number, since line_number_ then still names the last line read.
    void warn(const std::string& message) const {
        engine::log_warning(std::string(source_) + ":" + std::to_string(line_number_) + ": " + message);
    }

    // The three line handlers return whether the first word was theirs, not whether the line was
    // accepted: a known key with a bad value warns and still returns true. Returning false after a
    // warning would make run report the line a second time as an unknown key.
    bool header_line(const std::vector<std::string_view>& w);
    bool block_line(const std::vector<std::string_view>& w);
    bool entry_line(const std::vector<std::string_view>& w);
    void check(LevelConfig& config) const;

    // These three helpers are all or nothing: one bad word warns and returns nothing, and the
    // caller then leaves its field as it was. `from` is the first word to read.
    std::optional<std::vector<int>> index_list(const std::vector<std::string_view>& w, size_t from) const;
    std::optional<TokenAmountList> token_amounts(const std::vector<std::string_view>& w) const;
    std::optional<std::vector<Enemies::Types>> enemy_list(const std::vector<std::string_view>& w) const;

    // A view, not a copy: the caller's string has to outlive the parser.
    std::string_view source_;
    int line_number_ = 0;
    LevelConfig config_;
    // Set once a level line names a known level; without it run gives up the file.
    bool has_level_ = false;
    // True after a refused mode line. The lines below it are dropped without a warning until a
    // mode line is accepted.
    bool skipping_block_ = false;
    // Points into config_.mode; null before the first mode line and inside a skipped block.
    ModeConfig* block_ = nullptr;
    Mode block_mode_ = Mode::NORMAL;
};

std::optional<std::vector<int>> Parser::index_list(const std::vector<std::string_view>& w, size_t from) const {
    std::vector<int> values;
    for (size_t i = from; i < w.size(); ++i) {
        auto v = parse_integer(w[i]);
        // The range is tested before the cast to int. The bound of 1000 is fixed because the
        // level's own count may not have been read yet; check applies that one later.
        if (!v || *v < 0 || *v > 1000) {
            warn("bad index '" + std::string(w[i]) + "'");
            return std::nullopt;
        }
        values.push_back(static_cast<int>(*v));
    }
    return values;
}

std::optional<TokenAmountList> Parser::token_amounts(const std::vector<std::string_view>& w) const {
    // The key is word 0, so a key with whole pairs has an odd number of words: two pairs make 5. A
    // key alone passes and gives an empty list.
    if (w.size() % 2 != 1) {
        warn("token amounts come in pairs of kind and amount");
        return std::nullopt;
    }
    TokenAmountList amounts;
    for (size_t i = 1; i + 1 < w.size(); i += 2) {
        auto kind = token_kind_from_name(w[i]);
        auto amount = parse_integer(w[i + 1]);
        if (!kind || !amount) {
            warn("bad token amount '" + std::string(w[i]) + " " + std::string(w[i + 1]) + "'");
            return std::nullopt;
        }
        amounts.emplace_back(*kind, *amount);
    }
    return amounts;
}

std::optional<std::vector<Enemies::Types>> Parser::enemy_list(const std::vector<std::string_view>& w) const {
    std::vector<Enemies::Types> kinds;
    for (size_t i = 1; i < w.size(); ++i) {
        auto kind = Enemies::type_from_name(w[i]);
        if (!kind) {
            warn("unknown enemy kind '" + std::string(w[i]) + "'");
            return std::nullopt;
        }
        kinds.push_back(*kind);
    }
    return kinds;
}

// Handles the lines above the first mode block. Repeating a key with one value overwrites the
// earlier value, while challenge_prop lines add up.
bool Parser::header_line(const std::vector<std::string_view>& w) {
    std::string_view key = w[0];
    // Checks that exactly one value follows the key and warns if not. The branches below therefore
    // warn again only when a value was there but could not be used.
    auto one = [&](std::string_view what) -> std::optional<std::string_view> {
        if (w.size() != 2) {
            warn(std::string(key) + " takes one " + std::string(what));
            return std::nullopt;
        }
        return w[1];
    };
    if (key == "level") {
        auto name = one("level id");
        if (!name) return true;
        auto type = level_type_from_name(*name);
        if (!type) {
            warn("unknown level '" + std::string(*name) + "'");
            return true;
        }
        config_.level = *type;
        has_level_ = true;
    } else if (key == "scene_path" || key == "tiles_path" || key == "name" || key == "unlocks_upgrade" ||
               key == "challenge") {
        auto value = one("name");
        if (!value) return true;
        std::string text(*value);
        if (key == "scene_path") config_.scene_path = text;
        else if (key == "tiles_path") config_.tiles_path = text;
        else if (key == "name") config_.name = text;
        else if (key == "unlocks_upgrade") {
            if (auto upgrade = upgrade_from_name(text)) config_.unlocks_upgrade = *upgrade;
            else warn("unknown upgrade '" + text + "'");
        }
        else if (is_challenge_type(text)) config_.challenge = text;
        else warn("unknown challenge '" + text + "'; no level challenge");
    } else if (key == "challenge_prop") {
        std::optional<PropValue> value;
        // The word count is tested first, so w[2] is read only when it exists.
        if (w.size() != 3 || !(value = parse_prop_value(w[2]))) {
            warn("challenge_prop takes a name and a value");
            return true;
        }
        config_.challenge_props.emplace_back(std::string(w[1]), *value);
    } else if (key == "time_challenge_duration") {
        auto value = one("number");
        std::optional<double> seconds = value ? parse_real(*value) : std::nullopt;
        if (!seconds || *seconds <= 0) {
            if (value) warn("bad time_challenge_duration");
            return true;
        }
        config_.time_challenge_duration = *seconds;
    } else if (key == "rotating_spawn_point_indices" || key == "rotating_leaper_spawn_point_indices") {
        // The key alone gives an empty list, which check later turns back into no list.
        auto list = index_list(w, 1);
        if (!list) return true;
        (key == "rotating_spawn_point_indices" ? config_.rotating_spawn_point_indices
                                               : config_.rotating_leaper_spawn_point_indices) = *list;
    } else if (key == "hide_boss_health_bar" || key == "show_progress_bar") {
        auto value = one("flag");
        auto flag = value ? parse_flag(*value) : std::nullopt;
        if (!flag) {
            if (value) warn(std::string(key) + " takes true or false");
            return true;
        }
        (key == "hide_boss_health_bar" ? config_.hide_boss_health_bar : config_.show_progress_bar) = *flag;
    } else if (key == "spawn_points" || key == "leaper_spawn_points") {
        auto value = one("count");
        auto count = value ? parse_integer(*value) : std::nullopt;
        if (!count || *count < 0 || *count > 1000) {
            if (value) warn("bad " + std::string(key));
            return true;
        }
        (key == "spawn_points" ? config_.spawn_point_count : config_.leaper_spawn_point_count) =
            static_cast<int>(*count);
    } else if (key == "tile") {
        // tile X,Y cycled_jump_tile_distances D...
        if (w.size() < 4 || w[2] != "cycled_jump_tile_distances") {
            warn("tile takes a cell \"x,y\", cycled_jump_tile_distances and the distances");
            return true;
        }
        auto comma = w[1].find(',');
        // The cell has to be a single word: "3, 4" with a blank is split in two and already fails
        // the test on w[2] above.
        if (comma == std::string_view::npos || !parse_integer(w[1].substr(0, comma)) ||
            !parse_integer(w[1].substr(comma + 1))) {
            warn("bad cell '" + std::string(w[1]) + "'");
            return true;
        }
        std::vector<std::int64_t> distances;
        for (size_t i = 3; i < w.size(); ++i) {
            auto d = parse_integer(w[i]);
            if (!d || *d < 1) {
                warn("bad jump distance '" + std::string(w[i]) + "'");
                return true;
            }
            distances.push_back(*d);
        }
        // The cell text is stored as written and serves as the lookup key. Levels::get_tile_config
        // builds "3,4" from x = 3 and y = 4, so the file has to spell the numbers that way. A
        // second line for the same cell replaces the distances.
        config_.tile_config[std::string(w[1])].cycled_jump_tile_distances = distances;
    } else {
        return false;
    }
    return true;
}

// Needs block_ to be set, which run ensures by sending lines to header_line while it is null.
bool Parser::block_line(const std::vector<std::string_view>& w) {
    std::string_view key = w[0];
    ModeConfig& block = *block_;
    auto one = [&]() -> std::optional<std::string_view> {
        if (w.size() != 2) {
            warn(std::string(key) + " takes one value");
            return std::nullopt;
        }
        return w[1];
    };
    // Like flag below, writes to `out` only on success, so a bad value leaves the field as it was.
    auto real = [&](double& out) {
        auto v = one();
        auto r = v ? parse_real(*v) : std::nullopt;
        if (r) out = *r;
        else if (v) warn("bad number for " + std::string(key));
    };
    auto flag = [&](bool& out) {
        auto v = one();
        auto f = v ? parse_flag(*v) : std::nullopt;
        if (f) out = *f;
        else if (v) warn(std::string(key) + " takes true or false");
    };

    if (key == "wave") {
        // Entry lines below a refused wave line are reported too, since the block still has no
        // wave to hold them. TOKEN_LIMIT needs none of its own: Levels::get_wave_block reads the
        // NORMAL block for it.
        if (block_mode_ != Mode::NORMAL && block_mode_ != Mode::HARD) {
            warn("only NORMAL and HARD blocks hold waves");
            return true;
        }
        // Opens an empty wave; the entries that follow go into the last one opened.
        block.waves.emplace_back();
    } else if (key == "base_health_multiplier") {
        ModeConfig::HealthMultiplier multiplier;
        size_t from = 1;
        // "per_wave 1.5 2" starts reading at word 2 and stores {1.5, 2}; a plain "1.5" starts at
        // word 1 and stores one value.
        if (w.size() > 1 && w[1] == "per_wave") {
            multiplier.per_wave = true;
            from = 2;
        }
        for (size_t i = from; i < w.size(); ++i) {
            auto r = parse_real(w[i]);
            if (!r) {
                warn("bad multiplier '" + std::string(w[i]) + "'");
                return true;
            }
            multiplier.values.push_back(*r);
        }
        // Without per_wave, "1.5 2" holds two values and is refused. Either form is refused when
        // no value follows.
        if (multiplier.values.empty() || (!multiplier.per_wave && multiplier.values.size() != 1)) {
            warn("base_health_multiplier takes one number, or per_wave and a list");
            return true;
        }
        block.base_health_multiplier = multiplier;
    } else if (key == "token_multipliers") {
        if (w.size() % 2 != 1) {
            warn("token_multipliers come in pairs of kind and factor");
            return true;
        }
        // Collected aside and assigned at the end, so a bad pair halfway through leaves the
        // block's earlier multipliers whole.
        TokenMultipliers factors;
        for (size_t i = 1; i + 1 < w.size(); i += 2) {
            auto kind = token_kind_from_name(w[i]);
            auto factor = parse_real(w[i + 1]);
            if (!kind || !factor) {
                warn("bad token multiplier '" + std::string(w[i]) + " " + std::string(w[i + 1]) + "'");
                return true;
            }
            factors.emplace_back(*kind, *factor);
        }
        block.token_multipliers = factors;
    } else if (key == "advanced_token_enemies") {
        // The test asks whether a flag was parsed, not whether it is true, so "false" enters here
        // as well. Other words are read as enemy kinds; a key with no words stores false and an
        // empty list, the same as "false".
        if (w.size() == 2 && parse_flag(w[1])) {
            block.advanced_token_enemies = {*parse_flag(w[1]), {}};
        } else if (auto kinds = enemy_list(w)) {
            block.advanced_token_enemies = {false, *kinds};
        }
    } else if (key == "unrestricted_endless") {
        flag(block.unrestricted_endless);
    } else if (key == "hide_requirements_panel") {
        flag(block.hide_requirements_panel);
    } else if (key == "wave_to_reach") {
        auto v = one();
        auto i = v ? parse_integer(*v) : std::nullopt;
        if (i) block.wave_to_reach = *i;
        else if (v) warn("bad wave_to_reach");
    } else if (key == "boss_multiplier") {
        real(block.boss_multiplier);
    } else if (key == "health_curve_multiplier") {
        real(block.health_curve_multiplier);
    } else if (key == "unrestricted_base_health_multiplier") {
        auto v = one();
        auto r = v ? parse_real(*v) : std::nullopt;
        if (r) block.unrestricted_base_health_multiplier = *r;
        else if (v) warn("bad number for " + std::string(key));
    } else if (key == "seed_suffix") {
        if (auto v = one()) block.seed_suffix = std::string(*v);
    } else if (key == "health_curve") {
        if (auto v = one()) block.health_curve = std::string(*v);
    } else if (key == "allowed_bosses") {
        if (auto kinds = enemy_list(w)) block.allowed_bosses = *kinds;
    } else if (key == "max_tokens" || key == "reward_tokens") {
        if (auto amounts = token_amounts(w)) (key == "max_tokens" ? block.max_tokens : block.reward_tokens) = *amounts;
    } else {
        return false;
    }
    return true;
}

// KIND xCOUNT [cooldown S] [delay S] [point I] [overlaps] [prop=value]...
bool Parser::entry_line(const std::vector<std::string_view>& w) {
    // The first word decides: if it names no enemy kind the line is not an entry, and run reports
    // an unknown key. From here on the result is true, even when the entry is dropped.
    auto kind = Enemies::type_from_name(w[0]);
    if (!kind) return false;
    if (!block_ || block_->waves.empty()) {
        warn("an entry needs a 'wave' line before it");
        return true;
    }
    // Built aside and added to the wave at the end, so an early return leaves no half-read entry
    // behind.
    SpawnEntry entry;
    entry.type = *kind;
    bool has_count = false;
    for (size_t i = 1; i < w.size(); ++i) {
        std::string_view word = w[i];
        // Reads the word after the current one and moves i past it, so the loop does not take the
        // number for a keyword. On failure i stays put and the caller drops the entry.
        auto next_real = [&](double& out, bool allow_negative) -> bool {
            auto r = i + 1 < w.size() ? parse_real(w[i + 1]) : std::nullopt;
            if (!r || (!allow_negative && *r < 0)) {
                warn("bad value after '" + std::string(word) + "'");
                return false;
            }
            out = *r;
            ++i;
            return true;
        };
        // Only the first such word is taken as the count. In "x3 x5" the second falls through to
        // the last branch and the entry is dropped. A prop whose name begins with x has to stand
        // after the count for the same reason.
        if (word.size() > 1 && word[0] == 'x' && !has_count) {
            auto count = parse_integer(word.substr(1));
            if (!count || *count < 1) {
                warn("bad count '" + std::string(word) + "'; entry skipped");
                return true;
            }
            entry.count = *count;
            has_count = true;
        } else if (word == "cooldown") {
            if (!next_real(entry.spawn_cooldown, false)) return true;
        } else if (word == "delay") {
            // A delay may be negative, unlike a cooldown.
            if (!next_real(entry.delay, true)) return true;
        } else if (word == "point") {
            auto p = i + 1 < w.size() ? parse_integer(w[i + 1]) : std::nullopt;
            if (!p || *p < 0 || *p > 1000) {
                warn("bad spawn point after 'point'; entry skipped");
                return true;
            }
            entry.spawn_point_index = static_cast<int>(*p);
            ++i;
        } else if (word == "overlaps") {
            entry.overlaps_with_previous = true;
        } else if (auto eq = word.find('='); eq != std::string_view::npos) {
            auto value = parse_prop_value(word.substr(eq + 1));
            // Costs just this prop: the entry lives on, whereas the other errors in this loop
            // return and drop it.
            if (!value) {
                warn("bad prop value in '" + std::string(word) + "'");
                continue;
            }
            entry.props.set(word.substr(0, eq), *value);  // warns on unknown names
        } else {
            warn("unknown word '" + std::string(word) + "' in entry; entry skipped");
            return true;
        }
    }
    if (!has_count) {
        warn("entry without a count (xN); entry skipped");
        return true;
    }
    block_->waves.back().entries.push_back(std::move(entry));
    return true;
}

// Runs once, after the last line. It drops empty waves and rotation indices that are out of range,
// and warns about the rest; it does not reject the file.
void Parser::check(LevelConfig& config) const {
    std::string level = std::string(level_type_name(config.level));
    auto warn_level = [&](const std::string& message) {
        engine::log_warning(std::string(source_) + ": " + level + ": " + message);
    };
    // Keeps the indices below the spawn point count, in their order: with 4 spawn points, "1 5 3"
    // becomes {1, 3} and 5 is reported. Negative values were already refused by index_list.
    auto check_rotation = [&](std::optional<std::vector<int>>& list, const char* what) {
        if (!list) return;
        std::vector<int> kept;
        for (int index : *list) {
            if (index < config.spawn_point_count) kept.push_back(index);
            else warn_level(std::string(what) + " names spawn point " + std::to_string(index) + " of " +
                            std::to_string(config.spawn_point_count) + "; dropped");
        }
        // A list with nothing left counts as not given, so readers do not meet a rotation without
        // points.
        if (kept.empty()) list.reset();
        else *list = kept;
    };
    check_rotation(config.rotating_spawn_point_indices, "rotating_spawn_point_indices");
    check_rotation(config.rotating_leaper_spawn_point_indices, "rotating_leaper_spawn_point_indices");

    for (auto& [mode, block] : config.mode) {
        std::string where = std::string(mode_name(mode));
        // A wave without entries could never complete.
        for (size_t w = block.waves.size(); w-- > 0;) {
            if (block.waves[w].entries.empty()) {
                warn_level(where + " wave " + std::to_string(w + 1) + " has no entries; dropped");
                block.waves.erase(block.waves.begin() + static_cast<std::ptrdiff_t>(w));
            }
        }
        // The other modes cannot hold waves, so they get no warning for lacking them.
        bool wave_mode = mode == Mode::NORMAL || mode == Mode::HARD;
        if (wave_mode && block.waves.empty()) warn_level(where + " block has no waves");
        if (wave_mode && !block.base_health_multiplier) warn_level(where + " block has no base_health_multiplier");
        for (size_t w = 0; w < block.waves.size(); ++w) {
            for (auto& entry : block.waves[w].entries) {
                entry.spawn_point_index = entry.checked_spawn_point_index(config.spawn_point_count);
                std::int64_t other = entry.props.other_half_spawn_point_index();
                // Indices count from 0: with 4 spawn points, 3 is the last one and 4 is reported.
                // The stored value is left as it is.
                if (other >= config.spawn_point_count)
                    warn_level(where + " wave " + std::to_string(w + 1) + ": other_half_spawn_point_index " +
                               std::to_string(other) + " is not a spawn point; the second half starts beside the first");
                // An entry with its own max_health or health_multiplier does not depend on the
                // wave's element. For the others, 3 per_wave values with 5 waves give warnings for
                // waves 4 and 5, where w is 3 and 4.
                bool needs_multiplier = !entry.props.max_health() && !entry.props.health_multiplier();
                const auto& m = block.base_health_multiplier;
                if (needs_multiplier && m && m->per_wave && w >= m->values.size())
                    warn_level(where + " wave " + std::to_string(w + 1) + " has no base_health_multiplier element");
            }
        }
    }
}

std::optional<LevelConfig> Parser::run(std::string_view text) {
    engine::text::LineReader lines(text);
    while (auto next = lines.next()) {
        std::string_view line = *next;
        line_number_ = lines.line_number();
        // Cuts at the first '#', even inside a word, so no name or path in a level file can
        // contain one.
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto w = split_words(line);
        if (w.empty()) continue;

        if (w[0] == "mode") {
            auto m = w.size() == 2 ? mode_from_name(w[1]) : std::nullopt;
            // UNRESTRICTED_ENDLESS is a known mode name but has no block of its own;
            // Levels::get_config_mode reads the ENDLESS block for it.
            if (!m || *m == Mode::UNRESTRICTED_ENDLESS) {
                warn("mode takes NORMAL, HARD, ENDLESS or TOKEN_LIMIT; block skipped");
                block_ = nullptr;
                skipping_block_ = true;
                continue;
            }
            // Tested before operator[] below, which would create the block or return the first
            // one. The first block stays; the second is not merged into it.
            if (config_.mode.count(*m)) {
                warn("mode " + std::string(w[1]) + " given twice; second block skipped");
                block_ = nullptr;
                skipping_block_ = true;
                continue;
            }
            block_ = &config_.mode[*m];
            block_mode_ = *m;
            skipping_block_ = false;
            continue;
        }
        if (skipping_block_) continue;
        if (!block_) {
            if (!header_line(w)) warn("unknown key '" + std::string(w[0]) + "'");
            continue;
        }
        // block_line is asked first, so a block key would win over an enemy kind of the same name.
        if (!block_line(w) && !entry_line(w)) warn("unknown key '" + std::string(w[0]) + "'");
    }
    if (!has_level_) {
        engine::log_warning(std::string(source_) + ": no 'level' line; file ignored");
        return std::nullopt;
    }
    // NORMAL is the mode Levels::get_played_mode falls back to, so a level has to have it.
    if (!config_.has_mode(Mode::NORMAL)) {
        engine::log_warning(std::string(source_) + ": no NORMAL block; file ignored");
        return std::nullopt;
    }
    // Only a warning: the config is still returned, and Levels::start would then ask its loader
    // for the empty path.
    if (config_.scene_path.empty() || config_.tiles_path.empty())
        engine::log_warning(std::string(source_) + ": scene_path or tiles_path missing");
    check(config_);
    return config_;
}

} // namespace

std::optional<LevelConfig> LevelFileReader::parse(std::string_view text, std::string_view source) {
    return Parser(source).run(text);
}

std::optional<LevelConfig> LevelFileReader::read_file(const std::string& path) {
    std::optional<std::string> text = engine::user_files::read_file_at(path);
    if (!text) {
        engine::log_warning("Cannot read level file " + path);
        return std::nullopt;
    }
    // The path doubles as the source name in the warnings.
    return parse(*text, path);
}
