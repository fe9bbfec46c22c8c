/*
 * Reads the player's achievements from Steam into a local map and grants new ones to Steam.
 * ready_step hooks read_stats to the signal that the user's stats have arrived; until it fires,
 * the map holds only what complete_achievement put there. Both directions use the key texts in
 * NAMES, and has_completed answers from the map alone, without asking Steam.
 */
#include "utilities/achievements.h"

#include "engine/core/log.h"
#include "utilities/console.h"
#include "utilities/services.h"
#include "utilities/steamworks.h"

ENGINE_REGISTER_CLASS(Achievements)

namespace {
// Indexed by the enum's value, so the order must match AchievementsEnum: RESPEC is 10 there and
// entry 10 here. A swapped pair would read and grant the wrong achievement.
constexpr std::array<std::string_view, Achievements::ACHIEVEMENT_COUNT> NAMES = {
    "COMPLETE_GAME",     "COMPLETE_TIME_CHALLENGES", "COMPLETE_LEVEL_CHALLENGES", "COMPLETE_TOKEN_LIMIT_CHALLENGES",
    "COMPLETE_HARD_MODE", "COMPLETE_ALL_CHALLENGES", "COMPLETE_GAME_FAST",        "STATUS_EFFECT_COUNT",
    "MAX_TREE",          "COMPLETE_WITHOUT_DYING",   "RESPEC",                    "FIRST_LEVEL",
    "FIRST_ARTIFACT",    "FIRST_CHALLENGE",          "FIRST_TIME",                "FIRST_TOKEN_LIMIT",
    "FIRST_HARD_MODE",
};
}  // namespace

Achievements::Achievements(Services& services) : services_(services) {}

std::string_view Achievements::name_of(AchievementsEnum achievement) {
    const auto i = static_cast<size_t>(achievement);
    // A negative enum value becomes a huge size_t, so this one test covers both ends of the range.
    return i < NAMES.size() ? NAMES[i] : std::string_view("UNKNOWN");
}

std::optional<Achievements::AchievementsEnum> Achievements::from_name(std::string_view name) {
    for (size_t i = 0; i < NAMES.size(); ++i)
        if (NAMES[i] == name) return static_cast<AchievementsEnum>(i);
    return std::nullopt;
}

void Achievements::ready_step() {
    const Steamworks* steam = services_.find<Steamworks>();
    Steamworks::Api* api = steam && steam->is_available ? steam->steam_api() : nullptr;
    if (!api || !api->is_steam_running()) return;
    api->user_stats_received.connect([this] { read_stats(); }, this);
}

void Achievements::read_stats() {
    const Steamworks* steam = services_.find<Steamworks>();
    Steamworks::Api* api = steam ? steam->steam_api() : nullptr;
    if (!api) return;
    for (int i = 0; i < ACHIEVEMENT_COUNT; ++i) {
        const auto a = static_cast<AchievementsEnum>(i);
        const std::string key = get_string(a);
        const std::optional<bool> achieved = api->get_achievement(key);
        if (!achieved) engine::log_warning("Achievement " + key + " does not exist");
        // A key Steam does not report is stored as false and so counts as not completed.
        achievements_[a] = achieved.value_or(false);
    }
}

void Achievements::complete_achievement(AchievementsEnum achievement, bool upload) {
    const Steamworks* steam = services_.find<Steamworks>();
    Steamworks::Api* api = steam && steam->is_available ? steam->steam_api() : nullptr;
    if (!api || static_cast<int>(achievement) < 0 || static_cast<int>(achievement) >= ACHIEVEMENT_COUNT) return;
    const std::string key = get_string(achievement);
    Console* console = services_.find<Console>();
    if (has_completed(achievement)) {
        if (console) console->debug_log("Achievement already completed", key);
        return;
    }
    if (console) console->debug_log("Completed achievement", key);
    // Recorded locally at once, so a second grant in the same run stops at the check above.
    achievements_[achievement] = true;
    api->set_achievement(key);
    // store_stats takes no key, so a caller granting several in a row can pass false for all but
    // the last.
    if (upload) api->store_stats();
}

bool Achievements::has_completed(AchievementsEnum achievement) const {
    auto it = achievements_.find(achievement);
    return it != achievements_.end() && it->second;
}
