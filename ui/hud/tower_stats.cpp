/*
 * Shows the stats of one tower, enemy or core in a sliding, fading panel. active_node_ is the node
 * on display and pinned_node_ the one to return to when that display ends. appear() opens the
 * panel and fills it through build_content(); later refreshes, whether from update_stats(), damage
 * reports or the upgrade preview, end in that same method. Delayed work runs in detached
 * coroutines that check a nonce or a pending mark after their wait, so changing the nonce or
 * clearing the mark cancels them. disappear() closes the panel, or hands it to the pinned node.
 */
#include "ui/hud/tower_stats.h"

#include <cmath>

#include "effects/spring.h"
#include "effects/transition.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/translation.h"
#include "engine/widgets/h_box_container.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel_container.h"
#include "engine/widgets/rich_text_label.h"
#include "engine/widgets/v_box_container.h"
#include "entities/core/core.h"
#include "entities/enemy/enemy.h"
#include "entities/tower/tower.h"
#include "entities/tower/towers.h"
#include "gameplay/damage/damage_component.h"
#include "gameplay/enchant/enchant.h"
#include "gameplay/enchant/enchants.h"
#include "gameplay/level/level.h"
#include "ui/color_utils.h"
#include "ui/hud/tower_stats_line.h"
#include "ui/hud/tower_stats_tags.h"
#include "ui/project_colors.h"
#include "utilities/build.h"
#include "utilities/services.h"
#include "utilities/upgrade_values.h"
#include "utilities/window_manager.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS(TowerStats)

namespace {

const Towers& towers() {
    if (Services* s = Services::current())
        if (Towers* t = s->find<Towers>()) return *t;
    // The fallback is static so that the returned reference stays valid when no Towers service is
    // registered.
    static const Towers fallback;
    return fallback;
}

bool portrait() {
    Services* s = Services::current();
    WindowManager* wm = s ? s->find<WindowManager>() : nullptr;
    return wm && wm->is_portrait();
}

bool mobile() {
    Services* s = Services::current();
    Build* build = s ? s->find<Build>() : nullptr;
    return build && build->is_mobile;
}

bool is_dead_enemy(engine::Object* node) {
    auto* enemy = engine::object_cast<Enemy>(node);
    return enemy && enemy->is_dead;
}

// Towers and cores can be previews; an enemy, or anything else, counts as a real node.
bool is_preview(engine::Object& node) {
    if (auto* t = engine::object_cast<Tower>(&node)) return t->preview;
    if (auto* c = engine::object_cast<Core>(&node)) return c->preview;
    return false;
}

// The offset asks for stats that many levels ahead: 0 for the current level, 1 for the upgrade
// preview. A node of another kind gives no block, which build_content() has to handle.
std::optional<StatsBlock> stats_of(engine::Object& node, int level_offset) {
    if (auto* t = engine::object_cast<Tower>(&node)) return t->get_stats(level_offset);
    if (auto* e = engine::object_cast<Enemy>(&node)) return e->get_stats(level_offset);
    if (auto* c = engine::object_cast<Core>(&node)) return c->get_stats(level_offset);
    return std::nullopt;
}

void call_stats_appeared(engine::Object* node) {
    if (auto* e = engine::object_cast<Enemy>(node)) e->stats_appeared();
}

void call_stats_disappeared(engine::Object* node) {
    if (auto* e = engine::object_cast<Enemy>(node)) e->stats_disappeared();
}

engine::Color white() { return engine::Color(1, 1, 1, 1); }

} // namespace

