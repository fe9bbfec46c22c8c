/*
 * Builds a challenge from a level's record and runs the state machine its kinds share. Creation
 * goes from the record's name to a type, to a factory, to an object that receives the record's
 * properties. Entering the tree resets the state and connects the kind's listeners, setup connects
 * the level's end signals, and start makes the challenge active. Start must come after entering
 * the tree, or the reset undoes it. Kinds then report a met goal or a verdict through guarded
 * methods that ignore calls from the wrong state.
 */
#include "gameplay/challenges/level_challenge.h"

#include <array>

#include "engine/core/enum_names.h"
#include "engine/core/log.h"
#include "gameplay/challenges/big_crit_challenge.h"
#include "gameplay/challenges/burn_challenge.h"
#include "gameplay/challenges/challenge_events.h"
#include "gameplay/challenges/charge_challenge.h"
#include "gameplay/challenges/coin_cannon_challenge.h"
#include "gameplay/challenges/core_damage_taken_challenge.h"
#include "gameplay/challenges/explosion_challenge.h"
#include "gameplay/challenges/gold_hoarder_challenge.h"
#include "gameplay/challenges/lightning_jumps_challenge.h"
#include "gameplay/challenges/poison_challenge.h"
#include "gameplay/challenges/token_limit_challenge.h"
#include "levels/level_config.h"
#include "utilities/string_utils.h"

ENGINE_REGISTER_CLASS(LevelChallenge)

namespace {
// Used in both directions and in the description keys, so renaming an entry changes what a level
// record must say and which translation is looked up.
constexpr std::array<std::string_view, LevelChallenge::CHALLENGE_TYPE_COUNT> TYPE_NAMES = {
    "NO_CHALLENGE", "BIG_CRIT",    "COIN_CANNON", "GOLD_HOARDER", "BURN",      "LIGHTNING_JUMPS",
    "POISON",       "TOKEN_LIMIT", "CORE_DAMAGE", "CHARGE",       "EXPLOSION",
};
constexpr std::array<std::string_view, 6> STATE_NAMES = {
    "CHALLENGE_NOT_STARTED", "CHALLENGE_IN_PROGRESS", "CHALLENGE_COMPLETED_IF_LEVEL_COMPLETED",
    "CHALLENGE_FAILED",      "CHALLENGE_COMPLETED",   "CHALLENGE_ALREADY_COMPLETED",
};

engine::Variant to_variant(const PropValue& value) {
    if (auto b = std::get_if<bool>(&value)) return engine::Variant(*b);
    if (auto i = std::get_if<std::int64_t>(&value)) return engine::Variant(*i);
    // Whatever is neither bool nor integer must be a double here; std::get throws on another
    // alternative, so a new one needs its own branch above.
    return engine::Variant(std::get<double>(value));
}
} // namespace

std::string_view LevelChallenge::challenge_type_name(ChallengeType type) { return engine::enum_name(TYPE_NAMES, type); }

std::optional<LevelChallenge::ChallengeType> LevelChallenge::challenge_type_from_name(std::string_view name) {
    return engine::enum_from_name<ChallengeType>(TYPE_NAMES, name);
}

std::string_view LevelChallenge::state_name(State state) { return engine::enum_name(STATE_NAMES, state); }

namespace {
// Gives each kind a plain function whose address fits the factory map.
template <class Kind>
std::unique_ptr<LevelChallenge> make_kind() {
    return std::make_unique<Kind>();
}
} // namespace

const std::map<LevelChallenge::ChallengeType, LevelChallenge::Factory>& LevelChallenge::challenge_types() {
    // Built once, on first use. NO_CHALLENGE has no entry, so create returns null for it.
    static const std::map<ChallengeType, Factory> types = {
        {ChallengeType::BIG_CRIT, &make_kind<BigCritChallenge>},
        {ChallengeType::COIN_CANNON, &make_kind<CoinCannonChallenge>},
        {ChallengeType::GOLD_HOARDER, &make_kind<GoldHoarderChallenge>},
        {ChallengeType::BURN, &make_kind<BurnChallenge>},
        {ChallengeType::LIGHTNING_JUMPS, &make_kind<LightningJumpsChallenge>},
        {ChallengeType::POISON, &make_kind<PoisonChallenge>},
        {ChallengeType::TOKEN_LIMIT, &make_kind<TokenLimitChallenge>},
        {ChallengeType::CORE_DAMAGE, &make_kind<CoreDamageTakenChallenge>},
        {ChallengeType::CHARGE, &make_kind<ChargeChallenge>},
        {ChallengeType::EXPLOSION, &make_kind<ExplosionChallenge>},
    };
    return types;
}

std::unique_ptr<LevelChallenge> LevelChallenge::create(ChallengeType type) {
    auto it = challenge_types().find(type);
    return it == challenge_types().end() ? nullptr : it->second();
}

