/*
 * Turns preference text into a checked record and back. load_or_create reads the file and hands it
 * to from_text, where a Reader copies the values that pass its checks over the defaults of a new
 * record; what is still missing, such as the distinct id, is filled in afterwards. save goes the
 * other way through to_text. The key strings in from_text and to_text must stay the same, or a
 * saved field comes back as its default.
 */
#include "utilities/user_preferences.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <openssl/rand.h>

#include "engine/core/log.h"
#include "engine/io/config_text.h"
#include "engine/io/user_files.h"
#include "utilities/settings.h"

namespace {

using engine::ConfigText;
const char* S = UserPreferences::SECTION;

// Writes a point in the form that parse_vec reads back, so the two must change together.
std::string vec_text(engine::Vec2 v) {
    return "(" + engine::Variant(static_cast<double>(v.x)).to_string() + ", " +
           engine::Variant(static_cast<double>(v.y)).to_string() + ")";
}

// Accepts "(960, 540)" and also "960, 540", since the brackets are dropped only as a pair. Text
// after a number, other than spaces, fails the whole point: "(960, 540px)" and "(1, 2, 3)" are
// both refused. The out parameter is written only on success.
bool parse_vec(const std::string& text, engine::Vec2& out) {
    std::string t = text;
    if (t.size() >= 2 && t.front() == '(' && t.back() == ')') t = t.substr(1, t.size() - 2);
    size_t comma = t.find(',');
    if (comma == std::string::npos) return false;
    std::string a = t.substr(0, comma), b = t.substr(comma + 1);
    char* end = nullptr;
    double x = std::strtod(a.c_str(), &end);
    // strtod leaves end at the start when it finds no number, which is how an empty half such as
    // in "(, 540)" is caught.
    if (end == a.c_str()) return false;
    while (*end == ' ') ++end;
    if (*end) return false;
    double y = std::strtod(b.c_str(), &end);
    if (end == b.c_str()) return false;
    while (*end == ' ') ++end;
    if (*end) return false;
    // strtod also reads "nan" and "inf", and turns an overflowing number into infinity.
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

// Reads one field with its checks; absent keys keep the default quietly.
struct Reader {
    // Held by reference, so a Reader must not outlive the parsed text it was made from.
    const ConfigText& cfg;
    std::string source;

    bool present(const char* key) const { return cfg.has_key(S, key); }
    void warn(const char* key, const std::string& what) const {
        engine::log_warning(source + ": preference '" + key + "' " + what);
    }

    // A whole number is accepted too, so a level written as 50 or 50.0 reads the same. The field
    // holds its default on entry and keeps it unless a usable value is found.
    void real(const char* key, double& field, double lo, double hi) const {
        if (!present(key)) return;
        auto kind = cfg.get_kind(S, key);
        if (kind != ConfigText::Kind::FLOAT && kind != ConfigText::Kind::INT) {
            warn(key, "is not a number; using the default");
            return;
        }
        double v = cfg.get_float(S, key, field);
        // Must come before the range test: NaN is neither below lo nor above hi and would pass it.
        if (!std::isfinite(v)) {
            warn(key, "is not a finite number; using the default");
            return;
        }
        if (v < lo || v > hi) {
            warn(key, "is out of range; clamped");
            v = v < lo ? lo : hi;
        }
        field = v;
    }
    // Stricter than real: a float is refused even when it has no fraction.
    void integer(const char* key, int& field, int lo, int hi) const {
        if (!present(key)) return;
        if (cfg.get_kind(S, key) != ConfigText::Kind::INT) {
            warn(key, "is not a whole number; using the default");
            return;
        }
        // The value stays 64 bits wide until it is clamped. For max_fps, 5000000000 becomes 1000
        // here, where an earlier cast to int would have lost its size.
        int64_t v = cfg.get_int(S, key, field);
        if (v < lo || v > hi) {
            warn(key, "is out of range; clamped");
            v = v < lo ? lo : hi;
        }
        field = static_cast<int>(v);
    }
    // count is the number of enumerators, which must run from 0 without gaps: with 3, the values 0
    // to 2 are taken. A value outside is not clamped, because the nearest enumerator would be an
    // unrelated choice. Adding an enumerator means raising the count at the call in from_text.
    template <class E>
    void enumeration(const char* key, E& field, int count) const {
        if (!present(key)) return;
        if (cfg.get_kind(S, key) != ConfigText::Kind::INT) {
            warn(key, "is not a whole number; using the default");
            return;
        }
        int64_t v = cfg.get_int(S, key, 0);
        if (v < 0 || v >= count) {
            warn(key, "names no choice; using the default");
            return;
        }
        field = static_cast<E>(v);
    }
    void flag(const char* key, bool& field) const {
        if (!present(key)) return;
        if (cfg.get_kind(S, key) != ConfigText::Kind::BOOL) {
            warn(key, "is not true or false; using the default");
            return;
        }
        field = cfg.get_bool(S, key, field);
    }
    // Both axes share one range but are clamped separately: a window_size of (32, 20000) becomes
    // (64, 16384).
    void vec(const char* key, engine::Vec2& field, float lo, float hi) const {
        if (!present(key)) return;
        engine::Vec2 v;
        if (cfg.get_kind(S, key) != ConfigText::Kind::STRING || !parse_vec(cfg.get_string(S, key), v)) {
            warn(key, "is not a point; using the default");
            return;
        }
        if (v.x < lo || v.x > hi || v.y < lo || v.y > hi) {
            warn(key, "is out of range; clamped");
            v.x = v.x < lo ? lo : (v.x > hi ? hi : v.x);
            v.y = v.y < lo ? lo : (v.y > hi ? hi : v.y);
        }
        field = v;
    }
    // Checks only the kind. The result says whether out was set, and the caller judges the content
    // before it stores anything.
    bool text(const char* key, std::string& out) const {
        if (!present(key)) return false;
        if (cfg.get_kind(S, key) != ConfigText::Kind::STRING) {
            warn(key, "is not a text; using the default");
            return false;
        }
        out = cfg.get_string(S, key);
        return true;
    }
};

}  // namespace

// Returns null only when the section is absent. A section with bad or missing values still yields
// a record, with defaults in those fields.
std::shared_ptr<UserPreferences> UserPreferences::from_text(std::string_view text, std::string_view source_name) {
    ConfigText cfg = ConfigText::parse(text, source_name);
    if (!cfg.has_section(SECTION)) return nullptr;
    auto p = std::make_shared<UserPreferences>();
    Reader r{cfg, std::string(source_name)};

    std::string language;
    if (r.text("language", language)) {
        // Empty is a valid stored value and passes without a warning. A refused code leaves the
        // field at its empty default.
        if (language.empty() || Settings::find_language(language)) {
            p->language = language;
        } else {
            r.warn("language", "'" + language + "' is not offered; choosing one at start");
        }
    }
    r.real("music_audio_level", p->music_audio_level, 0, 100);
    r.real("sfx_audio_level", p->sfx_audio_level, 0, 100);
    r.real("master_audio_level", p->master_audio_level, 0, 100);
    r.flag("vsync", p->vsync);
    r.vec("window_size", p->window_size, 64, 16384);
    r.enumeration("window_mode", p->window_mode, 3);
    // The lower bound has to admit -1, the field's default, or a saved default would be clamped on
    // the next load.
    r.integer("max_fps", p->max_fps, -1, 1000);
    r.enumeration("window_orientation", p->window_orientation, 3);
    r.flag("system_cursor", p->system_cursor);
    r.flag("antialiasing", p->antialiasing);
    r.flag("bloom", p->bloom);
    r.flag("shadows", p->shadows);
    r.flag("speedrun_mode", p->speedrun_mode);
    r.flag("camera_shake", p->camera_shake);
    r.enumeration("damage_number_mode", p->damage_number_mode, 3);
    r.flag("always_show_cast_bar", p->always_show_cast_bar);
    r.flag("show_marked_enemy_stats", p->show_marked_enemy_stats);
    r.enumeration("token_panel_state", p->token_panel_state, 2);
    r.vec("upgrade_tree_camera_position", p->upgrade_tree_camera_position, -1e6f, 1e6f);
    r.vec("upgrade_tree_camera_zoom", p->upgrade_tree_camera_zoom, 0.01f, 100.0f);
    r.flag("enable_analytics", p->enable_analytics);
    std::string id;
    if (r.text("user_distinct_id", id)) {
        // An empty or refused id stays empty here; load_or_create is what makes the new one. Code
        // that calls from_text directly must expect an empty id.
        if (id.empty() || is_uuid_v4(id)) p->user_distinct_id = id;
        else r.warn("user_distinct_id", "is not a version-4 UUID; making a new one");
    }
    return p;
}

// Enumerations are stored by number, so the order of their enumerators is part of the file format:
// inserting one in the middle would change the meaning of files already written.
std::string UserPreferences::to_text() const {
    ConfigText cfg;
    cfg.set_string(S, "language", language);
    cfg.set_float(S, "music_audio_level", music_audio_level);
    cfg.set_float(S, "sfx_audio_level", sfx_audio_level);
    cfg.set_float(S, "master_audio_level", master_audio_level);
    cfg.set_bool(S, "vsync", vsync);
    cfg.set_string(S, "window_size", vec_text(window_size));
    cfg.set_int(S, "window_mode", static_cast<int>(window_mode));
    cfg.set_int(S, "max_fps", max_fps);
    cfg.set_int(S, "window_orientation", static_cast<int>(window_orientation));
    cfg.set_bool(S, "system_cursor", system_cursor);
    cfg.set_bool(S, "antialiasing", antialiasing);
    cfg.set_bool(S, "bloom", bloom);
    cfg.set_bool(S, "shadows", shadows);
    cfg.set_bool(S, "speedrun_mode", speedrun_mode);
    cfg.set_bool(S, "camera_shake", camera_shake);
    cfg.set_int(S, "damage_number_mode", static_cast<int>(damage_number_mode));
    cfg.set_bool(S, "always_show_cast_bar", always_show_cast_bar);
    cfg.set_bool(S, "show_marked_enemy_stats", show_marked_enemy_stats);
    cfg.set_int(S, "token_panel_state", static_cast<int>(token_panel_state));
    cfg.set_string(S, "upgrade_tree_camera_position", vec_text(upgrade_tree_camera_position));
    cfg.set_string(S, "upgrade_tree_camera_zoom", vec_text(upgrade_tree_camera_zoom));
    cfg.set_bool(S, "enable_analytics", enable_analytics);
    cfg.set_string(S, "user_distinct_id", user_distinct_id);
    return cfg.to_text();
}

// The second value of the pair is true when the record was made from defaults, whether the file
// could not be read or lacked the section.
std::pair<std::shared_ptr<UserPreferences>, bool> UserPreferences::load_or_create(const std::string& path,
                                                                                   bool steam_available) {
    std::shared_ptr<UserPreferences> prefs;
    bool fresh = false;
    if (std::optional<std::string> text = engine::user_files::read_file(path)) {
        prefs = from_text(*text, path);
        if (!prefs) engine::log_warning(path + ": holds no preferences; starting from the defaults");
    }
    if (!prefs) {
        prefs = std::make_shared<UserPreferences>();
        fresh = true;
    }
    // Set on both routes, so that a later save writes to the file that was asked for.
    prefs->path = path;
    if (prefs->user_distinct_id.empty()) prefs->user_distinct_id = new_distinct_id();
    // This changes the record itself, so the next save also stores the mode as off.
    if (!steam_available) prefs->speedrun_mode = false;
    return {prefs, fresh};
}

bool UserPreferences::save() {
    if (!engine::user_files::write_file(path, to_text())) {
        engine::log_warning("UserPreferences: could not save " + path);
        return false;
    }
    preferences_saved.emit();
    return true;
}

// Holds the stored preferences only; path and the signal are left out.
engine::VariantMap UserPreferences::to_variant_map() const {
    return {
        {"language", language},
        {"music_audio_level", music_audio_level},
        {"sfx_audio_level", sfx_audio_level},
        {"master_audio_level", master_audio_level},
        {"vsync", vsync},
        {"window_size", window_size},
        {"window_mode", window_mode},
        {"max_fps", max_fps},
        {"window_orientation", window_orientation},
        {"system_cursor", system_cursor},
        {"antialiasing", antialiasing},
        {"bloom", bloom},
        {"shadows", shadows},
        {"speedrun_mode", speedrun_mode},
        {"camera_shake", camera_shake},
        {"damage_number_mode", damage_number_mode},
        {"always_show_cast_bar", always_show_cast_bar},
        {"show_marked_enemy_stats", show_marked_enemy_stats},
        {"token_panel_state", token_panel_state},
        {"upgrade_tree_camera_position", upgrade_tree_camera_position},
        {"upgrade_tree_camera_zoom", upgrade_tree_camera_zoom},
        {"enable_analytics", enable_analytics},
        {"user_distinct_id", user_distinct_id},
    };
}

std::string UserPreferences::new_distinct_id() {
    unsigned char b[16];
    if (RAND_bytes(b, sizeof b) != 1) {
        engine::log_warning("UserPreferences: no secure random bytes for the distinct id");
        for (auto& x : b) x = static_cast<unsigned char>(std::rand());
    }
    // Only the top bits are replaced and the rest stays random: 0xab becomes 0x4b here, and 0xff
    // becomes 0xbf in the next step. These are the two digits that is_uuid_v4 tests.
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
    // Room for 32 hex digits, 4 hyphens and the closing zero.
    char out[37];
    std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return out;
}

// Accepts just the form new_distinct_id writes. Upper-case digits are refused, so an id stored
// that way is replaced at loading.
bool UserPreferences::is_uuid_v4(std::string_view t) {
    // The fixed length also keeps the indexing below within the text.
    if (t.size() != 36) return false;
    for (size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    if (t[14] != '4') return false;
    // The variant sets the top two bits of byte 8 to 10, which leaves 8, 9, a or b as its first
    // digit.
    return t[19] == '8' || t[19] == '9' || t[19] == 'a' || t[19] == 'b';
}
