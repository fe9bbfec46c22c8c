/*
 * Turns a damage registry into a column of bars. _ready() picks the meter, either the one handed
 * in or the active level's, and passes its sorted entries to build_bars(), which can also be
 * called directly.
 */
#include "ui/level_end_panel/damage_meter_list.h"

#include "gameplay/level/level.h"
#include "ui/dialog_widgets.h"
#include "ui/level_end_panel/damage_meter_bar.h"

ENGINE_REGISTER_CLASS(DamageMeterList)

DamageMeterList::DamageMeterList() : engine::BoxContainer(true) {
    set_name("DamageMeterList");
    add_theme_constant_override("separation", 14);
    set_mouse_filter(MouseFilter::IGNORE);
}

void DamageMeterList::_ready() {
    DamageComponent* meter = damage_component.get();
    if (!meter)
        if (Level* level = Level::get_active_level()) meter = level->get_global_damage_component();
    if (!meter) return;
    build_bars(meter->get_sorted_damage_registry(), meter->get_total_damage());
}

void DamageMeterList::build_bars(const std::vector<DamageComponent::DamageRegistryEntry>& registry,
                                 double total_damage) {
    // The children are copied to a list first, since removing them while walking children() would
    // change the container under the loop.
    std::vector<engine::Node*> old;
    for (const auto& child : children()) old.push_back(child.get());
    for (engine::Node* child : old) remove_child(child);
    if (registry.empty()) return;
    // Relies on the first entry being the largest. Damages of 300 and 150 give ratios 1.0 and 0.5
    // and delays 0.35 and 0.70.
    const double highest = registry.front().damage;
    for (size_t i = 0; i < registry.size(); ++i) {
        auto bar = std::make_unique<DamageMeterBar>();
        bar->report_type = registry[i].report_as;
        bar->damage = static_cast<std::int64_t>(registry[i].damage);
        bar->total_damage = static_cast<std::int64_t>(total_damage);
        bar->fill_ratio = highest > 0.0 ? static_cast<float>(registry[i].damage / highest) : 0.0f;
        bar->delay = FIRST_DELAY + DELAY_STEP * double(i);
        // Added last, because the bar reads its fields when it becomes ready.
        add_child(std::move(bar));
    }
}

std::vector<DamageMeterBar*> DamageMeterList::get_bars() const {
    std::vector<DamageMeterBar*> out;
    for (const auto& child : children())
        if (auto* bar = dynamic_cast<DamageMeterBar*>(child.get())) out.push_back(bar);
    return out;
}
