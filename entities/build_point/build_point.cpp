/*
 * Runs a build cell from its child nodes to the purchase of a tower or an unlock. The constructor
 * makes the children, _ready attaches springs and signals, and generate_options starts a task that
 * fills option_items once the level is ready. A press leads through show_options, which makes and
 * prices the list items, and a chosen item comes back through choose_option to build_tower or
 * buy_unlock. The active flag gates presses and hover, while focused and hovered together decide
 * whether the ring stays visible. Tasks and callbacks that may run later hold handles to the nodes
 * they touch and check them first.
 */
#include "entities/build_point/build_point.h"

#include <cmath>
#include <limits>

#include "effects/line_node.h"
#include "engine/core/log.h"
#include "effects/polygon_node.h"
#include "effects/spring.h"
#include "engine/input/input_event.h"
#include "engine/scene/pick_area.h"
#include "engine/scene/scene_tree.h"
#include "gameplay/damage/combat_sound.h"
#include "gameplay/level/level.h"
#include "gameplay/level/tower_catalogue_link.h"
#include "gameplay/level/tower_stats_link.h"
#include "ui/color_utils.h"
#include "ui/floating_option_list/floating_option_item.h"
#include "ui/floating_option_list/floating_option_list.h"
#include "utilities/build.h"
#include "utilities/services.h"
#include "utilities/shapes.h"
#include "utilities/wall_clock.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS(BuildPoint)

namespace {
using engine::Vec2;
constexpr engine::Color WHITE{1, 1, 1, 1};

TowerStatsLink* stats_panel() {
    Level* level = Level::get_active_level();
    return level ? level->get_tower_stats() : nullptr;
}
} // namespace

// --- prices ----------------------------------------------------------------------------------------

BuildPoint::CostCurve BuildPoint::build_cost_callable(std::vector<int64_t> costs) {
    // The price list is moved into the closure, so the curve owns its data. An empty list costs 0
    // for any count, and a negative count is priced like 0.
    return [costs = std::move(costs)](int64_t n) -> int64_t {
        if (costs.empty()) return 0;
        const int64_t k = int64_t(costs.size());
        if (n < 0) n = 0;
        if (n < k) return costs[size_t(n)];
        constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
        // The exponent starts at 1 for the first count past the list. With five prices ending in
        // 2000, n = 5 gives 3000, and n = 8 gives 10125, which rounds up to 10130. The small
        // subtraction below keeps floating-point noise from pushing an exact multiple up by
        // another 10.
        const double grown = double(costs.back()) * std::pow(1.5, double(n - k + 1));
        // Rounded up to a multiple of 10; the powers of 1.5 are exact for the counts a level reaches.
        const double rounded = std::ceil(grown / 10.0 - 1e-9) * 10.0;
        // The limit sits just under the largest int64_t, because converting a double outside that
        // range is undefined behaviour; huge or infinite prices become MAX instead.
        if (!std::isfinite(rounded) || rounded >= 9.2e18) return MAX;
        return int64_t(rounded);
    };
}

const BuildPoint::CostCurve BuildPoint::unlock_cost_callable = BuildPoint::build_cost_callable({100, 250, 500, 1000, 2000});

int64_t BuildPoint::get_unlock_cost() {
    Level* level = Level::get_active_level();
    if (!level) return 0;
    return unlock_cost_callable(level->get_unlocked_build_point_count());
}

// --- scene ------------------------------------------------------------------------------------------

BuildPoint::BuildPoint() : engine::Node2D("BuildPoint") { build_scene(); }
BuildPoint::~BuildPoint() = default;

// Called from the constructor and again from _enter_tree, so the sprite check keeps a second set
// of children from being made. The other members hold only handles to these nodes.
void BuildPoint::build_scene() {
    if (sprite_) return;
    auto* sprite = make_child<PolygonNode>();
    sprite->set_name("Sprite");
    sprite->set_polygon(Shapes::rectangle(112, 112));
    sprite_ = sprite;
    auto* area = make_child<engine::PickArea>("HoverArea");
    area->radius = HOVER_RADIUS;
    hover_area_ = area;
    auto* line = make_child<LineNode>();
    line->set_name("HoverLine");
    hover_line_ = line;
    auto* list = make_child<FloatingOptionList>();
    list->set_name("BuildOptions");
    options_ = list;
}