std::unique_ptr<LevelChallenge> LevelChallenge::create_from_record(const LevelConfig& record) {
    if (!record.challenge) return nullptr;
    auto type = challenge_type_from_name(*record.challenge);
    if (!type) {
        engine::log_warning("Level challenge '" + *record.challenge + "' is not a challenge type; the level has none");
        return nullptr;
    }
    std::unique_ptr<LevelChallenge> challenge = create(*type);
    // The name can be valid and still yield no object, as NO_CHALLENGE does, hence the null check.
    if (challenge) challenge->apply_challenge_props(record.challenge_props);
    return challenge;
}

void LevelChallenge::apply_challenge_props(const Props& props) {
    for (const auto& [name, value] : props) {
        if (!has_property(name)) continue;  // a key the kind lacks changes nothing
        set(name, to_variant(value));
    }
}

std::string LevelChallenge::get_tooltip_description_key(ChallengeType type) {
    return "CHALLENGE_DESCRIPTION_" + std::string(challenge_type_name(type));
}

std::string LevelChallenge::get_description(ChallengeType type, const Props& challenge_props) {
    std::string text = StringUtils::translate(get_tooltip_description_key(type));
    for (const auto& [name, value] : challenge_props) {
        const std::string placeholder = "{" + name + "}";
        const std::string replacement = prop_value_text(value);
        // The search resumes behind the inserted text, so a value that contains its own
        // placeholder is not expanded again and the loop ends. A two-character value inserted at
        // position 5 resumes at 7.
        for (size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + replacement.size()))
            text.replace(at, placeholder.size(), replacement);
    }
    return text;
}

LevelChallenge::LevelChallenge(ChallengeType type) : challenge_type_(type) {}

LevelChallenge::~LevelChallenge() = default;

void LevelChallenge::_enter_tree() {
    set_state(State::CHALLENGE_NOT_STARTED);
    // The state is reset on every entry but the listeners connect once; a second set would count
    // each event twice, for example when charge seconds are summed.
    if (!listeners_connected_) {
        listeners_connected_ = true;
        connect_listeners();
    }
}

void LevelChallenge::setup(engine::ObjectId level, ChallengeType type) {
    level_ = level;
    challenge_type_ = type;
    // A repeated call updates the level and type but must not connect the end handlers again.
    if (level_connected_) return;
    level_connected_ = true;
    listen(ChallengeEvents::static_signals.level_complete, [this](engine::ObjectId l) { _on_level_complete(l); });
    listen(ChallengeEvents::static_signals.level_fail, [this](engine::ObjectId l) { _on_level_fail(l); });
}

void LevelChallenge::start() {
    set_state(State::CHALLENGE_IN_PROGRESS);
    engine::log_info("start: " + std::string(challenge_type_name(challenge_type_)));
}

// This state is not active, so later verdicts and met goals leave it alone.
void LevelChallenge::set_already_completed() { set_state(State::CHALLENGE_ALREADY_COMPLETED); }

void LevelChallenge::set_in_progress() { set_state(State::CHALLENGE_IN_PROGRESS); }

void LevelChallenge::complete_challenge() {
    // The first verdict stands: a challenge that has failed, completed or not yet started stays as
    // it is and emits no signal.
    if (!is_active()) return;
    set_state(State::CHALLENGE_COMPLETED);
    challenge_completed.emit();
}

void LevelChallenge::fail_challenge() {
    if (!is_active()) return;
    set_state(State::CHALLENGE_FAILED);
    challenge_failed.emit();
}

void LevelChallenge::set_completed_if_level_completed() {
    // Kinds may call this on every report past the goal; only the first call changes the state and
    // emits.
    if (challenge_state_ != State::CHALLENGE_IN_PROGRESS) return;
    set_state(State::CHALLENGE_COMPLETED_IF_LEVEL_COMPLETED);
    challenge_progress_updated.emit();
}

void LevelChallenge::_on_level_fail(engine::ObjectId) { fail_challenge(); }

// Safe to reach after an early failure in the sense that both branches ignore an inactive
// challenge, so a kind can settle without checking the state.
void LevelChallenge::settle(bool goal_reached) {
    if (goal_reached) complete_challenge();
    else fail_challenge();
}

// The two states from which a verdict can still be reached; a pending completion can still fail
// with the level.
bool LevelChallenge::is_active() const {
    return challenge_state_ == State::CHALLENGE_IN_PROGRESS ||
           challenge_state_ == State::CHALLENGE_COMPLETED_IF_LEVEL_COMPLETED;
}

bool LevelChallenge::completed() const { return challenge_state_ == State::CHALLENGE_COMPLETED; }

void LevelChallenge::stop_listening(engine::Connection connection) {
    // Removes the held entries equal to the given connection; when none matches, nothing changes.
    std::erase_if(connections_, [&](const engine::ScopedConnection& c) { return c.connection() == connection; });
}

void LevelChallenge::set_state(State state) {
    // Stored before the signal goes out, so handlers that query the challenge see the new state.
    // The signal is emitted even if the state is the same as before.
    challenge_state_ = state;
    challenge_state_changed.emit(state);
}