TowerStats::TowerStats() {
    set_name("TowerStats");
    set_mouse_filter(MouseFilter::IGNORE);
    set_margin(SIDE_RIGHT, RIGHT_MARGIN);
    // The same value as the slide spring's start below, so the panel already sits at its hidden
    // position before the spring first reports.
    set_margin(SIDE_LEFT, -int(SLIDE_DISTANCE));
    ZIndex::set_layer(*this, ZIndex::UI_TOP);

    auto* panel = make_child<engine::PanelContainer>();
    panel->set_name("Panel");
    panel->set_mouse_filter(MouseFilter::IGNORE);
    panel->add_theme_stylebox_override(
        "panel", engine::StyleBox::make_flat(ProjectColors::DARK_BACKGROUND.with_alpha(0.92f), 14, 18));
    panel_ = engine::Handle<engine::PanelContainer>(panel);
    auto* content = panel->make_child<engine::VBoxContainer>();
    content->set_name("Content");
    content->set_mouse_filter(MouseFilter::IGNORE);
    content->add_theme_constant_override("separation", 6);

    title_ = engine::Handle<engine::Label>(content->make_child<engine::Label>());
    title_->set_name("Title");
    title_->add_theme_font_size_override("font_size", 26);
    top_list_ = engine::Handle<engine::VBoxContainer>(content->make_child<engine::VBoxContainer>());
    top_list_->set_name("TopList");
    bottom_list_ = engine::Handle<engine::VBoxContainer>(content->make_child<engine::VBoxContainer>());
    bottom_list_->set_name("BottomList");

    auto* enchant_box = content->make_child<engine::PanelContainer>();
    enchant_box->set_name("EnchantBox");
    enchant_box->set_visible(false);
    enchant_box_ = engine::Handle<engine::PanelContainer>(enchant_box);
    auto* enchant_content = enchant_box->make_child<engine::VBoxContainer>();
    auto* enchant_title = enchant_content->make_child<engine::RichTextLabel>();
    enchant_title->set_name("EnchantTitle");
    enchant_title->set_autowrap(false);
    enchant_title->set_fit_content(true);
    enchant_title_ = engine::Handle<engine::RichTextLabel>(enchant_title);
    effect_title_ = engine::Handle<engine::Label>(enchant_content->make_child<engine::Label>());
    effect_title_->set_name("EffectTitle");
    auto* description = enchant_content->make_child<engine::RichTextLabel>();
    description->set_name("EnchantDescription");
    description->set_fit_content(true);
    description->set_custom_minimum_size({360, 0});
    enchant_description_ = engine::Handle<engine::RichTextLabel>(description);

    auto* upgrade_line = content->make_child<engine::HBoxContainer>();
    upgrade_line->set_name("UpgradeLine");
    auto* cost = upgrade_line->make_child<engine::RichTextLabel>();
    cost->set_name("UpgradeCost");
    cost->set_autowrap(false);
    cost->set_fit_content(true);
    cost->set_visible(false);
    upgrade_cost_ = engine::Handle<engine::RichTextLabel>(cost);
    auto* hint_container = upgrade_line->make_child<engine::MarginContainer>();
    hint_container->set_name("ShortcutHintContainer");
    hint_container->set_visible(false);
    hint_container_ = engine::Handle<engine::Control>(hint_container);
    hint_ = engine::Handle<engine::Label>(hint_container->make_child<engine::Label>());
    hint_->set_name("ShortcutHint");
    hint_->add_theme_color_override("font_color", ProjectColors::SUBTLE_FOREGROUND);
    // Covers the children that were not set one by one above, such as the title and the lists, so
    // it has to come after they are all made.
    set_mouse_filter_recursive(MouseFilter::IGNORE);

    // Read once, at construction. build_content() uses this stored flag, not the current upgrade
    // values, to decide on the shortcut hint.
    has_can_upgrade_tower_upgrade = upgrade_values().is_bought(UpgradeId::TOWER_UPGRADE_UNLOCK);

    // Slides in from the left while it fades in; the margin takes whole pixels.
    engine::Handle<TowerStats> self(this);
    SpringOptions slide;
    slide.add_to = this;
    slide.start = -SLIDE_DISTANCE;
    // Start and target are equal, so the panel rests off its place until appear() sets the target
    // to 0. The fade below starts in the same way.
    slide.target = -SLIDE_DISTANCE;
    slide.interpolate = false;
    slide.animated_callback = [self](const AnimatedValue& v) {
        // The callback goes through a handle, so a late call finds null instead of a destroyed
        // panel.
        if (TowerStats* p = self.get()) p->set_margin(SIDE_LEFT, int(std::lround(v.as_number())));
    };
    position_spring_ = engine::Handle<Spring>(Spring::create(slide));
    TransitionOptions fade;
    fade.add_to = this;
    fade.start = 0.0;
    fade.target = 0.0;
    fade.duration = 0.25;
    fade.animated_callback = [self](const AnimatedValue& v) {
        if (TowerStats* p = self.get()) p->set_modulate(engine::Color(1, 1, 1, float(v.as_number())));
    };
    opacity_transition_ = engine::Handle<Transition>(Transition::create(fade));
}

