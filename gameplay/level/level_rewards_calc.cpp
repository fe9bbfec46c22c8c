// The defeat tallies of a run and its rewards: ten kinds of rows, in order,
// then the totals credited to the token wallets.

#include <cmath>
#include <limits>

#include "effects/music_player.h"
#include "engine/core/log.h"
#include "entities/enemy/enemy.h"
#include "entities/tower/bank_tower/bank_tower.h"
#include "gameplay/challenges/challenge_events.h"
#include "gameplay/challenges/level_challenge.h"
#include "gameplay/challenges/time_challenge.h"
#include "gameplay/health/health_component.h"
#include "gameplay/level/level.h"
#include "gameplay/level/spawn_manager.h"
#include "levels/levels.h"
#include "utilities/services.h"
#include "utilities/tokens.h"
#include "utilities/upgrade_values.h"

namespace {

template <class T>
T* find_service() {
    Services* s = Services::current();
    return s ? s->find<T>() : nullptr;
}

/// Nearest whole number, halves away from zero, saturating at the 64-bit range.
std::int64_t rounded(double value) {
    // NaN fails the comparison with 0 and so gives 0. Non-finite values must leave here, since
    // converting them to an integer is undefined.
    if (!std::isfinite(value)) return value > 0 ? std::numeric_limits<std::int64_t>::max() : 0;
    const double r = std::round(value);
    // 9.2e18 lies just below 2^63 (about 9.223e18), so whatever passes both bounds fits the cast
    // below.
    if (r >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (r <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return std::int64_t(r);
}

constexpr const char* GEM_ICON = "entities/gem/gem_icon";

} // namespace

// Tallies the kill in two lists keyed by enemy kind, one for the count and one for the dropped
// tokens, which calculate_rewards later joins into one row per kind. An enemy registered without
// rewards skips the tallies and the boss mark but still goes through the last-kill check, since
// its death may be the one that ends the last wave.
void Level::register_defeated_enemy(Enemy& enemy, bool get_rewards) {
    if (get_rewards) {
        const Enemies::Types kind = enemy.type;
        auto count = std::find_if(defeated_enemies.begin(), defeated_enemies.end(),
                                  [kind](const auto& e) { return e.first == kind; });
        if (count == defeated_enemies.end()) {
            defeated_enemies.emplace_back(kind, 1);
            // The token sum starts at 0.0 because the loop below adds this first enemy's drops as
            // well. Both lists gain the kind together, so a counted kind also has a token entry.
            defeated_enemy_tokens.push_back({kind, {get_enemy_token_type(kind), 0.0}});
        } else {
            ++count->second;
        }
        for (auto& [k, tokens] : defeated_enemy_tokens)
            if (k == kind) tokens.second += enemy.get_token_drops();
        // The boss the bar follows has been paid in its kind's row: the boss row must not pay it again.
        const BossBar& bar = boss_health_bar;
        if (bar.active && Enemies::is_enemy_boss(kind)) {
            // The boss counts as the one on the bar if it is that very enemy, if it names that
            // boss as its main boss, or if it has the same type and the bar's health component is
            // no longer alive.
            const bool same = bar.boss.refers_to(&enemy) ||
                              (enemy.main_boss_id && *enemy.main_boss_id == bar.boss.id()) ||
                              (kind == bar.boss_type && bar.health_component && !bar.health_component->is_alive());
            if (same) boss_health_bar.kill_counted = true;
        }
    }
    // The last-kill notice. Asked fresh: an answer remembered earlier in the step (before
    // this enemy died) would hide the notice for good, as no later registration comes.
    SpawnManager* sm = spawn_manager_.get();
    // The empty test also matters for the next line: with no waves the last index would be -1,
    // which is not the index of a wave.
    if (!sm || waves.empty()) return;
    if (sm->current_wave_index == int(waves.size()) - 1 && !sm->compute_any_wave_in_progress()) {
        // A listener may remove the level while a signal is being emitted. The handle then reads
        // null, and the method returns before it touches a member again.
        engine::Handle<Level> self(this);
        static_signals.level_pre_complete.emit(get_instance_id());
        if (!self) return;
        ChallengeEvents::static_signals.level_pre_complete.emit(get_instance_id());
        if (!self) return;
        if (MusicPlayer* m = find_service<MusicPlayer>()) m->fade_out(LAST_KILL_MUSIC_FADE_SECONDS);
    }
}

// Appends rows in a fixed order, adds their amounts to the totals, credits the wallet from the
// totals and stores the result. Later calls return that stored result whatever they pass for
// `won`, so the first call must already have the right outcome.
LevelRewards Level::calculate_rewards(bool won) {
    if (rewards) return *rewards;  // once per run: a second call must not pay twice
    LevelRewards out;
    Levels* levels = find_service<Levels>();
    const bool endless = is_any_endless_mode();
    const UpgradeValues& up = upgrade_values();
    const CampaignProgress* progress = levels ? &levels->progress() : nullptr;
    // Rows that take this value are marked true in endless modes and stay unset elsewhere. The
    // endless completion row sets false itself.
    const std::optional<bool> input_only = endless ? std::optional<bool>(true) : std::nullopt;

    // 1. Enemies.
    const double drop_bonus = 1.0 + up.get_value(UpgradeId::BASIC_TOKEN_DROPS);
    // Drops stay fractional until they are summed per kind and are rounded once here, so small
    // drops are not lost one by one. With 2.5 dropped, a bonus value of 0.2 and a multiplier of 1,
    // the row earns 2.5 * 1.2 = 3.
    for (const auto& [kind, count] : defeated_enemies) {
        TokenKind token = TokenKind::BASIC;
        double dropped = 0.0;
        for (const auto& [k, t] : defeated_enemy_tokens)
            if (k == kind) {
                token = t.first;
                dropped = t.second;
            }
        const double multiplier = levels ? levels->get_token_multiplier(level, token, mode) : 1.0;
        const std::int64_t earned = rounded(dropped * drop_bonus * multiplier);
        RewardItem row;
        // The plural form of the title goes with the plural enemy name below; both depend on the
        // same count, so they must be changed together.
        row.title = count == 1 ? "ENEMIES_DEFEATED_SINGULAR" : "ENEMIES_DEFEATED";
        row.title_data["enemy_type"] =
            count == 1 ? Enemies::get_enemy_name(kind) : std::string(Enemies::get_enemy_name_plural(kind));
        row.input_text = std::to_string(count);
        row.input_icon = std::string(Enemies::get_icon(kind));
        row.input_modulate = Enemies::get_base_color(kind);
        row.token_count = earned;
        row.token_type = token;
        row.input_only = input_only;
        out.reward_items.push_back(row);
        out.add_total(token, earned);
    }

    // 2. Endless completion.
    if (endless && progress && levels) {
        // Without a spawn manager the run counts as having completed 0 waves.
        const std::int64_t reached = spawn_manager_ ? spawn_manager_->waves_completed : 0;
        // Pays only when the waves reached suffice and the saved progress does not yet show this
        // level as completed in endless mode. The saved progress must therefore be updated after
        // this call, or the row would be missing.
        if (progress->check_if_endless_level_completed(level, reached) && !progress->has_completed_endless_level(level)) {
            const LevelConfig& row = level_config();
            if (row.has_mode(Mode::ENDLESS))
                for (const auto& [kind, amount] : row.mode.at(Mode::ENDLESS).reward_tokens) {
                    RewardItem item;
                    item.title = "ENDLESS_LEVEL_COMPLETED";
                    item.token_count = amount;
                    item.token_type = kind;
                    item.input_only = false;
                    out.reward_items.push_back(item);
                    out.add_total(kind, amount);
                }
        }
    }

    // 3. Time challenge.
    if (TimeChallenge* t = time_challenge.get();
        t && t->completed() && !(progress && progress->has_completed_time_challenge(level))) {
        // Missing progress counts as not completed, so the reward is paid in that case too. The
        // level challenge and the token limit below follow the same rule.
        out.reward_items.push_back({.title = "TIME_CHALLENGE_COMPLETED", .token_count = 1, .token_type = TokenKind::TIME,
                                    .input_only = input_only});
        out.set_total(TokenKind::TIME, 1);
    }

    // 4. Level challenge.
    if (LevelChallenge* c = level_challenge.get();
        c && c->completed() && !(progress && progress->has_completed_level_challenge(level))) {
        out.reward_items.push_back({.title = "LEVEL_CHALLENGE_COMPLETED", .token_count = 1,
                                    .token_type = TokenKind::CHALLENGE, .input_only = input_only});
        out.set_total(TokenKind::CHALLENGE, 1);
    }

    // 5. Token limit.
    if (mode == Mode::TOKEN_LIMIT && won && !(progress && progress->has_completed_token_limit_challenge(level))) {
        // The mode is checked in the row before `at` is used, because `at` throws on a missing key
        // in the standard maps. A row may list several token kinds, and each becomes a reward row
        // of its own.
        const LevelConfig& row = level_config();
        if (row.has_mode(Mode::TOKEN_LIMIT))
            for (const auto& [kind, amount] : row.mode.at(Mode::TOKEN_LIMIT).reward_tokens) {
                out.reward_items.push_back(
                    {.title = "TOKEN_LIMIT_CHALLENGE_COMPLETED", .token_count = amount, .token_type = kind});
                out.add_total(kind, amount);
            }
    }

    // 6. Bank towers.
    if (up.get_current_level(UpgradeId::BANK_TOWER_TOKENS) >= 1 && !endless) {
        const double factor = 1.0 + up.get_value(UpgradeId::BANK_TOWER_BASIC_TOKENS_MULTIPLIER);
        for (TokenKind kind : {TokenKind::BASIC, TokenKind::ADVANCED}) {
            // Looked up with find so that reading does not insert a zero entry for a kind that no
            // tower collected.
            auto it = BankTower::tokens_collected.find(kind);
            const std::int64_t tokens =
                rounded(double(it == BankTower::tokens_collected.end() ? 0 : it->second) * factor);
            // Nothing collected means no row. With 10 collected and an upgrade value of 0.25, the
            // factor is 1.25 and 12.5 rounds to 13.
            if (tokens <= 0) continue;
            out.reward_items.push_back({.title = "BANK_TOWER_TOKENS", .token_count = tokens, .token_type = kind});
            out.add_total(kind, tokens);
        }
    }

    // 7. Boss damage, on defeat; never for a boss whose kill was already paid.
    if (!won && boss_health_bar.active && !boss_health_bar.kill_counted) {
        const BossBar& bar = boss_health_bar;
        // The share of health taken off the boss. At a health ratio of 0.25 and 10 token drops it
        // is 0.75, which gives 7.5, rounded to 8 tokens.
        const double ratio = 1.0 - bar.health_ratio;
        const std::int64_t tokens = rounded(ratio * double(bar.boss_token_drops));
        const TokenKind kind = get_enemy_token_type(bar.boss_type);
        RewardItem row;
        row.title = "BOSS_DAMAGED";
        // The percentage is cut, not rounded: 0.999 of the health shows as 99%, so a boss that
        // still has health left does not read 100%.
        row.input_text = std::to_string(int(ratio * 100.0)) + "%";
        row.input_icon = std::string(Enemies::get_icon(bar.boss_type));
        row.input_modulate = Enemies::get_base_color(bar.boss_type);
        row.token_count = tokens;
        row.token_type = kind;
        row.input_only = input_only;
        out.reward_items.push_back(row);
        out.add_total(kind, tokens);
    }

    // 8. Gem conversion, on victory.
    if (won && up.get_current_level(UpgradeId::GEM_CONVERT) >= 1) {
        // A small stock can round to nothing: 1 gem at a rate of 0.25 gives 0 tokens and no row.
        const std::int64_t tokens = rounded(double(get_current_gems()) * up.get_value(UpgradeId::GEM_CONVERT));
        if (tokens > 0) {
            out.add_total(main_token_type, tokens);
            out.reward_items.push_back({.title = "GEMS_CONVERTED", .input_text = std::to_string(get_current_gems()),
                                        .input_icon = GEM_ICON, .token_count = tokens, .token_type = main_token_type});
        }
    }

    // 9. Level completion star.
    if (won && levels && !levels->is_artifact_level(level) && !endless && mode != Mode::TOKEN_LIMIT &&
        progress->get_completed_levels_for_mode(mode) < Levels::get_level_order(level)) {
        // The star is paid only for progress in this mode. For a level third in the order, 2
        // completed levels pay it and 3 do not, so a replay earns none. `progress` needs no test
        // of its own here, because it is set whenever `levels` is.
        out.reward_items.push_back({.title = mode == Mode::HARD ? "HARD_LEVEL_COMPLETED_REWARD" : "LEVEL_COMPLETED_REWARD",
                                    .token_count = 1, .token_type = TokenKind::STAR});
        out.set_total(TokenKind::STAR, 1);
    }

    // 10. Artifact level: the row only; its reward is the upgrade raised at victory.
    if (won && levels && levels->is_artifact_level(level) && !progress->has_completed_artifact_level(level))
        out.reward_items.push_back(
            {.title = "ARTIFACT_LEVEL_COMPLETED_REWARD", .token_count = 1, .token_type = TokenKind::ARTIFACT});

    // Credit: the wallet caps each kind; the rows keep the full amounts.
    if (Tokens* tokens = find_service<Tokens>())
        for (const auto& [kind, amount] : out.total_tokens) {
            // Kinds that came to zero, such as an enemy kind whose drops rounded down to 0, keep
            // their row but never reach the wallet.
            if (amount <= 0) continue;
            // Totals are 64-bit but are handed over as an int, so they are clamped before the
            // cast: 3,000,000,000 is credited as 2,147,483,647.
            const int credited = amount > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(amount);
            tokens->gain_tokens(kind, credited);
        }
    // Storing the result is what makes the early return at the top work; without it a second call
    // would credit the wallet again.
    rewards = out;
    return out;
}
