/*
 * Keeps damage sums per source group and shows them as rows. _ready subscribes to the static
 * damage and wave signals; each hit gets a key from group_key, is added to the sums with and
 * without overkill, and redraw rewrites the rows. Both sets of sums are always kept, so the
 * overkill switch only chooses which set redraw reads. Rows are made when their key is first seen
 * and stay in that order until wave 0 starts or reset is called.
 */
#include "ui/hud/damage_meter_ui.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/widgets/button.h"
#include "engine/widgets/check_box.h"
#include "engine/widgets/h_box_container.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel_container.h"
#include "engine/widgets/progress_bar.h"
#include "entities/tower/tower.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/health/health_component.h"
#include "gameplay/level/level.h"
#include "ui/project_colors.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS(DamageMeterUI)

namespace {

// Reads the shooter through a property looked up by name, so the source's class need not be known
// here. The property holds an object id as a number; a source without it, or an id of something
// other than a tower, gives null.
Tower* shooter_of(engine::Node& source) {
    if (!source.has_property("shooter_node")) return nullptr;
    const engine::Variant v = source.get("shooter_node");
    if (!v.is_number()) return nullptr;
    return engine::object_cast<Tower>(engine::object_from_id(engine::ObjectId(v.to_int())));
}

// Cuts the fraction off instead of rounding: 12.9 is shown as 12.
std::string whole(double value) { return std::to_string(static_cast<long long>(std::trunc(value))); }

} // namespace

// The order of the tests decides the group. A gem cannon bullet wins over its damage type, so its
// explosions count as "Gem Cannon". The types in the switch win over the tower, so burning caused
// by a tower counts as burning. Only what is left is put down to a tower, either the source itself
// or its shooter, and "Direct" is used when neither is found.
std::string DamageMeterUI::group_key(const DamageEntity& hit) {
    using T = Damage::DamageType;
    engine::Node* source = hit.source.get();
    if (source && source->is_class("GemCannonBullet")) return "Gem Cannon";
    switch (hit.damage_type) {
        case T::POISON: return "Poison";
        case T::OVERKILL: return "Overkill";
        case T::EXPLOSION: return "Explosion_" + hit.damage_sub_type;
        case T::BURNING: return hit.damage_sub_type.empty() ? "Burning" : "Burning_" + hit.damage_sub_type;
        case T::LINKED: return "Linked";
        default: break;
    }
    if (source) {
        if (auto* tower = engine::object_cast<Tower>(source)) return std::string(tower_type_name(tower->type));
        if (Tower* shooter = shooter_of(*source)) return std::string(tower_type_name(shooter->type));
    }
    if (hit.damage_type == T::DIRECT) return "Direct";
    return "Unknown";
}

std::string DamageMeterUI::key_in_words(const std::string& key) {
    std::string out;
    bool start = true;
    for (char ch : key) {
        if (ch == '_' || ch == ' ') {
            out += ' ';
            start = true;
            continue;
        }
        // The casts matter because toupper and tolower do not accept negative values, which a
        // plain char may hold. Letters after the first are lowered, so "ARROW" becomes "Arrow".
        out += start ? char(std::toupper(static_cast<unsigned char>(ch))) : char(std::tolower(static_cast<unsigned char>(ch)));
        start = false;
    }
    return out;
}

DamageMeterUI::DamageMeterUI() {
    set_name("DamageMeterUI");
    set_custom_minimum_size({360, 0});
    auto* fold = make_child<engine::Button>("Damage");
    fold->set_name("FoldButton");
    ZIndex::set_layer(*fold, ZIndex::UI_TOP);
    rows_ = engine::Handle<engine::VBoxContainer>(make_child<engine::VBoxContainer>());
    rows_->set_name("Rows");
    buttons_ = engine::Handle<engine::HBoxContainer>(make_child<engine::HBoxContainer>());
    buttons_->set_name("Buttons");
    auto* overkill = buttons_->make_child<engine::CheckBox>();
    overkill->set_text("Overkill");
    overkill_box_ = engine::Handle<engine::CheckBox>(overkill);
    auto* reset_button = buttons_->make_child<engine::Button>("Reset");
    reset_button->set_name("ResetButton");
    // Folding hides the rows and the buttons but not this button, so the meter can be opened
    // again.
    fold->pressed.connect(
        [this] {
            rows_->set_visible(!rows_->is_visible());
            buttons_->set_visible(!buttons_->is_visible());
        },
        this);
    overkill->toggled.connect([this](bool on) { set_include_overkill(on); }, this);
    reset_button->pressed.connect([this] { reset(); }, this);
}

void DamageMeterUI::_ready() {
    HealthComponent::static_signals.receive_damage.connect(
        [this](const std::shared_ptr<DamageEntity>& hit) {
            if (hit) add_hit(*hit);
        },
        this);
    // The level's id is ignored: a wave start from any level is handled.
    Level::static_signals.wave_started.connect([this](engine::ObjectId, int wave) { on_wave_started(wave); }, this);
}

