#pragma once
// Artifacts: the player's artifacts and the stock of temporary artifacts for
// the level being played. An artifact is a one-time enchant of a kind; each
// kind has a first and a second unlock upgrade, so it counts 0, 1 or 2. Every
// level's set-up refills the stock from the unlocks; enchanting a tower from
// its menu takes one, demolishing that tower gives it back. The count of
// unlocked artifacts is also the ARTIFACT token kind's spent amount, which
// this service tells Tokens how to count. A global service.

#include <array>
#include <utility>
#include <vector>

#include "engine/core/signal.h"
#include "gameplay/enchant/enchants.h"
#include "utilities/upgrade_types.h"

class Tokens;
class Upgrades;

class Artifacts {
public:
    /// One count per kind, in the order FIRE, LIGHT, EARTH, WIND, ICE.
    using Counts = std::vector<std::pair<Enchants::Type, int>>;

    struct KindUnlocks {
        Enchants::Type kind;
        UpgradeId first;
        UpgradeId second;
    };
    static constexpr std::array<KindUnlocks, 5> KINDS = {{
        {Enchants::Type::FIRE, UpgradeId::FIRE_ARTIFACT_UNLOCK, UpgradeId::FIRE_ARTIFACT_2_UNLOCK},
        {Enchants::Type::LIGHT, UpgradeId::LIGHT_ARTIFACT_UNLOCK, UpgradeId::LIGHT_ARTIFACT_2_UNLOCK},
        {Enchants::Type::EARTH, UpgradeId::EARTH_ARTIFACT_UNLOCK, UpgradeId::EARTH_ARTIFACT_2_UNLOCK},
        {Enchants::Type::WIND, UpgradeId::WIND_ARTIFACT_UNLOCK, UpgradeId::WIND_ARTIFACT_2_UNLOCK},
        {Enchants::Type::ICE, UpgradeId::ICE_ARTIFACT_UNLOCK, UpgradeId::ICE_ARTIFACT_2_UNLOCK},
    }};
    /// The first unlocks, which a respec refunds.
    static constexpr std::array<UpgradeId, 5> artifact_upgrades = {
        UpgradeId::FIRE_ARTIFACT_UNLOCK, UpgradeId::LIGHT_ARTIFACT_UNLOCK, UpgradeId::EARTH_ARTIFACT_UNLOCK,
        UpgradeId::WIND_ARTIFACT_UNLOCK, UpgradeId::ICE_ARTIFACT_UNLOCK,
    };

    /// With `tokens`, the ARTIFACT spent count becomes get_num_unlocked_artifacts; with `upgrades`
    /// that count is the upgrade tree's own. Both must outlive this service (services do).
    explicit Artifacts(Tokens* tokens = nullptr, const Upgrades* upgrades = nullptr);
    ~Artifacts();
    Artifacts(const Artifacts&) = delete;
    Artifacts& operator=(const Artifacts&) = delete;

    /// Each kind's unlocks bought (first + second), in kind order.
    Counts get_artifacts() const;
    /// All unlocked artifacts (0 to 10).
    int get_num_unlocked_artifacts() const;
    /// First unlocks only (0 to 5).
    int get_num_unlocked_base_artifacts() const;

    /// The stock itself: empty until the first refill, then the five kinds.
    Counts& get_temporary_artifacts() { return temporary_artifacts_; }
    bool has_available_temporary_artifacts() const;
    int get_temporary_artifact_count(Enchants::Type kind) const;
    /// Refills the stock from the unlocks (each level's set-up).
    void reset_temporary_artifacts();
    /// Takes one of `kind` after a tower was enchanted from it; an empty kind stays at 0, with a warning.
    void use_temporary_artifact(Enchants::Type kind);
    /// Gives one of `kind` back (its tower was demolished).
    void refund_temporary_artifact(Enchants::Type kind);

    engine::Signal<Enchants::Type> artifact_used;
    engine::Signal<Enchants::Type> artifact_refunded;

private:
    int* stock_of(Enchants::Type kind);

    Tokens* tokens_ = nullptr;
    const Upgrades* upgrades_ = nullptr;
    Counts temporary_artifacts_;
};
