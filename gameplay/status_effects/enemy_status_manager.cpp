/*
 * Turns status records into running effect nodes. A static table holds one factory per status
 * type; while the manager is in the tree it listens to the shared status_applied signal of
 * StatusComponent, and for a target's first record of a type it builds the effect, hands it the
 * record and adds it to the scene. Later records of the same type build nothing here: the live
 * effect deals with them through its own signals and hooks.
 */
#include "gameplay/status_effects/enemy_status_manager.h"

#include <array>

#include "engine/core/mixin_cast.h"
#include "engine/scene/node2d.h"
#include "gameplay/level/level_interface.h"
#include "gameplay/status/status_component.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_holder.h"
#include "gameplay/status_effects/fast_status.h"
#include "gameplay/status_effects/shielded_status.h"
#include "gameplay/status_effects/slow_status.h"
#include "gameplay/status_effects/vulnerable_status.h"

ENGINE_REGISTER_CLASS(EnemyStatusManager)

namespace {
std::array<EnemyStatusManager::Factory, Status::TYPE_COUNT>& factories() {
    // Built on the first call, so a kind can register at any time without depending on static
    // initialisation order. Slots not filled here hold an empty std::function, which tests as
    // false.
    static std::array<EnemyStatusManager::Factory, Status::TYPE_COUNT> table = [] {
        std::array<EnemyStatusManager::Factory, Status::TYPE_COUNT> t{};
        t[Status::index(Status::Type::ENEMY_VULNERABLE)] = [] { return std::make_unique<VulnerableStatus>(); };
        t[Status::index(Status::Type::ENEMY_SHIELDED)] = [] { return std::make_unique<ShieldedStatus>(); };
        t[Status::index(Status::Type::ENEMY_SLOW)] = [] { return std::make_unique<SlowStatus>(); };
        t[Status::index(Status::Type::ENEMY_FAST)] = [] { return std::make_unique<FastStatus>(); };
        return t;
    }();
    return table;
}
} // namespace

EnemyStatusManager::EnemyStatusManager() : engine::Node("EnemyStatusManager") {}

void EnemyStatusManager::set_factory(Status::Type type, Factory factory) {
    int i = Status::index(type);
    // Replaces whatever the slot held; an empty factory makes has_factory false for the type
    // again.
    if (i >= 0 && i < Status::TYPE_COUNT) factories()[i] = std::move(factory);
}

bool EnemyStatusManager::has_factory(Status::Type type) {
    int i = Status::index(type);
    return i >= 0 && i < Status::TYPE_COUNT && factories()[i];
}

void EnemyStatusManager::_enter_tree() {
    connection_ = StatusComponent::static_signals.status_applied.connect(
        [this](const std::shared_ptr<StatusEntity>& e) { on_status_applied(e); }, this);
}

void EnemyStatusManager::_exit_tree() { StatusComponent::static_signals.status_applied.disconnect(connection_); }

void EnemyStatusManager::on_status_applied(const std::shared_ptr<StatusEntity>& entity) {
    engine::Node* target = entity->target.get();
    StatusComponent* component = Status::get_status_component(target);
    if (!component) return;
    // Another record of the type means its behaviour object already exists.
    if (component->has_status(entity->status_type, entity)) return;
    int i = Status::index(entity->status_type);
    if (i < 0 || i >= Status::TYPE_COUNT || !factories()[i]) return;

    std::unique_ptr<StatusEffect> effect = factories()[i]();
    // Effects read status_entity in their setup, so it is assigned before the node joins the tree.
    effect->status_entity = entity;
    engine::Node* parent = nullptr;
    if (effect->shows_on_target()) {
        if (auto* holder = engine::mixin_cast<StatusHolder>(target)) parent = holder->get_sprite_container();
    }
    if (!parent) {
        if (LevelInterface* level = LevelInterface::of(target)) parent = level->get_level_node();
    }
    // Last choice, reached when neither a sprite container nor a level node was found: a sibling
    // of the manager, or its child when the manager has no parent.
    if (!parent) parent = get_parent() ? get_parent() : this;
    parent->add_child(std::move(effect));
}