DamageMeterUI::Row DamageMeterUI::make_row() {
    Row row;
    auto* panel = rows_->make_child<engine::PanelContainer>();
    panel->add_theme_stylebox_override("panel", engine::StyleBox::make_flat(ProjectColors::DARK_BACKGROUND, 6, 6));
    auto* column = panel->make_child<engine::VBoxContainer>();
    auto* label = column->make_child<engine::Label>();
    label->add_theme_font_size_override("font_size", 16);
    auto* bar = column->make_child<engine::ProgressBar>();
    // Bar values are percentages of the total.
    bar->set_max(100.0);
    bar->set_custom_minimum_size({0, 8});
    row.panel = engine::Handle<engine::PanelContainer>(panel);
    row.label = engine::Handle<engine::Label>(label);
    row.bar = engine::Handle<engine::ProgressBar>(bar);
    return row;
}

void DamageMeterUI::add_hit(const DamageEntity& hit) {
    const std::string key = group_key(hit);
    // A hit of 50 with 20 overkill adds 30 to the plain sums and 50 to the others.
    const double without = hit.damage - hit.overkill_amount;
    current_wave_damage_registry[key] += without;
    total_damage += without;
    current_wave_damage_registry_with_overkill[key] += hit.damage;
    total_damage_with_overkill += hit.damage;
    // The rows are a vector and not a map, to keep the order of first appearance, so the key is
    // searched for one by one.
    const bool known = std::any_of(damage_rows_.begin(), damage_rows_.end(), [&key](const auto& r) { return r.first == key; });
    if (!known) damage_rows_.emplace_back(key, make_row());
    redraw();
}

void DamageMeterUI::redraw() {
    const auto& sums = include_overkill ? current_wave_damage_registry_with_overkill : current_wave_damage_registry;
    const double total = include_overkill ? total_damage_with_overkill : total_damage;
    for (auto& [key, row] : damage_rows_) {
        auto it = sums.find(key);
        const double sum = it == sums.end() ? 0.0 : it->second;
        if (engine::Label* l = row.label.get()) l->set_text(key_in_words(key) + " - " + whole(sum));
        // A sum of 30 out of 120 fills the bar to 25. With a total of 0 the bar is emptied instead
        // of dividing by zero.
        if (engine::ProgressBar* b = row.bar.get()) b->set_value(total != 0.0 ? sum / total * 100.0 : 0.0);
    }
    // The total row is made on the first redraw after the rows were removed. make_row appends, and
    // group rows may already be there, so it is moved to the front. Its bar is set to 100 here and
    // left alone afterwards.
    if (!total_damage_row_) {
        total_damage_row_ = make_row();
        if (engine::ProgressBar* b = total_damage_row_->bar.get()) b->set_value(100.0);
        if (engine::PanelContainer* p = total_damage_row_->panel.get()) rows_->move_child(p, 0);
    }
    if (engine::Label* l = total_damage_row_->label.get()) l->set_text("Total - " + whole(total));
}

void DamageMeterUI::remove_rows() {
    // The children are copied to a list first, since remove_child changes the collection being
    // walked.
    std::vector<engine::Node*> old;
    for (const auto& child : rows_->children()) old.push_back(child.get());
    for (engine::Node* child : old) rows_->remove_child(child);
    damage_rows_.clear();
    total_damage_row_.reset();
}

void DamageMeterUI::on_wave_started(int wave_index) {
    // Only wave index 0 starts a new count, so the sums run on through the later waves.
    if (wave_index != 0) return;
    // Keeps the finished sums, without overkill, under key 0, replacing those kept before. Nothing
    // is redrawn here: the rows stay empty until the next hit or a change of the overkill switch.
    total_damage_registry[0] = current_wave_damage_registry;
    current_wave_damage_registry.clear();
    current_wave_damage_registry_with_overkill.clear();
    total_damage = 0.0;
    total_damage_with_overkill = 0.0;
    remove_rows();
}

void DamageMeterUI::reset() {
    current_wave_damage_registry.clear();
    current_wave_damage_registry_with_overkill.clear();
    total_damage = 0.0;
    total_damage_with_overkill = 0.0;
    // Unlike a new first wave, a reset also drops the kept sums.
    total_damage_registry.clear();
    remove_rows();
    redraw();
}

void DamageMeterUI::set_include_overkill(bool include) {
    include_overkill = include;
    redraw();
}

std::vector<std::string> DamageMeterUI::row_texts() const {
    std::vector<std::string> out;
    if (total_damage_row_)
        if (engine::Label* l = total_damage_row_->label.get()) out.push_back(l->get_text());
    for (const auto& [key, row] : damage_rows_)
        if (engine::Label* l = row.label.get()) out.push_back(l->get_text());
    return out;
}

std::vector<double> DamageMeterUI::row_bars() const {
    std::vector<double> out;
    if (total_damage_row_)
        if (engine::ProgressBar* b = total_damage_row_->bar.get()) out.push_back(b->get_value());
    for (const auto& [key, row] : damage_rows_)
        if (engine::ProgressBar* b = row.bar.get()) out.push_back(b->get_value());
    return out;
}
