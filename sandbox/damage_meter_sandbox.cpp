/*
 * Shows the damage meter bars with fixed sample numbers, so their look can be checked without a
 * fight. _ready builds one bar per sample row, and bars() finds them again through the node names
 * set there.
 */
#include "sandbox/damage_meter_sandbox.h"

#include "engine/widgets/box_container.h"
#include "engine/widgets/center_container.h"
#include "engine/widgets/panel.h"
#include "sandbox/sandbox_screen.h"
#include "ui/level_end_panel/damage_meter_bar.h"
#include "ui/main_theme.h"
#include "ui/project_colors.h"

ENGINE_REGISTER_CLASS(DamageMeterSandbox)

const std::vector<std::pair<DamageComponent::DamageReportType, std::int64_t>>& DamageMeterSandbox::samples() {
    using R = DamageComponent::DamageReportType;
    static const std::vector<std::pair<R, std::int64_t>> rows = {
        {R::ARROW_TOWER, 100}, {R::LIGHTNING_TOWER, 200}, {R::BANK_TOWER, 300}, {R::GEM_CANNON, 400},
        {R::POISON, 500},      {R::OVERKILL, 600},        {R::EXPLOSION, 700},  {R::BURN, 800},
        {R::COMBUST, 900},     {R::LINKED, 1000},
    };
    return rows;
}

DamageMeterSandbox::DamageMeterSandbox() : engine::CanvasLayer("DamageMeterSandbox") {}

std::vector<DamageMeterBar*> DamageMeterSandbox::bars() const {
    std::vector<DamageMeterBar*> out;
    // Before _ready has run there is no such node, and the list comes back empty.
    if (engine::Node* list = get_node("Screen/Center/Bars"))
        for (int i = 0; i < list->get_child_count(); ++i)
            if (auto* bar = engine::object_cast<DamageMeterBar>(list->get_child(i))) out.push_back(bar);
    return out;
}

void DamageMeterSandbox::_ready() {
    engine::Panel* screen = SandboxScreen::make(*this);
    auto* center = screen->make_child<engine::CenterContainer>();
    center->set_name("Center");
    center->set_anchors_and_offsets_preset(engine::Control::LayoutPreset::FULL_RECT);
    auto* list = center->make_child<engine::BoxContainer>(true);
    list->set_name("Bars");
    list->add_theme_constant_override("separation", 22);
    const auto& rows = samples();
    // The samples run from smallest to largest, so walking them backwards puts LINKED with 1000 at
    // the top and ARROW_TOWER with 100 at the bottom.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        auto bar = std::make_unique<DamageMeterBar>();
        bar->report_type = it->first;
        bar->damage = it->second;
        bar->total_damage = TOTAL_DAMAGE;
        // Divides as doubles because whole-number division would give 0 for every row below 1000.
        // For example, 300 of 1000 fills 0.3 of the bar.
        bar->fill_ratio = float(double(it->second) / double(TOTAL_DAMAGE));
        list->add_child(std::move(bar));
    }
}
