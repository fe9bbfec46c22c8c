#include "ui/level_select_panel/token_limit_mode_panel.h"

#include "gameplay/challenges/challenge_events.h"
#include "gameplay/challenges/token_limit_challenge.h"
#include "levels/levels.h"
#include "ui/dialog_widgets.h"
#include "ui/level_select_panel/goal_panel.h"
#include "ui/level_select_panel/token_requirements_panel.h"
#include "utilities/tokens.h"

ENGINE_REGISTER_CLASS(TokenLimitModePanel)

using Status = GoalPanel::StatusType;

namespace {
// The challenge asks a running level what has been spent. Between levels no
// level answers, so while the dialog asks, the wallets answer instead.
class SpentTokensFromWallets {
public:
    // Steps in only when no spent_tokens query is set, so an answer that is already there stays in
    // charge, and the destructor then leaves it in place.
    explicit SpentTokensFromWallets(const Tokens* tokens) : installed_(!ChallengeEvents::queries.spent_tokens) {
        if (installed_)
            ChallengeEvents::queries.spent_tokens = [tokens](TokenKind kind) -> std::int64_t {
                // Without wallets every kind counts as 0 spent.
                return tokens ? tokens->get_spent_tokens(kind) : 0;
            };
    }
    ~SpentTokensFromWallets() {
        // The lambda holds a raw Tokens pointer, so it is removed with the guard. Left behind, it
        // would also make the next guard believe that a level is answering.
        if (installed_) ChallengeEvents::queries.spent_tokens = nullptr;
    }
    // A copy would clear the query when it died, while the first guard still needed it.
    SpentTokensFromWallets(const SpentTokensFromWallets&) = delete;
    SpentTokensFromWallets& operator=(const SpentTokensFromWallets&) = delete;

private:
    bool installed_;
};
} // namespace

TokenLimitModePanel::TokenLimitModePanel(Services& services)
    : GameModePanel(services, Mode::TOKEN_LIMIT, "MODE_TOKEN_LIMIT") {
    set_name("TokenLimitModePanel");
    completion_ = add_goal("CompletionGoalPanel", "GOAL_COMPLETION_TITLE");
    completion_->description = "TOKEN_LIMIT_COMPLETION_DESCRIPTION";
    requirements_goal_ = add_goal("TokenRequirementsParentPanel", "REQUIREMENTS");
    auto* panel = DialogWidgets::named<TokenRequirementsPanel>(requirements_goal_->get_content_container(),
                                                             "TokenRequirementsPanel", tokens());
    requirements_ = panel;
}

bool TokenLimitModePanel::can_select_game_mode(LevelType level, int) const {
    return levels().get_level_config(level).has_mode(Mode::TOKEN_LIMIT) &&
           levels().progress().has_unlocked_token_limit_mode();
}

// Tests the level and the spent tokens only; the unlock is tested in can_select_game_mode().
bool TokenLimitModePanel::can_start_game(LevelType level) const {
    const LevelConfig& row = levels().get_level_config(level);
    if (!row.has_mode(Mode::TOKEN_LIMIT)) return false;
    // Must stay a named local: it lives until the return value has been computed, so
    // check_tokens() runs while the wallets answer.
    SpentTokensFromWallets answer(tokens());
    return TokenLimitChallenge::check_tokens(row.mode.at(Mode::TOKEN_LIMIT).max_tokens);
}

void TokenLimitModePanel::update_goals(LevelType level, Mode) {
    const Levels& lv = levels();
    const LevelConfig& row = lv.get_level_config(level);
    if (!row.has_mode(Mode::TOKEN_LIMIT)) {
        completion_->set_visible(false);
        return;
    }
    const ModeConfig& block = row.mode.at(Mode::TOKEN_LIMIT);
    completion_->set_visible(true);
    // The goal is reused between levels, so the last level's kinds must go first or they would
    // pile up. Only the kinds are kept, not the amounts.
    completion_->reward_tokens.clear();
    for (const auto& [kind, amount] : block.reward_tokens) completion_->reward_tokens.push_back(kind);
    const CampaignProgress& p = lv.progress();
    completion_->status = !p.has_unlocked_token_limit_mode()       ? Status::LOCKED
                          : p.has_completed_token_limit_challenge(level) ? Status::COMPLETED
                                                                         : Status::NORMAL;
    completion_->update();
    requirements_->set_tokens(block.max_tokens);
    // Read after set_tokens(), so the status speaks for this level's limits and not the previous
    // one's.
    requirements_goal_->status = requirements_->is_invalid() ? Status::INVALID : Status::NORMAL;
    requirements_goal_->update();
}

void TokenLimitModePanel::apply_portrait_layout() {
    GameModePanel::apply_portrait_layout();
    requirements_->get_grid()->set_columns(3);
}
