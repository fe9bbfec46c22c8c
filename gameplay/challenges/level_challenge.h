#pragma once
// The base of the level challenges: an optional goal a campaign level carries
// on normal runs. It owns the type catalogue, the state machine and its
// announcements, and the link to the level's end. Each kind adds its goal
// property, the events it follows and its final test.
//
// A challenge is a child node of the level and lives as long as the level's
// scene. Entering the level announces CHALLENGE_NOT_STARTED and connects the
// kind's listeners; `setup` connects the level's end; the first wave calls
// `start`; the level's end settles it.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/scoped_connection.h"
#include "engine/core/signal.h"
#include "engine/math/color.h"
#include "engine/scene/node.h"
#include "levels/prop_value.h"

class LevelConfig;

class LevelChallenge : public engine::Node {
    ENGINE_CLASS(LevelChallenge, engine::Node)

public:
    enum class ChallengeType {
        NO_CHALLENGE,
        BIG_CRIT,
        COIN_CANNON,
        GOLD_HOARDER,
        BURN,
        LIGHTNING_JUMPS,
        POISON,
        TOKEN_LIMIT,
        CORE_DAMAGE,
        CHARGE,
        EXPLOSION,
    };
    static constexpr int CHALLENGE_TYPE_COUNT = 11;

    enum class State {
        CHALLENGE_NOT_STARTED,
        CHALLENGE_IN_PROGRESS,
        CHALLENGE_COMPLETED_IF_LEVEL_COMPLETED,
        CHALLENGE_FAILED,
        CHALLENGE_COMPLETED,
        CHALLENGE_ALREADY_COMPLETED,
    };

    using Props = std::vector<std::pair<std::string, PropValue>>;

    /// The member's name ("BIG_CRIT"); empty outside the enum.
    static std::string_view challenge_type_name(ChallengeType type);
    static std::optional<ChallengeType> challenge_type_from_name(std::string_view name);
    static std::string_view state_name(State state);

    using Factory = std::unique_ptr<LevelChallenge> (*)();
    /// The kind to construct for each type: ten rows, none for NO_CHALLENGE.
    static const std::map<ChallengeType, Factory>& challenge_types();
    /// The kind `challenge_types` maps a type to; null for NO_CHALLENGE (and
    /// anything outside the enum).
    static std::unique_ptr<LevelChallenge> create(ChallengeType type);
    /// The level's challenge as its record names it, with `challenge_props` set
    /// on it: null when the record has no challenge or names NO_CHALLENGE; an
    /// unknown name logs a warning and gives null.
    static std::unique_ptr<LevelChallenge> create_from_record(const LevelConfig& record);

    /// Sets each pair on the property of that name; a name the kind lacks is
    /// ignored quietly, a value of the wrong kind with a warning.
    void apply_challenge_props(const Props& props);

    /// "CHALLENGE_DESCRIPTION_" + the member's name.
    static std::string get_tooltip_description_key(ChallengeType type);
    /// The translated description with each {key} of the record's props replaced by its value as written.
    static std::string get_description(ChallengeType type, const Props& challenge_props);

    ~LevelChallenge() override;

    /// Keeps the level and the type and connects the level's end.
    void setup(engine::ObjectId level, ChallengeType type);
    /// The first wave started.
    virtual void start();
    void set_already_completed();
    void set_in_progress();
    void complete_challenge();
    void fail_challenge();
    void set_completed_if_level_completed();

    bool is_active() const;
    /// True in CHALLENGE_COMPLETED only.
    bool completed() const;

    State get_challenge_state() const { return challenge_state_; }
    ChallengeType get_challenge_type() const { return challenge_type_; }
    engine::ObjectId get_level() const { return level_; }

    // Optional texts for the challenge panel: none when the kind offers none.
    virtual std::optional<std::string> get_progress_string() const { return std::nullopt; }
    virtual std::optional<std::string> get_failed_string() const { return std::nullopt; }
    virtual std::optional<std::string> get_completed_string() const { return std::nullopt; }
    virtual std::optional<engine::Color> get_progress_color() const { return std::nullopt; }

    engine::Signal<State> challenge_state_changed;
    engine::Signal<> challenge_progress_updated;
    engine::Signal<> challenge_completed;
    engine::Signal<> challenge_failed;

protected:
    explicit LevelChallenge(ChallengeType type);

    void _enter_tree() override;
    /// The kind connects its listeners here, once, when it first enters the level.
    virtual void connect_listeners() {}
    /// The kind's final test at level completion; the base does nothing.
    virtual void _on_level_complete(engine::ObjectId level) {}
    void _on_level_fail(engine::ObjectId level);

    /// Keeps a connection to a class-wide signal, dropped with the challenge.
    template <class... A, class F>
    engine::Connection listen(engine::Signal<A...>& signal, F&& slot) {
        connections_.push_back(
            signal.connect_scoped(typename engine::Signal<A...>::Callback(std::forward<F>(slot)), this));
        return connections_.back().connection();
    }
    /// Disconnects one kept connection (nothing when already gone).
    void stop_listening(engine::Connection connection);
    void announce_progress() { challenge_progress_updated.emit(); }
    /// The level's end: completed when the goal was reached, failed otherwise.
    void settle(bool goal_reached);

private:
    void set_state(State state);

    State challenge_state_ = State::CHALLENGE_NOT_STARTED;
    ChallengeType challenge_type_;
    engine::ObjectId level_ = engine::INVALID_OBJECT_ID;
    bool listeners_connected_ = false;
    bool level_connected_ = false;
    std::vector<engine::ScopedConnection> connections_;
};