void TowerStats::_ready() {
    set_visible(false);
    hint_->set_text("[" + engine::tr("SHIFT_KEY") + "]");
    if (portrait_layout.value_or(portrait())) hint_container_->set_visible(false);
    Level::static_signals.quick_menu_changed.connect([this](bool active) { on_quick_menu_changed(active); }, this);
}

void TowerStats::_exit_tree() { unsubscribe_damage_reports(); }

double TowerStats::get_slide() const {
    return position_spring_ ? position_spring_->get_value().as_number() : 0.0;
}

double TowerStats::get_opacity() const {
    return opacity_transition_ ? opacity_transition_->get_value().as_number() : 0.0;
}

// A dead enemy can still be held by the handle while it plays its death, yet it does not count as
// valid. This lets pin_node() take the panel over from it.
bool TowerStats::has_valid_active_node() const {
    engine::Object* node = active_node_.get();
    return node && !is_dead_enemy(node);
}

// --- showing ---------------------------------------------------------------------------------------

void TowerStats::appear(engine::Object& node) {
    // 1.
    if (is_dead_enemy(&node)) return;
    // 2: off mobile the panel sits at the bottom; on mobile it keeps clear of the node's half.
    bool top = false;
    // Without this the panel could cover the node on a small screen. A node at y = 120 lies in the
    // lower half and sends the panel to the top; one at y = 0 or above leaves it at the bottom.
    // The test uses world coordinates, not the screen position.
    if (mobile())
        if (auto* n2d = engine::object_cast<engine::Node2D>(&node)) top = n2d->get_global_position().y > 0.0f;
    set_v_size_flags(SIZE_EXPAND | (top ? SIZE_SHRINK_BEGIN : SIZE_SHRINK_END));
    // 3.
    if (!pinned_node_.refers_to(&node)) reset_size();
    // 4-5.
    if (engine::Object* previous = active_node_.get(); previous && previous != &node) call_stats_disappeared(previous);
    active_node_ = engine::Handle<engine::Object>(&node);
    // Makes a disappear timer that is already waiting out of date; otherwise it could act on the
    // panel that has just been opened again.
    ++disappear_nonce_;
    // 6: a tower follows the level's damage meter (its share of the damage).
    if (engine::object_cast<Tower>(&node)) subscribe_damage_reports(node);
    // 7: an enemy's death closes the panel a little later.
    if (auto* enemy = engine::object_cast<Enemy>(&node); enemy && !died_subscribed_.refers_to(enemy)) {
        // Remembers which enemy the death signal belongs to, so showing the same enemy again does
        // not connect twice. Going from one enemy to another and back does connect anew, since the
        // handle then refers to the other one.
        died_subscribed_ = engine::Handle<engine::Object>(enemy);
        died_connection_ = enemy->died.connect_scoped([this] { start_disappear_timer(); }, this,
                                                      engine::CONNECT_ONE_SHOT);
    }
    // 8.
    set_visible(true);
    Level* level = Level::get_active_level();
    // Previews never get the upgrade view. For enemies, cores and towers at their top level
    // build_content() drops the request itself, so they need no test here.
    build_content(node, level && level->quick_menu_active && !is_preview(node));
    // 9.
    if (Spring* s = position_spring_.get()) s->set_target(0.0);
    // Both effects are steered by target, so an appear() in the middle of a fade-out turns the
    // panel round from where it is.
    if (Transition* t = opacity_transition_.get()) t->set_target(1.0);
    // 10.
    call_stats_appeared(&node);
}

