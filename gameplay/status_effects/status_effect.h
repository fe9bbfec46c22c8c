#pragma once
// The behaviour of one status type on one target: made when the type's first
// record lands, removed when its last record goes. remove() may run twice.

#include <memory>
#include <vector>

#include "engine/core/task.h"
#include "engine/scene/node2d.h"
#include "gameplay/health/stats_row.h"
#include "gameplay/status/status.h"

class StatusEntity;
class StatusComponent;
class HealthComponent;

class StatusEffect : public engine::Node2D {
    ENGINE_CLASS(StatusEffect, engine::Node2D)

public:
    /// The record whose application made this object.
    std::shared_ptr<StatusEntity> status_entity;
    engine::Handle<StatusComponent> connected_status_component;
    engine::Handle<HealthComponent> connected_health_component;

    virtual std::vector<StatsRow> get_stats() const { return {}; }
    virtual void remove() = 0;
    /// Kinds that show on the enemy live under its sprite container.
    virtual bool shows_on_target() const { return false; }

    Status::Type get_status_type() const;
    bool is_removed() const { return removed_; }

protected:
    void _enter_tree() final;
    /// The kind's own set-up, after the base one; runs once.
    virtual void setup() {}
    /// Marks the removal; false when it already ran.
    bool begin_remove();
    engine::Node* target_node() const;
    /// Frees this object after `seconds` of game time.
    engine::Task<> free_after(double seconds);

private:
    bool set_up_ = false;
    bool removed_ = false;
};
