#pragma once
// Makes the behaviour object of a status type when its first record lands on
// a target. The level scene places one; nothing else makes effects.

#include <functional>
#include <memory>

#include "engine/scene/node.h"
#include "gameplay/status/status.h"

class StatusEffect;
class StatusEntity;

class EnemyStatusManager : public engine::Node {
    ENGINE_CLASS(EnemyStatusManager, engine::Node)

public:
    using Factory = std::function<std::unique_ptr<StatusEffect>()>;

    EnemyStatusManager();

    /// The kind made for `type` (burning, poison and shock register theirs when they exist).
    static void set_factory(Status::Type type, Factory factory);
    static bool has_factory(Status::Type type);

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    void on_status_applied(const std::shared_ptr<StatusEntity>& status_entity);
    engine::Connection connection_;
};
