#pragma once
// DamageMeterBar: one source's damage at the end of a level: its name, the
// damage as a short number with its share of the total, and a bar that
// springs out to its share of the largest source's width after its delay.

#include "effects/spring.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/widgets/box_container.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "gameplay/damage/damage_component.h"

class DamageMeterBar : public engine::BoxContainer {
    ENGINE_CLASS(DamageMeterBar, engine::BoxContainer)

public:
    static constexpr float BAR_MAX_WIDTH = 740.0f;
    static constexpr float BAR_HEIGHT = 18.0f;

    DamageMeterBar();

    DamageComponent::DamageReportType report_type = DamageComponent::DamageReportType::NONE;
    std::int64_t damage = 0;
    std::int64_t total_damage = 0;
    float fill_ratio = 0.0f;
    double delay = 0.0;

    /// "12k (25%)": the short number and the whole-percent share of the total.
    static std::string damage_text(std::int64_t damage, std::int64_t total_damage);

    engine::Label* get_name_label() const { return name_.get(); }
    engine::Label* get_damage_label() const { return damage_label_.get(); }
    engine::Panel* get_top_bar() const { return top_bar_.get(); }
    engine::Panel* get_edge_bar() const { return edge_bar_.get(); }

protected:
    void _ready() override;

private:
    engine::Task<> appear();
    void set_bar_width(float width);

    engine::Handle<engine::Label> name_;
    engine::Handle<engine::Label> damage_label_;
    engine::Handle<engine::Panel> edge_bar_;
    engine::Handle<engine::Panel> top_bar_;
    engine::Task<> appear_task_;
};
