#pragma once
// TowerStatsPanelLink: the level's way to its heads-up stats panel. The
// panel is a node of the display; the link holds it by handle, so calls
// after the display is gone do nothing.

#include "engine/core/object.h"
#include "gameplay/level/tower_stats_link.h"
#include "ui/hud/tower_stats.h"

class TowerStatsPanelLink : public TowerStatsLink {
public:
    explicit TowerStatsPanelLink(TowerStats& panel) : panel_(&panel) {}

    void appear(engine::Object& node) override {
        if (TowerStats* p = panel_.get()) p->appear(node);
    }
    void disappear() override {
        if (TowerStats* p = panel_.get()) p->disappear();
    }
    engine::Object* active_node() const override {
        TowerStats* p = panel_.get();
        return p ? p->get_active_node() : nullptr;
    }
    void update_stats(engine::Object& node, std::optional<bool> with_upgrade_stats = std::nullopt,
                      bool throttle = false) override {
        if (TowerStats* p = panel_.get()) p->update_stats(node, with_upgrade_stats, throttle);
    }
    void show_upgrade_stats(engine::Object& node) override {
        if (TowerStats* p = panel_.get()) p->show_upgrade_stats(node);
    }
    void hide_upgrade_stats(engine::Object& node) override {
        if (TowerStats* p = panel_.get()) p->hide_upgrade_stats(node);
    }
    void pin_node(engine::Object& node) override {
        if (TowerStats* p = panel_.get()) p->pin_node(node);
    }
    void unpin_node(engine::Object& node) override {
        if (TowerStats* p = panel_.get()) p->unpin_node(node);
    }
    TowerStats* panel() const { return panel_.get(); }

private:
    engine::Handle<TowerStats> panel_;
};