double BuildPoint::get_sprite_scale() const {
    if (unlocked) return 1.0;
    return hovered ? 0.35 : 0.5;
}

void BuildPoint::_enter_tree() { build_scene(); }

// Reads enchant, unlocked and preview to set the first look and the input, so they must be set
// before the node becomes ready.
void BuildPoint::_ready() {
    ZIndex::set_layer(*this, ZIndex::BUILD_POINT);
    Services* s = Services::current();
    Build* build = s ? s->find<Build>() : nullptr;
    mobile_ = build && build->is_mobile;
    if (LineNode* line = hover_line_.get()) {
        line->set_points(Shapes::circle(RING_RADIUS));
        line->set_scale({0, 0});
    }
    SpringOptions ring_scale;
    ring_scale.add_to = this;
    ring_scale.animated_node = {engine::Handle<engine::Object>(hover_line_.get())};
    ring_scale.animated_prop = "scale";
    ring_scale.start = Vec2{0, 0};
    ring_scale.target = Vec2{0, 0};
    ring_scale.stiffness = 200.0;
    ring_scale.damping = 14.0;
    ring_scale_spring_ = Spring::create(ring_scale);
    engine::Handle<LineNode> line_handle = hover_line_;
    SpringOptions ring_alpha;
    ring_alpha.add_to = this;
    ring_alpha.start = 0.0;
    ring_alpha.target = 0.0;
    ring_alpha.stiffness = 200.0;
    ring_alpha.damping = 40.0;
    // Only the alpha is animated, so a callback rewrites that one channel and keeps the line's
    // colour. It captures a handle, which makes a late spring step harmless once the line is gone.
    ring_alpha.animated_callback = [line_handle](const AnimatedValue& v) {
        if (LineNode* l = line_handle.get()) l->set_self_modulate(l->get_self_modulate().with_alpha(float(v.as_number())));
    };
    ring_alpha_spring_ = Spring::create(ring_alpha);
    const float scale = float(get_sprite_scale());
    SpringOptions sprite_scale;
    sprite_scale.add_to = this;
    sprite_scale.animated_node = {engine::Handle<engine::Object>(sprite_.get())};
    sprite_scale.animated_prop = "scale";
    // Start and target are equal, so the sprite stands at its proper size from the first frame
    // instead of growing into it: 1 when open, 0.5 when locked and not hovered.
    sprite_scale.start = Vec2{scale, scale};
    sprite_scale.target = Vec2{scale, scale};
    sprite_scale.stiffness = 200.0;
    sprite_scale.damping = 14.0;
    sprite_scale_spring_ = Spring::create(sprite_scale);

    generate_options();
    engine::PickArea* area = hover_area_.get();
    // On mobile the hover signals stay unconnected, so hovered remains false and the ring follows
    // the option list alone.
    if (!mobile_) {
        area->mouse_entered.connect(this, &BuildPoint::on_hover_entered);
        area->mouse_exited.connect(this, &BuildPoint::on_hover_exited);
    }
    area->input_event.connect(this, &BuildPoint::on_hover_input);
    if (FloatingOptionList* list = options_.get()) {
        list->appeared.connect(this, &BuildPoint::on_list_appeared);
        list->disappeared.connect(this, &BuildPoint::on_list_disappeared);
    }
    if (PolygonNode* s = sprite_.get()) s->set_color(unlocked ? WHITE : LOCKED_TINT);
    // Comes after the locked or open colour is set, so on an enchanted cell the enchant's colour
    // replaces it.
    if (enchant != Enchants::Type::NONE) {
        sprite_texture_ = ENCHANTED_TEXTURE;
        if (PolygonNode* s = sprite_.get()) s->set_color(ColorUtils::darkened(Enchants::get_enchant_color(enchant), 0.05));
    }
    if (mobile_) area->radius = MOBILE_HOVER_RADIUS;
    // A preview point takes no input and does not register with the level, so it must return
    // before the registration below.
    if (preview) {
        area->input_pickable = false;
        return;
    }
    engine::detach(register_with_level());
}

