#pragma once
// TowerStatsLink: what the objects of a level ask of its stats panel (towers,
// enemies, the core, build points and the cursor show their stats there).
// The heads-up display's panel implements it; until it is in place the
// level holds TowerStatsStandIn, which only keeps track of what is shown.

#include <optional>

#include "engine/core/object.h"

class TowerStatsLink {
public:
    virtual ~TowerStatsLink() = default;
    /// Shows `node`'s stats (its get_stats), replacing what is shown.
    virtual void appear(engine::Object& node) = 0;
    /// Closes the panel.
    virtual void disappear() = 0;
    /// What the panel shows now, or null.
    virtual engine::Object* active_node() const = 0;
    /// Refreshes the panel if it shows `node`: with or without the next level's values (none keeps
    /// the last choice); `throttle` folds bursts (an enemy's hits) into one refresh.
    virtual void update_stats(engine::Object& node, std::optional<bool> with_upgrade_stats = std::nullopt,
                              bool throttle = false) = 0;
    /// Shows the next level's values of the shown tower (hovering its upgrade option).
    virtual void show_upgrade_stats(engine::Object& node) {}
    /// Back to the current values.
    virtual void hide_upgrade_stats(engine::Object& node) { update_stats(node, false); }
    /// Keeps `node` shown while nothing else is hovered; unpin releases it.
    virtual void pin_node(engine::Object& node) = 0;
    virtual void unpin_node(engine::Object& node) = 0;
};

class TowerStatsStandIn : public TowerStatsLink {
public:
    void appear(engine::Object& node) override { shown_ = engine::Handle<engine::Object>(&node); }
    void disappear() override { shown_.reset(); }
    engine::Object* active_node() const override { return shown_.get(); }
    void update_stats(engine::Object& node, std::optional<bool> = std::nullopt, bool = false) override {
        if (shown_.refers_to(&node)) ++updates;
    }
    void pin_node(engine::Object& node) override { pinned_ = engine::Handle<engine::Object>(&node); }
    void unpin_node(engine::Object& node) override {
        if (pinned_.refers_to(&node)) pinned_.reset();
    }
    engine::Object* pinned_node() const { return pinned_.get(); }
    /// Refreshes asked for the shown node.
    int updates = 0;

private:
    engine::Handle<engine::Object> shown_;
    engine::Handle<engine::Object> pinned_;
};