// Ends the display of the active node. The node is told and its connections dropped before the
// handle is cleared. A living pinned node is then shown by appear(), which sets the slide and fade
// targets back within the same call, so the panel changes its content instead of closing. This
// also means that closing the panel on the pinned node itself opens it again.
void TowerStats::disappear() {
    engine::Object* shown = active_node_.get();
    // 1-2.
    if (shown) call_stats_disappeared(shown);
    unsubscribe_damage_reports();
    upgraded_connection_.disconnect();
    // 3.
    active_node_.reset();
    if (Spring* s = position_spring_.get()) s->set_target(-SLIDE_DISTANCE);
    if (Transition* t = opacity_transition_.get()) t->set_target(0.0);
    // 4.
    reset_size();
    // 5.
    if (engine::Object* pinned = pinned_node_.get()) appear(*pinned);
}

void TowerStats::update_stats(engine::Object& node, std::optional<bool> with_upgrade_stats, bool throttle) {
    // Without an explicit choice the refresh repeats the last view, so a damage report does not
    // knock the panel out of the upgrade preview.
    const bool flag = with_upgrade_stats.value_or(last_called_with_upgrade_stats);
    if (!throttle) {
        refresh_now(node, flag);
        return;
    }
    // Must be read before the next line fills pending_refresh_. The first throttled call starts
    // the wait and later ones just overwrite the request: three calls within one wait give one
    // refresh, with the node and flag of the third.
    const bool window_open = pending_refresh_.has_value();
    pending_refresh_ = PendingRefresh{engine::Handle<engine::Object>(&node), flag};
    if (!window_open) engine::detach(throttled_refresh_after());
}

engine::Task<> TowerStats::throttled_refresh_after() {
    co_await engine::wait_seconds(REFRESH_THROTTLE_SECONDS);
    if (!pending_refresh_) co_return;
    PendingRefresh latest = *pending_refresh_;
    // Cleared before the refresh, so a call that comes in from then on opens a new wait instead of
    // being taken for part of this one.
    pending_refresh_.reset();
    if (engine::Object* node = latest.node.get()) refresh_now(*node, latest.with_upgrade_stats);
}

void TowerStats::refresh_now(engine::Object& node, bool with_upgrade_stats) {
    // A refresh may arrive late or for a node that is not on display. It is dropped here so that
    // it cannot replace the content of the active node.
    if (!active_node_.refers_to(&node)) return;
    build_content(node, with_upgrade_stats);
    measure_and_hold_size();
}

// Keeps the panel from jumping as its rows change: growth takes effect at once, while a loss of
// height is held back and animated later.
void TowerStats::measure_and_hold_size() {
    // The natural height: the combined minimum with our own minimum let go.
    const float current = get_size().y;
    const engine::Vec2 custom = get_custom_minimum_size();
    set_custom_minimum_size({custom.x, 0.0f});
    const float natural = std::round(get_combined_minimum_size().y);
    set_custom_minimum_size({custom.x, std::max(current, natural)});
    // With a current height of 300 and a natural one of 260, the minimum is held at 300 and a
    // shrink to 260 is scheduled. A further refresh that also measures 260 schedules nothing, so
    // frequent refreshes do not keep putting the shrink off. A different lower height raises the
    // nonce and replaces the waiting shrink.
    if (natural < current && natural != previous_actual_size_) engine::detach(shrink_after(++shrink_nonce_, natural));
    previous_actual_size_ = natural;
}