engine::Task<> BuildPoint::register_with_level() {
    engine::Handle<Level> level = co_await Level::level_ready();
    if (Level* l = level.get()) l->register_build_point(*this);
}

// --- options --------------------------------------------------------------------------------------------

void BuildPoint::generate_options() {
    option_items.clear();
    option_items_made_ = false;
    if (FloatingOptionList* list = options_.get()) list->clear();
    engine::detach(fill_options());
}

engine::Task<> BuildPoint::fill_options() {
    // Each call takes a new serial before waiting. If generate_options runs again meanwhile, the
    // older task finds its serial outdated and stops; otherwise both would append to option_items
    // and the offer would appear twice.
    const uint64_t serial = ++options_serial_;
    engine::Handle<Level> level = co_await Level::level_ready();
    if (!options_ || serial != options_serial_) co_return;
    const TowerCatalogueLink& catalogue = TowerCatalogueLink::current();
    if (is_unlockable() && !unlocked) {
        OptionEntry entry;
        entry.type = Options::UNLOCK;
        option_items.push_back(entry);
    } else {
        for (const std::string& kind : catalogue.get_unlocked_towers()) {
            OptionEntry entry;
            entry.type = Options::BUILD_TOWER;
            entry.tower = kind;
            option_items.push_back(entry);
        }
    }
    // The list may have been opened while the offer was still empty, which already set this flag.
    // Clearing it lets make_option_items run again for the entries just added.
    option_items_made_ = false;
    // A list already open shows the new offer at once.
    if (FloatingOptionList* list = options_.get(); list && list->active) make_option_items();
    (void)level;
}

void BuildPoint::make_option_items() {
    FloatingOptionList* list = options_.get();
    if (!list || option_items_made_) return;
    option_items_made_ = true;
    auto make_item = [](std::string icon, std::string label, int64_t cost, engine::Color label_color) {
        auto item = std::make_unique<FloatingOptionItem>();
        item->type = FloatingOptionItem::Type::PURCHASABLE;
        item->icon_texture = std::move(icon);
        item->label = std::move(label);
        item->cost = cost;
        item->label_color = label_color;
        return item;
    };
    const TowerCatalogueLink& catalogue = TowerCatalogueLink::current();
    const engine::Color label_color =
        enchant == Enchants::Type::NONE ? WHITE : ColorUtils::lightened(Enchants::get_enchant_color(enchant), 0.25);
    // Iterates by reference because the new item's handle is stored in the entry, where
    // show_options and the double click later look it up.
    for (OptionEntry& entry : option_items) {
        if (entry.type == Options::UNLOCK) {
            entry.item = list->add_option(make_item(UNLOCK_ICON, "UNLOCK_BUILD_POINT", get_unlock_cost(), WHITE));
        } else if (entry.type == Options::BUILD_TOWER) {
            const std::string kind = entry.tower;
            entry.item = list->add_option(make_item(catalogue.get_icon(kind), catalogue.get_tower_name(kind, enchant),
                                                    catalogue.get_build_cost(kind), label_color));
            if (FloatingOptionItem* item = entry.item.get())
                item->hover_changed.connect([this, kind](bool on) { on_tower_item_hover(kind, on); }, this);
        }
    }
    for (const OptionEntry& entry : option_items) {
        FloatingOptionItem* item = entry.item.get();
        if (!item) continue;
        engine::Handle<FloatingOptionItem> item_handle(item);
        // Reads the cost from the item at call time, so a price changed by set_cost counts at
        // once. A cost of 0 is never affordable, which also covers the unlock price when no level
        // is active.
        item->can_afford_callback = [item_handle] {
            FloatingOptionItem* i = item_handle.get();
            Level* l = Level::get_active_level();
            return i && l && i->cost > 0 && l->get_current_gems() >= i->cost;
        };
        // The entry is captured by value, after its item was set, because buying an unlock empties
        // option_items through generate_options while this choice is being handled.
        item->chosen.connect([this, entry] { choose_option(entry); }, this);
    }
}

