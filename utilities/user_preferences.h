#pragma once
// UserPreferences: the player's 23 preferences and the file that keeps them
// ("user_prefs.cfg" in the user data folder, a [user_prefs] section of
// sectioned config text, one key per field name).
//
// The file is outside input: every value read is checked. Numbers are
// clamped to their range, enumerations outside theirs and values of the
// wrong kind fall back to the default, a language must be a code of the
// language table, and a distinct id that is not a version-4 UUID is made
// anew. Each of these is warned about. Fields the file lacks take their
// default silently, so older files keep loading.

#include <memory>
#include <string>
#include <utility>

#include "engine/core/signal.h"
#include "engine/core/variant.h"
#include "engine/math/vec2.h"

/// How damage numbers show (the damage numbers follow it).
enum class DamageNumberMode { NONE, STACKING, ALL };
/// Which totals the token panel shows.
enum class TokenPanelState { SPENT, UNSPENT };

class UserPreferences {
public:
    enum class WindowMode { FULLSCREEN, WINDOWED, MAXIMIZED };
    enum class WindowOrientation { PORTRAIT, LANDSCAPE, UNSET };
    enum class GraphicsPreset { LOW, HIGH };

    static constexpr const char* SECTION = "user_prefs";
    static constexpr const char* DEFAULT_PATH = "user_prefs.cfg";

    std::string language;
    double music_audio_level = 50;
    double sfx_audio_level = 100;
    double master_audio_level = 100;
    bool vsync = true;
    engine::Vec2 window_size{960, 540};
    WindowMode window_mode = WindowMode::FULLSCREEN;
    int max_fps = -1;
    WindowOrientation window_orientation = WindowOrientation::UNSET;
    bool system_cursor = false;
    bool antialiasing = true;
    bool bloom = true;
    bool shadows = true;
    bool speedrun_mode = false;
    bool camera_shake = true;
    DamageNumberMode damage_number_mode = DamageNumberMode::ALL;
    bool always_show_cast_bar = false;
    bool show_marked_enemy_stats = false;
    TokenPanelState token_panel_state = TokenPanelState::UNSPENT;
    engine::Vec2 upgrade_tree_camera_position{0, 0};
    engine::Vec2 upgrade_tree_camera_zoom{1, 1};
    bool enable_analytics = true;
    std::string user_distinct_id;

    /// Emitted after a save that reached the disk.
    engine::Signal<> preferences_saved;

    /// The file relative to the user data folder.
    std::string path = DEFAULT_PATH;
    const std::string& get_pref_path() const { return path; }

    /// Reads the file at `path` (relative to the user data folder) or makes a
    /// record of defaults (fresh). Gives an empty distinct id a new UUID, and
    /// turns speedrun mode off without Steam. Writes nothing.
    static std::pair<std::shared_ptr<UserPreferences>, bool> load_or_create(const std::string& path,
                                                                             bool steam_available);
    /// Parses the text of a preferences file; nothing when it holds no preferences.
    static std::shared_ptr<UserPreferences> from_text(std::string_view text, std::string_view source_name);
    /// The file's text for this record.
    std::string to_text() const;

    /// Writes the whole record atomically; emits preferences_saved and
    /// returns true only when the write succeeded (the old file stays otherwise).
    bool save();

    /// Each field by name, in field order (how the log prints the record).
    engine::VariantMap to_variant_map() const;

    /// A new random version-4 UUID, lower-case 8-4-4-4-12.
    static std::string new_distinct_id();
    static bool is_uuid_v4(std::string_view text);
};
