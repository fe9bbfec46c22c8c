/*
 * Shows one damage source as a name, a number and a two-layer bar that grows into place. The owner
 * sets the public fields and then adds the bar to the tree; _ready() reads them once, writes the
 * labels and colours and starts appear(). That task waits for the delay, then starts the fade, the
 * width spring and a sound together. Later changes to the fields are not picked up.
 */
#include "ui/level_end_panel/damage_meter_bar.h"

#include <cmath>
#include <cstdio>
#include <random>

#include "effects/audio.h"
#include "effects/transition.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/translation.h"
#include "ui/dialog_widgets.h"
#include "ui/level_end_panel/damage_report_type_configs.h"
#include "ui/project_colors.h"
#include "utilities/services.h"
#include "utilities/string_utils.h"

ENGINE_REGISTER_CLASS(DamageMeterBar)

DamageMeterBar::DamageMeterBar() : engine::BoxContainer(true) {
    set_name("DamageMeterBar");
    add_theme_constant_override("separation", 4);
    set_mouse_filter(MouseFilter::IGNORE);
    auto* labels = DialogWidgets::box(this, "Labels", false, 12);
    name_ = DialogWidgets::label(labels, "NameLabel", "", 28, ProjectColors::FOREGROUND);
    name_->set_h_size_flags(SIZE_EXPAND_FILL);
    damage_label_ = DialogWidgets::label(labels, "DamageLabel", "", 28, ProjectColors::SUBTLE_FOREGROUND);
    auto* area = DialogWidgets::named<engine::Control>(this, "BarArea");
    area->set_custom_minimum_size({BAR_MAX_WIDTH, BAR_HEIGHT});
    area->set_mouse_filter(MouseFilter::IGNORE);
    edge_bar_ = DialogWidgets::named<engine::Panel>(area, "EdgeBar");
    top_bar_ = DialogWidgets::named<engine::Panel>(area, "TopBar");
    for (engine::Panel* p : {edge_bar_.get(), top_bar_.get()}) p->set_mouse_filter(MouseFilter::IGNORE);
    set_bar_width(0.0f);
    // Starts fully transparent, so the row takes up its place in the list while it waits for its
    // turn.
    set_modulate(engine::Color(1, 1, 1, 0));
}

std::string DamageMeterBar::damage_text(std::int64_t damage, std::int64_t total_damage) {
    // A total of 0 gives 0% instead of a division by zero. Each share is rounded alone, so three
    // equal sources read 33% each and add up to 99%.
    const double share = total_damage > 0 ? double(damage) / double(total_damage) * 100.0 : 0.0;
    char percent[32];
    std::snprintf(percent, sizeof percent, "%d%%", static_cast<int>(std::lround(share)));
    return StringUtils::format_number(double(damage)) + " (" + percent + ")";
}

void DamageMeterBar::set_bar_width(float width) {
    // The edge is the bar's darker lower lip, showing a few pixels below it.
    edge_bar_->set_position({0, 0});
    edge_bar_->set_size({width, BAR_HEIGHT});
    top_bar_->set_position({0, 0});
    // The top layer is 18 - 5 = 13 high, which leaves 5 pixels of the edge bar in view.
    top_bar_->set_size({width, BAR_HEIGHT - 5.0f});
}

void DamageMeterBar::_ready() {
    // A type without a row, such as NONE, leaves the name empty and the panels in their default
    // style.
    if (auto row = DamageReportTypeConfigs::get(report_type)) {
        name_->set_text(engine::tr(row->name_key));
        top_bar_->add_theme_stylebox_override("panel", DialogWidgets::flat(row->bar_color, 4, 0));
        edge_bar_->add_theme_stylebox_override("panel", DialogWidgets::flat(row->edge_color, 4, 0));
    }
    damage_label_->set_text(damage_text(damage, total_damage));
    appear_task_ = appear();
}

engine::Task<> DamageMeterBar::appear() {
    co_await engine::wait_seconds(delay, true);
    Transition::create({.add_to = this, .animated_node = {engine::Handle<engine::Object>(this)},
                        .animated_prop = "modulate:a", .start = 0.0, .target = 1.0, .duration = 0.15});
    // The spring's callback holds a handle, not a bare pointer, so a step that comes after the bar
    // is gone does nothing.
    engine::Handle<DamageMeterBar> self(this);
    // The width runs from 0 to 740 times fill_ratio: a source with half the largest damage ends at
    // 370.
    Spring::create({.add_to = this,
                    .animated_callback =
                        [self](const AnimatedValue& v) {
                            if (DamageMeterBar* bar = self.get()) bar->set_bar_width(float(v.c[0]));
                        },
                    .start = 0.0,
                    .target = double(BAR_MAX_WIDTH * fill_ratio),
                    .stiffness = 250.0,
                    .damping = 40.0});
    // One generator serves all bars, so successive bars draw different pitches between 1.5 and
    // 2.0. The fixed seed makes its sequence the same in every run of the program.
    static std::minstd_rand pitch_rng(7);
    std::uniform_real_distribution<double> pitch(1.5, 2.0);
    if (Services* s = Services::current())
        if (Audio* audio = s->find<Audio>())
            audio->play_fx(Audio::sfx::SHOOT, {.volume_db = -15.0, .pitch_scale = pitch(pitch_rng)});
}