// Items are kept between openings, so their prices are read again each time; an unlock made
// elsewhere may have raised the price since the last showing.
void BuildPoint::show_options() {
    make_option_items();
    const TowerCatalogueLink& catalogue = TowerCatalogueLink::current();
    for (const OptionEntry& entry : option_items) {
        FloatingOptionItem* item = entry.item.get();
        if (!item) continue;
        if (entry.type == Options::BUILD_TOWER) item->set_cost(catalogue.get_build_cost(entry.tower));
        else if (entry.type == Options::UNLOCK) item->set_cost(get_unlock_cost());
    }
    if (FloatingOptionList* list = options_.get()) list->appear();
}

void BuildPoint::hide_options() {
    if (FloatingOptionList* list = options_.get()) list->disappear();
}

void BuildPoint::choose_option(const OptionEntry& entry) {
    hide_options();
    switch (entry.type) {
        case Options::BUILD_TOWER:
            // A failed build leaves the point active and visible, so the player can open the list
            // and try again.
            if (build_tower(entry.tower)) {
                active = false;
                show_ring(false);
                disable();
            }
            break;
        case Options::UNLOCK: buy_unlock(); break;
        default: break;
    }
}

void BuildPoint::buy_unlock() {
    Level* level = Level::get_active_level();
    // The gems are spent before anything changes, so a refused payment leaves the point locked.
    // unlock must then come before generate_options, since fill_options reads unlocked to choose
    // between the unlock item and the tower items.
    if (!level || !level->spend_gems(get_unlock_cost())) return;
    unlock();
    generate_options();
    play_grow();
}

void BuildPoint::play_grow() { CombatSound::play(Audio::sfx::GROW, get_global_position(), 1.0f, 1.2f, 10.0f); }

// Takes no gems itself; payment belongs to buy_unlock. The sprite spring is sent to full size
// because a locked point is drawn smaller.
void BuildPoint::unlock() {
    if (!is_unlockable()) return;
    LevelInterface::PlayerAction action;
    action.type = LevelInterface::ActionType::UNLOCK_BUILD_POINT;
    action.coords = coords;
    if (Level* level = Level::get_active_level()) level->register_action(action);
    unlocked = true;
    if (PolygonNode* s = sprite_.get()) s->set_color(WHITE);
    if (Spring* s = sprite_scale_spring_.get()) s->set_target(Vec2{1, 1});
}

// Checks run from cheapest to final: open point, active level, tower made, gems spent. If the
// payment is refused, the unique_ptr destroys the tower on return, and nothing was added to the
// level.
bool BuildPoint::build_tower(const std::string& tower_type) {
    if (!unlocked) return false;
    Level* level = Level::get_active_level();
    if (!level) return false;
    const TowerCatalogueLink& catalogue = TowerCatalogueLink::current();
    TowerCatalogueLink::TowerPlan plan;
    plan.kind = tower_type;
    // The tower becomes a child of the level, not of this point, so the position is converted to
    // the level's coordinates.
    plan.position = level->to_level_local(get_global_position());
    plan.enchant = enchant;
    plan.coords = coords;
    plan.build_point = get_instance_id();
    // Made before paying: a kind that cannot be made costs nothing.
    std::unique_ptr<engine::Node2D> tower = catalogue.instantiate(plan);
    if (!tower) {
        engine::log_warning("Build point: no tower of kind '" + tower_type + "' can be made; nothing is spent");
        return false;
    }
    if (!level->spend_gems(catalogue.get_build_cost(tower_type))) return false;
    level->add_child(std::move(tower));
    play_grow();
    return true;
}

void BuildPoint::enable() {
    active = true;
    show();
}

// Also sends the sprite's scale to 0. enable restores only the flag and the visibility, so appear
// is needed as well to bring the sprite back to size.
void BuildPoint::disable() {
    active = false;
    hide();
    if (Spring* s = sprite_scale_spring_.get()) s->set_target(Vec2{0, 0});
}

void BuildPoint::appear() {
    const float scale = float(get_sprite_scale());
    if (Spring* s = sprite_scale_spring_.get()) s->set_target(Vec2{scale, scale});
}