engine::Task<> TowerStats::shrink_after(int nonce, float height) {
    co_await engine::wait_seconds(return_to_size_delay);
    // A newer shrink or a reset_size() has raised the nonce during the wait, so this height is out
    // of date.
    if (nonce != shrink_nonce_) co_return;
    // Two transitions writing the same minimum height would fight each other, so the old one goes
    // first.
    if (Transition* old = size_animation_.get()) old->queue_free();
    engine::Handle<TowerStats> self(this);
    TransitionOptions shrink;
    shrink.add_to = this;
    // Starts from the held minimum, which is what keeps the panel tall, so the animation begins
    // without a jump.
    shrink.start = double(get_custom_minimum_size().y);
    shrink.target = double(height);
    shrink.duration = SHRINK_SECONDS;
    shrink.animated_callback = [self](const AnimatedValue& v) {
        if (TowerStats* p = self.get()) p->set_custom_minimum_size({p->get_custom_minimum_size().x, float(v.as_number())});
    };
    size_animation_ = engine::Handle<Transition>(Transition::create(shrink));
}

void TowerStats::reset_size() {
    // Cancels a shrink that is still waiting. The lines below stop one that is already running,
    // which would otherwise write its height back over the reset.
    ++shrink_nonce_;
    if (Transition* anim = size_animation_.get()) anim->queue_free();
    size_animation_.reset();
    set_custom_minimum_size({get_custom_minimum_size().x, 0.0f});
}

void TowerStats::clear_lists() {
    for (engine::VBoxContainer* list : {top_list_.get(), bottom_list_.get()}) {
        std::vector<engine::Node*> old;
        // The children are copied first because remove_child() changes the very list being walked.
        for (const auto& child : list->children()) old.push_back(child.get());
        for (engine::Node* child : old) list->remove_child(child);
    }
}