// Shrinks the sprite only; active and the node's visibility stay as they are, unlike in disable.
void BuildPoint::disappear() {
    if (Spring* s = sprite_scale_spring_.get()) s->set_target(Vec2{0, 0});
}

// --- preview, hover, select ------------------------------------------------------------------------------

void BuildPoint::on_tower_item_hover(const std::string& tower, bool on) {
    // The stats panel is given a real tower node, made with the preview flag, hidden, and added to
    // the level without spending gems. Leaving the item hands that node to end_preview, which
    // removes it after a delay.
    Level* level = Level::get_active_level();
    if (on) {
        if (!level) return;
        TowerCatalogueLink::TowerPlan plan;
        plan.kind = tower;
        plan.position = level->to_level_local(get_global_position());
        plan.enchant = enchant;
        plan.coords = coords;
        plan.preview = true;
        plan.build_point = get_instance_id();
        std::unique_ptr<engine::Node2D> made = TowerCatalogueLink::current().instantiate(plan);
        if (!made) return;
        made->hide();
        auto* shown = static_cast<engine::Node2D*>(level->add_child(std::move(made)));
        if (TowerStatsLink* panel = stats_panel()) panel->appear(*shown);
        preview_tower = engine::Handle<engine::Node2D>(shown);
        return;
    }
    if (engine::Node2D* shown = preview_tower.get()) engine::detach(end_preview(engine::Handle<engine::Node2D>(shown)));
}

engine::Task<> BuildPoint::end_preview(engine::Handle<engine::Node2D> shown) {
    // Moving to the next tower item within this time swaps the preview without closing the panel.
    co_await engine::wait_seconds(PREVIEW_HIDE_DELAY, true);
    // The panel closes only if it still shows this tower. Leaving item A and entering B within
    // 0.15 s makes B the panel's node, so when A's wait ends the panel stays open, preview_tower
    // keeps pointing at B, and only A is freed.
    if (TowerStatsLink* panel = stats_panel())
        if (shown && panel->active_node() == shown.get()) {
            panel->disappear();
            preview_tower.reset();
        }
    if (engine::Node2D* node = shown.get()) node->queue_free();
}

void BuildPoint::show_ring(bool show) {
    if (Spring* s = ring_scale_spring_.get()) s->set_target(show ? Vec2{1, 1} : Vec2{0, 0});
    if (Spring* s = ring_alpha_spring_.get()) s->set_target(show ? 0.9 : 0.0);
}

void BuildPoint::on_hover_entered() {
    // Recorded even while the list is open or the point is inactive, because on_list_disappeared
    // uses it to decide whether the ring should stay.
    hovered = true;
    if (!focused && active) show_ring(true);
}

void BuildPoint::on_hover_exited() {
    hovered = false;
    if (!focused && active) show_ring(false);
}

void BuildPoint::on_hover_input(const engine::InputEvent& event) {
    if (!event.is_action_pressed(SELECT_ACTION) || !active || !is_visible_in_tree()) return;
    // Must come before the double-click test, since the first showing is what creates the items
    // that the test looks up.
    show_options();
    const int64_t now = WallClock::now_msec();
    const int64_t since = now - last_click_time;
    last_click_time = now;
    // Two accepted presses at 1000 and 1200 ms are 200 ms apart and go on to the first item; at
    // 1000 and 1250 the gap equals the limit and the list merely opens. The empty check protects
    // the front() call below.
    if (focused || option_items.empty() || since >= DOUBLE_CLICK_MSEC) return;
    FloatingOptionItem* first = option_items.front().item.get();
    // An item the player cannot afford is not chosen, so the double click then does no more than a
    // single one.
    if (first && first->can_afford) first->choose();
}

void BuildPoint::on_list_appeared() {
    // While this is set, the hover handlers leave the ring alone, so moving the pointer onto the
    // list does not hide it.
    focused = true;
    static_signals.build_options_appeared.emit(get_instance_id());
    show_ring(true);
}

void BuildPoint::on_list_disappeared() {
    focused = false;
    // The ring stays if the pointer is still over the cell; on_hover_exited will hide it later,
    // now that focused is false.
    if (!hovered) show_ring(false);
    static_signals.build_options_disappeared.emit(get_instance_id());
}