void TowerStats::build_content(engine::Object& node, bool with_upgrade_stats) {
    clear_lists();
    auto* tower = engine::object_cast<Tower>(&node);
    // 1.
    if (!tower || towers().is_max_level(tower->type, tower->level)) with_upgrade_stats = false;
    // Stored after the check above, so it records the view really shown. Asking for the upgrade
    // view of a tower at its top level stores false, and a later update_stats() without a flag
    // repeats the plain view.
    last_called_with_upgrade_stats = with_upgrade_stats;
    // 2.
    const int offset = with_upgrade_stats ? 1 : 0;
    std::optional<StatsBlock> got = stats_of(node, offset);
    ++content_builds;
    if (!got) {
        engine::log_warning("TowerStats: the shown node has no stats");
        return;
    }
    const StatsBlock& block = *got;
    const engine::Color enchant_color =
        block.enchant == Enchants::Type::NONE ? white() : Enchants::get_enchant_color(block.enchant);
    // 3.
    title_->set_text(engine::tr(block.title));
    title_->add_theme_color_override("font_color", enchant_color);
    // 4: the enchant's own rows (the enchant kinds give none today; a row named as a stat row merges into it).
    auto* enchant = engine::object_cast<Enchant>(engine::object_from_id(block.enchant_node));
    // A local copy that add_row() uses up: rows merged into a stat row are erased, and what is
    // left over is listed at the end of the bottom list.
    std::vector<StatsRow> enchant_rows = enchant ? enchant->get_stats(offset) : std::vector<StatsRow>{};

    auto add_row = [&](engine::VBoxContainer& list, const StatsRow& row) {
        if (row.hidden) return;
        // Tagged rows return before the merge, so an enchant row of the same name stays in the
        // leftovers.
        if (!row.tags.empty()) {
            auto* tags = list.make_child<TowerStatsTags>();
            tags->title = engine::tr(row.name);
            tags->tags = row.tags;
            tags->refresh();
            return;
        }
        auto* line = list.make_child<TowerStatsLine>();
        line->stat_name = engine::tr(row.name);
        // Rows are matched by their untranslated names, so the result does not depend on the
        // language.
        auto merged = std::find_if(enchant_rows.begin(), enchant_rows.end(),
                                   [&row](const StatsRow& e) { return e.name == row.name; });
        if (merged != enchant_rows.end()) {
            line->bold = true;
            line->stat_color = enchant_color;
            // The enchant's value replaces the row's own rather than adding to it: a stat of 12
            // merged with an enchant row of 15 shows 15. An enchant row without a value keeps the
            // 12 and just gives it the enchant's colour and bold type.
            line->stat_value = merged->value.empty() ? row.value : merged->value;
            // Erasing invalidates the iterator, so it comes after the last use of merged.
            enchant_rows.erase(merged);
        } else {
            line->stat_value = row.value;
            line->stat_color = row.color.value_or(white());
            line->bold = row.bold;
        }
        line->is_upgraded = with_upgrade_stats;
        line->refresh();
    };
    // 5-6.
    for (const StatsRow& row : block.items) add_row(*top_list_, row);
    for (const StatsRow& row : block.damage_items) add_row(*top_list_, row);
    for (const StatsRow& row : block.bottom_items) add_row(*bottom_list_, row);
    // 7.
    for (const StatsRow& row : enchant_rows) {
        if (row.hidden) continue;
        auto* line = bottom_list_->make_child<TowerStatsLine>();
        line->stat_name = engine::tr(row.name);
        line->bold = true;
        line->stat_color = enchant_color;
        // A leftover row has no stat row to borrow a value from, so an empty one is shown as 0.
        line->stat_value = row.value.empty() ? "0" : row.value;
        line->is_upgraded = with_upgrade_stats;
        line->refresh();
    }
    // 8: the enchant box.
    const bool has_enchant = tower && block.enchant_node != engine::INVALID_OBJECT_ID;
    // Limited to towers, since the description and the effect title are looked up by tower type.
    enchant_box_->set_visible(has_enchant);
    if (has_enchant) {
        // Stays empty when the enchant's id no longer leads to a live object; the box is then
        // still shown, with its description formatted without values.
        engine::Placeholders values;
        if (enchant)
            for (auto& [name, value] : Enchant::get_text_variables(enchant->get_format_data())) values.emplace_back(name, value);
        const std::string description =
            engine::tr_format(towers().get_tower_enchant_description(tower->type, block.enchant), values);
        enchant_description_->set_text(StringUtils::format_bbcode(description));
        enchant_box_->add_theme_stylebox_override(
            "panel", engine::StyleBox::make_flat(ColorUtils::darkened(enchant_color, 0.65), 10, 12));
        effect_title_->set_text(engine::tr(towers().get_tower_enchant_title(tower->type, block.enchant)));
        // The title's markup gives it the enchant's colour.
        enchant_title_->set_text(StringUtils::format_bbcode(engine::tr(Enchants::get_enchant_title(block.enchant))));
    }
    // 9: the upgrade line.
    Level* level = Level::get_active_level();
    const bool quick = level && level->quick_menu_active;
    // A placed tower with the quick menu open shows its upgrade cost, or nothing when it is at its
    // top level. In the other branch the cost is hidden, and the shortcut hint appears for a
    // placed tower if the upgrade is unlocked and the layout is not portrait. Enemies, cores and
    // previews get neither.
    if (tower && !tower->preview && quick) {
        const bool maxed = towers().is_max_level(tower->type, tower->level);
        upgrade_cost_->set_visible(!maxed);
        if (!maxed)
            upgrade_cost_->set_text(StringUtils::format_bbcode(
                "[coin_icon]" + std::to_string(towers().get_upgrade_cost(*tower))));
        hint_container_->set_visible(false);
    } else {
        upgrade_cost_->set_visible(false);
        hint_container_->set_visible(tower && !tower->preview && has_can_upgrade_tower_upgrade &&
                                     !portrait_layout.value_or(portrait()));
    }
}

// --- the upgrade preview -------------------------------------------------------------------------------

void TowerStats::show_upgrade_stats(engine::Object& node) {
    if (!active_node_.refers_to(&node) || is_preview(node)) return;
    // Builds at once, without the throttle or the height hold that update_stats() goes through.
    build_content(node, true);
}

void TowerStats::on_quick_menu_changed(bool active) {
    engine::Object* shown = active_node_.get();
    auto* tower = engine::object_cast<Tower>(shown);
    if (!tower || tower->preview) return;
    if (active) {
        show_upgrade_stats(*tower);
        // The quick menu may report itself open more than once; the check keeps the upgraded
        // signal connected a single time.
        if (!upgraded_connection_)
            upgraded_connection_ = tower->upgraded.connect_scoped(
                [this] {
                    // After an upgrade the tower's level has changed, so the preview is built
                    // again to show the level after the new one.
                    if (engine::Object* now = active_node_.get()) show_upgrade_stats(*now);
                },
                this);
    } else {
        // The false has to be passed explicitly, because leaving it out would repeat the upgrade
        // view that was shown last.
        update_stats(*tower, false);
        upgraded_connection_.disconnect();
    }
}

// --- damage reports ------------------------------------------------------------------------------------

void TowerStats::subscribe_damage_reports(engine::Object&) {
    // One connection serves whichever tower is shown: the meter belongs to the whole level, and
    // the handler looks up the active node itself. The node passed in is therefore not needed.
    if (damage_connection_) return;
    Level* level = Level::get_active_level();
    DamageComponent* meter = level ? level->get_global_damage_component() : nullptr;
    if (!meter) return;
    damage_connection_ = meter->damage_reported.connect_scoped(
        [this](DamageComponent::DamageReportType, const std::shared_ptr<DamageEntity>&) { on_damage_report(); }, this);
}

void TowerStats::unsubscribe_damage_reports() {
    damage_connection_.disconnect();
    // A coroutine still in its wait finds the flag cleared and ends without a refresh.
    damage_report_pending_ = false;
}

void TowerStats::on_damage_report() {
    // The first report starts the wait and those that follow are folded into it. Nothing is lost
    // by this, as the stats are read after the wait, not when the report arrives.
    if (damage_report_pending_) return;
    damage_report_pending_ = true;
    engine::detach(damage_report_after());
}

engine::Task<> TowerStats::damage_report_after() {
    co_await engine::wait_seconds(DAMAGE_REPORT_THROTTLE_SECONDS);
    if (!damage_report_pending_) co_return;
    // Cleared before the refresh so that the next report can start a new wait.
    damage_report_pending_ = false;
    // Looked up after the wait, because the panel may have moved to another node, or the node may
    // be gone, in the meantime.
    engine::Object* shown = active_node_.get();
    if (!shown) co_return;
    // The subscription is not dropped when the panel moves from a tower to an enemy, so a dead
    // enemy can turn up here.
    if (is_dead_enemy(shown)) {
        start_disappear_timer();
        co_return;
    }
    update_stats(*shown);
}

// --- the disappear timer and pinning --------------------------------------------------------------------

void TowerStats::start_disappear_timer() { engine::detach(disappear_after(++disappear_nonce_)); }

engine::Task<> TowerStats::disappear_after(int nonce) {
    co_await engine::wait_seconds(disappear_delay);
    // Only the latest timer counts. If timers are started with nonces 4 and 5, the first wakes up,
    // sees 5 and ends, and the second goes on to the check below.
    if (nonce != disappear_nonce_) co_return;
    // A dead enemy still playing its death keeps the panel.
    if (!active_node_.get()) disappear();
}

void TowerStats::pin_node(engine::Object& node) {
    // Unpinning the old node may start a disappear timer when nothing is on display; the appear()
    // below then raises the nonce and cancels it.
    if (engine::Object* old = pinned_node_.get()) unpin_node(*old);
    pinned_node_ = engine::Handle<engine::Object>(&node);
    // A valid node on display is left alone, and the pinned one waits for disappear() to bring it
    // up.
    if (!has_valid_active_node()) appear(node);
}

void TowerStats::unpin_node(engine::Object& node) {
    // Unpinning a node that is not the pinned one has no effect, so a late call cannot remove a
    // newer pin.
    if (!pinned_node_.refers_to(&node)) return;
    pinned_node_.reset();
    // While a node is still on display the panel stays open, even if that node is the one just
    // unpinned. The timer is for a panel whose node is already gone.
    if (!active_node_.get()) start_disappear_timer();
}
