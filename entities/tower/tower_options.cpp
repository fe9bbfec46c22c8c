/*
 * Runs the menu and hover feedback of one tower: option lists, range ring, quick upgrade label and
 * stats panel. The constructor builds the child nodes; _ready then finds the parent tower, creates
 * the springs and connects the signals, stopping early for a preview or a missing tower. Clicks
 * open the main list, whose entries act on the tower or lead to the enchant and confirm lists. Two
 * flags tie this together: hovered follows the pointer, and focused, set while a list is open,
 * holds back hover changes until it closes. Actions that may free the tower are followed by a
 * handle check.
 */
#include "entities/tower/tower_options.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "effects/combat/explosion.h"
#include "effects/line_node.h"
#include "effects/spring.h"
#include "effects/transition.h"
#include "engine/core/log.h"
#include "engine/input/input_event.h"
#include "engine/scene/pick_area.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/translation.h"
#include "engine/widgets/label.h"
#include "entities/artifact/artifacts.h"
#include "entities/gem_stash/gem_stash.h"
#include "entities/tower/tower.h"
#include "entities/tower/towers.h"
#include "gameplay/damage/combat_sound.h"
#include "gameplay/enchant/enchants.h"
#include "gameplay/level/level.h"
#include "gameplay/level/level_world.h"
#include "gameplay/level/spawn_manager.h"
#include "gameplay/level/tower_catalogue_link.h"
#include "gameplay/level/tower_stats_link.h"
#include "ui/color_utils.h"
#include "ui/floating_option_list/floating_option_item.h"
#include "ui/floating_option_list/floating_option_list.h"
#include "ui/project_colors.h"
#include "utilities/build.h"
#include "utilities/services.h"
#include "utilities/shapes.h"
#include "utilities/string_utils.h"
#include "utilities/upgrade_values.h"
#include "utilities/wall_clock.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS(TowerOptions)

namespace {
using engine::Vec2;
using U = UpgradeId;
using Item = FloatingOptionItem;

// Callers always get a reference: without a registered catalogue they share one default-built
// Towers.
const Towers& towers() {
    if (Services* s = Services::current())
        if (Towers* t = s->find<Towers>()) return *t;
    static const Towers fallback;
    return fallback;
}

Artifacts* artifacts() {
    Services* s = Services::current();
    return s ? s->find<Artifacts>() : nullptr;
}

Build* build_flags() {
    Services* s = Services::current();
    return s ? s->find<Build>() : nullptr;
}

std::unique_ptr<Item> make_item(Item::Type type, std::string label, std::string icon) {
    auto item = std::make_unique<Item>();
    item->type = type;
    item->label = std::move(label);
    item->icon_texture = std::move(icon);
    return item;
}

// The name is set before the node joins its parent, so lookups by name work from the start. The
// cast is sound because add_child hands back the node just made as a T.
template <class T>
T* make_named(engine::Node& parent, const char* name) {
    auto node = std::make_unique<T>();
    node->set_name(name);
    return static_cast<T*>(parent.add_child(std::move(node)));
}
} // namespace

TowerOptions::TowerOptions() : engine::Node2D(NODE_NAME) { build_scene(); }
TowerOptions::~TowerOptions() = default;

// Relies on the name the constructor gives this node; renaming it would make this return null.
TowerOptions* TowerOptions::of(const Tower& tower) {
    return engine::object_cast<TowerOptions>(tower.get_node_or_null(NODE_NAME));
}

void TowerOptions::build_scene() {
    // A second call returns here, so the children are not created twice.
    if (hover_area_) return;
    auto* area = make_child<engine::PickArea>("HoverArea");
    area->radius = HOVER_RADIUS;
    hover_area_ = area;
    auto* ring = make_named<LineNode>(*this, "RangeLine");
    ring->set_closed(true);
    ring->set_width(4.0f);
    // Scale 0.75 and zero alpha are also the start values of the ring's springs in make_animators;
    // different values here would make the ring jump once they run.
    ring->set_scale({0.75f, 0.75f});
    ring->set_self_modulate(ring->get_self_modulate().with_alpha(0.0f));
    range_line_ = ring;
    // These names must match the three lookups below, which fill the list handles.
    for (const char* name : {"FloatingOptionList", "EnchantOptions", "ConfirmOptions"})
        make_named<FloatingOptionList>(*this, name);
    main_list_ = engine::object_cast<FloatingOptionList>(get_node_or_null("FloatingOptionList"));
    enchant_list_ = engine::object_cast<FloatingOptionList>(get_node_or_null("EnchantOptions"));
    confirm_list_ = engine::object_cast<FloatingOptionList>(get_node_or_null("ConfirmOptions"));
    auto confirm = make_item(Item::Type::REFUNDABLE, "CONFIRM", DEMOLISH_ICON);
    confirm->set_name("ConfirmOptionItem");
    auto cancel = make_item(Item::Type::PLAIN, "CANCEL", CANCEL_ICON);
    cancel->set_name("CancelOptionItem");
    // The confirm list is filled once, here, and its items are kept in handles because _ready
    // connects to them and refresh_confirm_amount writes the refund into the first.
    confirm_item_ = confirm_list_->add_option(std::move(confirm));
    cancel_item_ = confirm_list_->add_option(std::move(cancel));
    auto* quick = make_named<engine::Label>(*this, "QuickMenu");
    quick->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
    // Invisible and scaled to nothing, matching the starting values of the label's springs and
    // opacity transition.
    quick->set_modulate(quick->get_modulate().with_alpha(0.0f));
    quick->set_scale({0.0f, 0.0f});
    quick_menu_ = quick;
}

// --- start-up ----------------------------------------------------------------------------------

void TowerOptions::_ready() {
    tower = engine::Handle<Tower>(engine::object_cast<Tower>(get_parent()));
    ZIndex::set_layer(*this, ZIndex::TOWER, -1);
    if (engine::Label* quick = quick_menu_.get()) ZIndex::set_layer(*quick, ZIndex::UI, 1);
    Tower* t = tower.get();
    if (!t) {
        engine::log_warning("TowerOptions: not under a tower; the menu stays idle");
        return;
    }
    // A preview stops here: it gets no springs, no ring and no input, so the spring handles stay
    // empty and later code has to test them.
    if (t->preview) return;

    make_animators();
    generate_range_line();
    Level::static_signals.quick_menu_changed.connect(this, &TowerOptions::on_quick_menu_changed);
    engine::PickArea* area = hover_area_.get();
    if (is_mobile()) area->radius = MOBILE_HOVER_RADIUS;
    // Puts the pivot in the middle, so the label grows and shrinks about its centre and not its
    // corner.
    if (engine::Label* quick = quick_menu_.get()) quick->set_pivot_offset(quick->get_size() * 0.5f);
    // On mobile no hover signals are connected; opening and closing the main list calls the same
    // two handlers instead.
    if (!is_mobile()) {
        area->mouse_entered.connect(this, &TowerOptions::on_pointer_entered);
        area->mouse_exited.connect(this, &TowerOptions::on_pointer_left);
    }
    area->input_event.connect(this, &TowerOptions::on_hover_input);

    main_list_->appeared.connect(this, &TowerOptions::on_main_list_appeared);
    main_list_->disappeared.connect(this, &TowerOptions::on_main_list_disappeared);
    enchant_list_->appeared.connect(this, &TowerOptions::on_enchant_list_appeared);
    enchant_list_->disappeared.connect(this, &TowerOptions::on_enchant_list_disappeared);
    confirm_list_->appeared.connect([this] { focused = true; }, this);
    confirm_list_->disappeared.connect([this] { focused = false; }, this);
    confirm_item_->chosen.connect(this, &TowerOptions::confirm_demolish);
    cancel_item_->chosen.connect(this, &TowerOptions::hide_options);

    // Read once at start-up: the explode item exists only if the upgrade already had a value when
    // this node became ready.
    if (upgrade_values().get_value(U::DEMOLISH_EXPLOSION) > 0.0) {
        explode_item = confirm_list_->add_option(make_item(Item::Type::PLAIN, "EXPLODE_TOWER", EXPLODE_ICON), 1);
        if (Item* item = explode_item.get()) item->chosen.connect(this, &TowerOptions::explode);
    }
    // The ring's size depends on the tower's level, so it is rebuilt after each upgrade.
    t->upgraded.connect([this] { generate_range_line(); }, this);
    connect_level();
    set_physics_process(true);
    set_process_unhandled_input(true);
    engine::detach(apply_quick_menu_when_ready());
}

// Enemy spawns come through the level interface, but wave completion comes from the spawn manager,
// which only a real Level provides. Under any other level the second connection is not made.
void TowerOptions::connect_level() {
    LevelInterface* level = LevelInterface::of(this);
    if (!level) return;
    level->enemy_spawned.connect([this](engine::ObjectId) { on_enemy_spawned(); }, this);
    if (Level* real = Level::of(this))
        if (SpawnManager* spawns = real->get_spawn_manager())
            spawns->wave_completed.connect([this](int) { on_wave_completed(); }, this);
}

// The signal only reports changes, so a tower built while the quick menu is already on has to ask
// for the state once. It waits for the tower to be ready because the change works on the tower's
// own springs and sprite container.
engine::Task<> TowerOptions::apply_quick_menu_when_ready() {
    Tower* t = tower.get();
    if (!t) co_return;
    co_await t->tower_ready();
    on_quick_menu_changed(is_quick_menu_active());
}

// Creates the four springs and the fade from option objects that are reused. The callbacks hold
// handles instead of pointers, so a spring that outlives its node does nothing.
void TowerOptions::make_animators() {
    engine::Handle<LineNode> ring = range_line_;
    SpringOptions o;
    o.add_to = this;
    // Lets the springs keep moving while the scene tree is paused. It carries over to every spring
    // below, as does the stiffness.
    o.active_process_mode = engine::Node::ProcessMode::ALWAYS;
    o.stiffness = 200.0;
    o.damping = 14.0;
    o.start = Vec2{0.75f, 0.75f};
    o.target = Vec2{0.75f, 0.75f};
    o.animated_callback = [ring](const AnimatedValue& v) {
        if (LineNode* l = ring.get()) l->set_scale(v.as_vec2());
    };
    ring_scale_spring_ = Spring::create(o);

    // Only the fields that differ are set again, so this damping also applies to both label
    // springs. The start and target change from a vector to a number here and must match what the
    // callback reads.
    o.damping = 20.0;
    o.start = 0.0;
    o.target = 0.0;
    o.animated_callback = [ring](const AnimatedValue& v) {
        if (LineNode* l = ring.get()) l->set_self_modulate(l->get_self_modulate().with_alpha(float(v.as_number())));
    };
    ring_opacity_spring_ = Spring::create(o);

    engine::Handle<engine::Label> quick = quick_menu_;
    o.start = Vec2{0.0f, 0.0f};
    o.target = Vec2{0.0f, 0.0f};
    o.animated_callback = [quick](const AnimatedValue& v) {
        if (engine::Label* q = quick.get()) q->set_scale(v.as_vec2());
    };
    quick_menu_scale_spring_ = Spring::create(o);
    // Start and target are still the zero vector from the scale spring; only the callback is new.
    o.animated_callback = [quick](const AnimatedValue& v) {
        // Subtracting half the size makes the spring's value the centre of the label, so it stays
        // centred when its text changes width.
        if (engine::Label* q = quick.get()) q->set_position(v.as_vec2() - q->get_size() * 0.5f);
    };
    quick_menu_position_spring_ = Spring::create(o);

    TransitionOptions fade;
    fade.add_to = this;
    fade.start = 0.0;
    fade.target = 0.0;
    fade.duration = 0.15;
    fade.animated_callback = [quick](const AnimatedValue& v) {
        if (engine::Label* q = quick.get()) q->set_modulate(q->get_modulate().with_alpha(float(v.as_number())));
    };
    quick_menu_opacity_ = Transition::create(fade);
}

// --- the main list -------------------------------------------------------------------------------

void TowerOptions::setup_options() {
    Tower* t = tower.get();
    FloatingOptionList* list = main_list_.get();
    if (!t || !list || options_set_up_) return;
    options_set_up_ = true;
    const UpgradeValues& up = upgrade_values();
    // The callbacks copy this handle rather than the raw pointer, so they can notice that the
    // tower is gone.
    engine::Handle<Tower> th = tower;

    {
        auto made = make_item(Item::Type::PURCHASABLE, "UPGRADE_TOWER", UPGRADE_ICON);
        made->can_afford_callback = [th] { return th && towers().can_afford_upgrade_tower(*th); };
        made->cost = towers().get_upgrade_cost(*t);
        upgrade_item = list->add_option(std::move(made));
        OptionEntry e;
        e.item = upgrade_item;
        e.is_available = [] { return upgrade_values().is_bought(U::TOWER_UPGRADE_UNLOCK); };
        e.get_cost = [th]() -> int64_t { return th ? towers().get_upgrade_cost(*th) : -1; };
        // This entry has to be the first one: a double click on the tower chooses options.front(),
        // which is meant to be the upgrade.
        options.push_back(e);
        if (Item* item = upgrade_item.get()) {
            item->hover_changed.connect(this, &TowerOptions::on_upgrade_hover);
            item->chosen.connect(this, &TowerOptions::choose_upgrade);
        }
    }
    {
        enchant_item = list->add_option(make_item(Item::Type::PLAIN, "ENCHANT_TOWER", ENCHANT_ICON));
        OptionEntry e;
        e.item = enchant_item;
        // The entry needs a tower without an enchant and at least one artifact in stock; with no
        // artifact service it counts as unavailable.
        e.is_available = [th] {
            Artifacts* stock = artifacts();
            return th && th->enchant == Enchants::Type::NONE && stock && stock->has_available_temporary_artifacts();
        };
        options.push_back(e);
        if (Item* item = enchant_item.get())
            item->chosen.connect(
                [this] {
                    // Rebuilt on each opening, so it shows current counts. The main list is told
                    // to close before the enchant list opens because closing clears focused and
                    // opening sets it.
                    generate_enchant_options();
                    if (FloatingOptionList* main = main_list_.get()) main->disappear();
                    if (FloatingOptionList* enchants = enchant_list_.get()) enchants->appear();
                },
                this);
    }
    // Offered only on mobile, for arrow towers with the upgrade. The alternative select action
    // does the same job through _unhandled_input.
    if (is_mobile() && t->type == TowerType::ARROW && up.is_bought(U::ARROW_TOWER_DISABLE)) {
        disable_item = list->add_option(make_item(Item::Type::PLAIN, "STOP_FIRING", STOP_FIRING_ICON));
        OptionEntry e;
        e.item = disable_item;
        e.is_available = [] { return true; };
        options.push_back(e);
        if (Item* item = disable_item.get()) item->chosen.connect(this, &TowerOptions::toggle_firing_from_menu);
    }
    {
        demolish_item = list->add_option(make_item(Item::Type::PLAIN, "DEMOLISH_TOWER", DEMOLISH_ICON));
        OptionEntry e;
        e.item = demolish_item;
        e.is_available = [] { return upgrade_values().is_bought(U::TOWER_DEMOLISH_UNLOCK); };
        options.push_back(e);
        if (Item* item = demolish_item.get())
            item->chosen.connect(
                [this] {
                    if (FloatingOptionList* main = main_list_.get()) main->disappear();
                    if (FloatingOptionList* confirm = confirm_list_.get()) confirm->appear();
                    // The refund can have changed since the list was last open, so the amount is
                    // fetched again on each opening.
                    refresh_confirm_amount();
                },
                this);
    }
    LevelInterface* level = t->get_level();
    // If the menu is filled in the middle of a wave, the spawn that would have disabled this entry
    // came before the entry existed, so the state is applied here.
    if (level && level->is_any_wave_in_progress() && !up.is_bought(U::DEMOLISH_UNRESTRICTED)) set_demolish_enabled(false);

    options_available = 0;
    for (const OptionEntry& e : options) options_available += e.is_available() ? 1 : 0;
    update_options();
}

void TowerOptions::update_options() {
    // Recounted on every refresh: an entry that became available (an artifact given back)
    // or unavailable (the last artifact used on another tower) counts at once.
    int available = 0;
    for (const OptionEntry& e : options) {
        Item* item = e.item.get();
        if (!item) continue;
        // Only entries with a cost function are repriced, which here means the upgrade, whose
        // price changes with the tower's level.
        if (e.get_cost) item->set_cost(e.get_cost());
        const bool on = e.is_available && e.is_available();
        item->set_available(on);
        available += on ? 1 : 0;
    }
    options_available = available;
}

// Refreshes before deciding, because the count from the last refresh may be out of date. With
// nothing available the list is not opened at all.
void TowerOptions::show_options() {
    update_options();
    if (options_available == 0) return;
    if (FloatingOptionList* list = main_list_.get()) list->appear();
}

// Asks all three lists to close, whichever is open. Clearing focused first means their closing
// handlers already find the tower unfocused.
void TowerOptions::hide_options() {
    focused = false;
    for (FloatingOptionList* list : {main_list_.get(), enchant_list_.get(), confirm_list_.get()})
        if (list) list->disappear();
}

// Debug items are added to the list but not to options, so they do not count as available: with no
// regular option available the list still stays closed.
void TowerOptions::add_debug_option(const DebugOption& option) {
    if (is_release_build()) return;
    FloatingOptionList* list = main_list_.get();
    if (!list) return;
    Item* item = list->add_option(make_item(Item::Type::PLAIN, option.text, option.icon_texture));
    std::function<void()> callback = option.callback;
    if (!callback) callback = [] { engine::log_info("debug option chosen"); };
    item->chosen.connect(
        [this, callback] {
            callback();
            hide_options();
        },
        this);
}

// Hovering the upgrade shows the next level's figures and ring size; leaving it restores the
// current ones.
void TowerOptions::on_upgrade_hover(bool on) {
    Tower* t = tower.get();
    if (!t) return;
    preview_upgrade_stats(*t, on);
    generate_range_line(on);
}

void TowerOptions::choose_upgrade() {
    Tower* t = tower.get();
    if (!t) return;
    // Upgrading may free this menu, so the handle is checked before any member is used, and the
    // tower is read again afterwards.
    engine::Handle<TowerOptions> self(this);
    t->upgrade();
    if (!self) return;
    hide_options();
    // Hovering the entry switched the upgrade figures on, so they are switched off again here.
    if (Tower* upgraded = tower.get()) preview_upgrade_stats(*upgraded, false);
}

void TowerOptions::toggle_firing_from_menu() {
    handle_alternative_select();
    Tower* t = tower.get();
    Item* item = disable_item.get();
    if (!t || !item) return;
    // The entry names what the next tap will do: a stopped tower shows resume. The flag is read
    // after the toggle, so if the tower refused to change, the label stays correct.
    item->set_icon(t->disabled ? RESUME_FIRING_ICON : STOP_FIRING_ICON);
    item->set_label(t->disabled ? "RESUME_FIRING" : "STOP_FIRING");
}

void TowerOptions::handle_alternative_select() {
    Tower* t = tower.get();
    if (!t) return;
    // Both calls return without effect when the tower cannot be stopped, so no test is needed
    // here.
    if (t->disabled) t->enable_tower();
    else t->disable_tower();
}

// --- enchanting ------------------------------------------------------------------------------------

void TowerOptions::generate_enchant_options() {
    FloatingOptionList* list = enchant_list_.get();
    Artifacts* stock = artifacts();
    if (!list) return;
    // Clearing first keeps a second opening from listing every kind twice.
    list->clear_options();
    if (!stock) {
        engine::log_warning("TowerOptions: no Artifacts service; the enchant list stays empty");
        return;
    }
    int index = 0;
    for (const auto& [kind, count] : stock->get_temporary_artifacts()) {
        auto made = make_item(Item::Type::PLAIN, Enchants::get_enchant_name(kind), Enchants::get_artifact_option_icon(kind));
        made->icon_color = Enchants::get_enchant_color(kind);
        // Sides alternate from the left: index 0 left, 1 right, 2 left. Kinds with none in stock
        // still take a place, so an item keeps its side when its count reaches zero.
        made->side = index % 2 == 0 ? FloatingOptionSide::LEFT : FloatingOptionSide::RIGHT;
        ++index;
        Item* item = list->add_option(std::move(made));
        if (!item) continue;
        if (count <= 0) item->disable();
        // The lambdas below outlive the loop and need their own copy of the kind.
        const Enchants::Type chosen_kind = kind;
        item->hover_changed.connect(
            [this, chosen_kind](bool on) {
                if (on) show_preview_tower(chosen_kind);
                else hide_preview_tower();
            },
            this);
        item->chosen.connect([this, chosen_kind] { choose_enchant(chosen_kind); }, this);
    }
}

// Checks everything before anything is changed: a missing tower or stock, the NONE kind, an
// existing enchant or an empty count all return false with nothing used.
bool TowerOptions::choose_enchant(Enchants::Type enchant) {
    Tower* t = tower.get();
    Artifacts* stock = artifacts();
    if (!t || !stock || enchant == Enchants::Type::NONE) return false;
    // The list greys out empty kinds; a tower keeps the one enchant it has.
    if (t->enchant != Enchants::Type::NONE || stock->get_temporary_artifact_count(enchant) <= 0) {
        engine::log_warning("TowerOptions: this tower cannot take that enchant now; nothing is used");
        return false;
    }
    // Adding the enchant may free the menu or the tower, so both are tested before the indicator,
    // the sound and the stock are touched.
    engine::Handle<TowerOptions> self(this);
    t->enchant = enchant;
    Enchants::add_enchant_to_tower(*t, enchant, true);
    if (!self || !tower) return true;
    tower->add_enchant_indicator();
    CombatSound::play(Audio::sfx::ARTIFACT, tower->get_global_position(), 0.8f, 1.2f, -10.0f);
    stock->use_temporary_artifact(enchant);
    hide_options();
    return true;
}

// Adds a hidden copy of the tower, with the enchant applied, to the level so that the stats panel
// can show its figures.
void TowerOptions::show_preview_tower(Enchants::Type enchant) {
    Tower* t = tower.get();
    LevelInterface* level = t ? t->get_level() : nullptr;
    if (!level) return;
    // Made the way a build point makes its previews, so the preview is the kind's own scene.
    TowerCatalogueLink::TowerPlan plan;
    plan.kind = std::string(Towers::get_tower_string_id(t->type));
    // The copy becomes a child of the level node, so its position has to be in that node's
    // coordinates.
    plan.position = level->to_level_local(t->get_global_position());
    plan.enchant = enchant;
    plan.coords = t->coords;
    plan.preview = true;
    std::unique_ptr<engine::Node2D> made = TowerCatalogueLink::current().instantiate(plan);
    auto* made_tower = engine::object_cast<Tower>(made.get());
    // If nothing usable was made, the unique_ptr still owns the result and frees it on return.
    if (!made_tower) return;
    made_tower->hide();
    // Gives the copy the real tower's upgrade level, so the figures shown differ only by the
    // enchant.
    made_tower->level = t->level;
    auto* shown = static_cast<Tower*>(level->get_level_node()->add_child(std::move(made)));
    // An earlier preview may still be waiting to be removed. Its end_preview call holds its own
    // handle, so replacing this one does not lose it.
    preview_tower = engine::Handle<Tower>(shown);
    if (Level* real = Level::of(this))
        if (TowerStatsLink* panel = real->get_tower_stats()) panel->appear(*shown);
}

void TowerOptions::hide_preview_tower() {
    if (!preview_tower) return;
    engine::detach(end_preview(preview_tower));
}

engine::Task<> TowerOptions::end_preview(engine::Handle<Tower> shown) {
    // Moving on to the next kind within this time swaps the preview without closing the panel.
    co_await engine::wait_seconds(PREVIEW_HIDE_DELAY, true);
    Level* real = Level::of(this);
    TowerStatsLink* panel = real ? real->get_tower_stats() : nullptr;
    // Suppose the pointer moves from kind A to kind B within the delay. When A's wait ends, the
    // panel is already showing B, so this is skipped: the panel stays open, preview_tower keeps B,
    // and only A is freed below. Without a panel, the handle alone is tidied.
    if (shown && (!panel || panel->active_node() == shown.get())) {
        if (panel) panel->disappear();
        if (preview_tower.refers_to(shown.get())) preview_tower.reset();
    }
    if (Tower* node = shown.get()) node->queue_free();
}

// --- demolish --------------------------------------------------------------------------------------------

void TowerOptions::confirm_demolish() {
    // Demolishing may take this menu with it, so the lists are closed only if the menu is still
    // there.
    engine::Handle<TowerOptions> self(this);
    if (Tower* t = tower.get()) t->demolish(true);
    if (self) hide_options();
}

void TowerOptions::explode() {
    Tower* t = tower.get();
    if (!t) return;
    engine::Handle<TowerOptions> self(this);
    if (LevelWorld* world = LevelWorld::of(t)) {
        ExplosionOptions o;
        // The damage grows with the refund given up: a refund of 50 and an upgrade value of 2 give
        // 100. It has to be computed before the tower is demolished, as do the position and the
        // source.
        o.base_damage = double(t->get_refund_amount()) * upgrade_values().get_value(U::DEMOLISH_EXPLOSION);
        o.damage_variance = 0.0;
        o.base_radius = EXPLOSION_BASE_RADIUS;
        o.source = engine::Handle<engine::Node>(t);
        Explosion::explode_at(*world, t->get_global_position(), ExplosionEntity(o));
    } else {
        engine::log_warning("TowerOptions: no level world; the tower is demolished without its explosion");
    }
    // The gems are traded for the damage: no refund.
    if (Tower* still = tower.get()) still->demolish(false);
    if (self) hide_options();
}

void TowerOptions::set_demolish_enabled(bool enabled) {
    // The confirm item is switched along with the menu entry, so a confirm list left open when a
    // wave starts cannot be used either.
    for (Item* item : {demolish_item.get(), confirm_item_.get()}) {
        if (!item) continue;
        if (enabled) item->enable();
        else item->disable();
    }
}

void TowerOptions::refresh_confirm_amount() {
    Item* confirm = confirm_item_.get();
    Tower* t = tower.get();
    // The item is of the refundable type, so the number set as its cost is what the player gets
    // back.
    if (confirm && t) confirm->set_cost(t->get_refund_amount());
}

engine::Task<> TowerOptions::refresh_confirm_amount_next_step() {
    // By then the tower has marked itself as having fought, so the lowered refund shows.
    co_await engine::next_physics_frame();
    refresh_confirm_amount();
}

// Runs on every spawn, not only the first of a wave. With the unrestricted upgrade the demolish
// entries stay enabled and nothing is refreshed.
void TowerOptions::on_enemy_spawned() {
    if (upgrade_values().is_bought(U::DEMOLISH_UNRESTRICTED)) return;
    set_demolish_enabled(false);
    engine::detach(refresh_confirm_amount_next_step());
}

void TowerOptions::on_wave_completed() {
    Tower* t = tower.get();
    LevelInterface* level = t ? t->get_level() : nullptr;
    // Waves can overlap: finishing one while another is still running leaves demolishing blocked
    // until the last one is done.
    if (level && level->is_any_wave_in_progress()) return;
    set_demolish_enabled(true);
    refresh_confirm_amount();
}

// --- clicks, hover, list state -------------------------------------------------------------------------

void TowerOptions::on_hover_input(const engine::InputEvent& event) {
    if (event.is_action_pressed(SELECT_ACTION)) on_click();
}

// In quick mode a click upgrades at once and no list opens. Otherwise it opens the main list, and
// a second click soon after chooses the first option, the upgrade.
void TowerOptions::on_click() {
    Tower* t = tower.get();
    if (!t) return;
    if (is_quick_menu_active()) {
        engine::Handle<TowerOptions> self(this);
        if (t->upgrade()) {
            if (!self) return;
            // Knocks the label's scale down by 0.15, for example from 1 to 0.85, and leaves the
            // target alone, so the spring brings it back as a small bounce.
            if (Spring* s = quick_menu_scale_spring_.get()) s->set_value(s->get_value().as_vec2() - Vec2{0.15f, 0.15f});
        }
        if (!self) return;
        update_quick_menu();
        // The pointer is still on the tower after the upgrade, so the figures are shown again for
        // the level that now comes next.
        if (Tower* upgraded = tower.get()) preview_upgrade_stats(*upgraded, true);
        return;
    }
    show_options();
    const int64_t now = WallClock::now_msec();
    const int64_t since = now - last_click_time;
    // Stored before the test below, so each click is measured from the one before it. A gap of
    // exactly DOUBLE_CLICK_MSEC is already too long.
    last_click_time = now;
    if (focused || options_available <= 0 || options.empty() || since >= DOUBLE_CLICK_MSEC) return;
    // The second click closed the list before it reached the tower, so nothing is focused.
    Item* first = options.front().item.get();
    if (first && first->can_afford) first->choose();
}

void TowerOptions::_unhandled_input(const engine::InputEvent& event) {
    // Input arrives here wherever the pointer is, so hovered limits the action to the tower under
    // it.
    if (!hovered || !event.is_action_pressed(SELECT_ALTERNATIVE_ACTION)) return;
    handle_alternative_select();
}

void TowerOptions::on_pointer_entered() {
    // Updated even while a list is open, because tidy_after_close reads it to decide whether the
    // hover look should stay.
    hovered = true;
    if (focused) return;
    if (Tower* t = tower.get())
        if (Spring* s = t->get_scale_spring()) s->set_target(Vec2{0.9f, 0.9f});
    range_line_appear();
    show_stats(true);
    if (is_quick_menu_active()) {
        set_quick_menu_opacity(1.0);
        if (Tower* upgraded = tower.get()) preview_upgrade_stats(*upgraded, true);
    }
}

void TowerOptions::on_pointer_left() {
    hovered = false;
    // While a list is open the tower keeps its hover look; tidy_after_close removes it later if
    // the pointer has not come back.
    if (focused) return;
    if (Tower* t = tower.get())
        if (Spring* s = t->get_scale_spring()) s->set_target(Vec2{1.0f, 1.0f});
    range_line_disappear();
    if (is_quick_menu_active()) set_quick_menu_opacity(0.9);
    show_stats(false);
}

void TowerOptions::preview_upgrade_stats(Tower& t, bool show) {
    Level* level = Level::of(this);
    TowerStatsLink* panel = level ? level->get_tower_stats() : nullptr;
    if (!panel) return;
    if (show) panel->show_upgrade_stats(t);
    else panel->hide_upgrade_stats(t);
}

void TowerOptions::show_stats(bool show) {
    Level* level = Level::of(this);
    TowerStatsLink* panel = level ? level->get_tower_stats() : nullptr;
    Tower* t = tower.get();
    if (!panel || !t) return;
    if (show) panel->appear(*t);
    else if (panel->active_node() == t) panel->disappear();
}

// Does what on_pointer_left skipped while a list had focus. If the pointer is over the tower
// again, the hover look is kept.
void TowerOptions::tidy_after_close() {
    if (hovered) return;
    if (Tower* t = tower.get())
        if (Spring* s = t->get_scale_spring()) s->set_target(Vec2{1.0f, 1.0f});
    range_line_disappear();
    show_stats(false);
}

void TowerOptions::on_main_list_appeared() {
    static_signals.tower_options_appeared.emit(get_instance_id());
    // Stands in for the missing hover on mobile. It has to run before focused is set, since
    // on_pointer_entered returns early when focused is true.
    if (is_mobile()) on_pointer_entered();
    focused = true;
}

void TowerOptions::on_main_list_disappeared() {
    // Cleared first for the same reason: on_pointer_left would otherwise return before hiding the
    // ring and the panel.
    focused = false;
    if (is_mobile()) on_pointer_left();
    static_signals.tower_options_disappeared.emit(get_instance_id());
    tidy_after_close();
}

void TowerOptions::on_enchant_list_appeared() { focused = true; }

void TowerOptions::on_enchant_list_disappeared() {
    focused = false;
    tidy_after_close();
}

// --- the ring ----------------------------------------------------------------------------------------------

void TowerOptions::generate_range_line(bool upgraded) {
    Tower* t = tower.get();
    LineNode* ring = range_line_.get();
    if (!t || !ring) return;
    const int for_level = upgraded ? t->level + 1 : t->level;
    const double range = t->get_fire_range(for_level);
    if (range <= 0.0) {
        ring->hide();
        return;
    }
    ring->show();
    constexpr double TAU = 2.0 * std::numbers::pi;
    // The radius is adjusted so that a whole number of dashes fits and the ring closes without a
    // cut one. With a dash length of 20, a range of 100 gives 628.3 / 20 = 31.4, rounded to 31
    // dashes and a radius of about 98.7. At least one dash is kept.
    const double dashes = std::max(1.0, std::round(TAU * range / RANGE_LINE_DASH_LENGTH));
    const double radius = dashes * RANGE_LINE_DASH_LENGTH / TAU;
    // The first ring has no earlier radius and appears without this animation. Because radii move
    // in whole dashes, a small change in range can give the same radius and no movement.
    if (range_line_radius > 0.0 && radius != range_line_radius) {
        // Grows or shrinks visibly from the old size.
        if (Spring* s = ring_scale_spring_.get()) {
            // The points are made at the new size, so the scale starts at the old size relative to
            // it: going from 100 to 125 starts at 0.8 and settles at 1.
            const float from = float(range_line_radius / radius);
            s->set_value(Vec2{from, from});
            s->set_target(Vec2{1.0f, 1.0f});
        }
    }
    range_line_radius = radius;
    const engine::Color base = upgraded ? ProjectColors::HIGHLIGHTED_FOREGROUND_2 : ProjectColors::SUBTLE_FOREGROUND;
    ring->set_default_color(ColorUtils::lightened(base, 0.25));
    ring->set_points(Shapes::circle(float(radius), RANGE_LINE_SEGMENTS));
}

void TowerOptions::range_line_appear() {
    // Each request takes a new number, and the delayed part acts only if its number is still the
    // latest. Sweeping the pointer quickly across a tower therefore never shows its ring.
    const int nonce = ++range_line_appear_nonce;
    engine::detach(range_line_appear_later(nonce));
}

engine::Task<> TowerOptions::range_line_appear_later(int nonce) {
    co_await engine::wait_seconds(RANGE_LINE_APPEAR_DELAY, true);
    if (nonce != range_line_appear_nonce) co_return;
    if (Spring* s = ring_opacity_spring_.get()) s->set_target(RANGE_LINE_OPACITY);
    if (Spring* s = ring_scale_spring_.get()) s->set_target(Vec2{1.0f, 1.0f});
}

void TowerOptions::range_line_disappear() {
    // Cancels an appearance that is still waiting; without this the ring could show up after the
    // pointer had left.
    ++range_line_appear_nonce;
    if (Spring* s = ring_opacity_spring_.get()) s->set_target(0.0);
    if (Spring* s = ring_scale_spring_.get()) s->set_target(Vec2{0.75f, 0.75f});
}

void TowerOptions::_physics_process(double delta) {
    LineNode* ring = range_line_.get();
    // An invisible ring is not turned, which spares the work for towers nobody is pointing at.
    if (!ring || ring->get_self_modulate().a <= 0.0f) return;
    // A full turn in 64 s.
    ring->set_rotation(ring->get_rotation() + float(std::numbers::pi / 32.0 * delta));
}

// --- quick menu ------------------------------------------------------------------------------------------------

bool TowerOptions::is_quick_menu_active() const {
    Level* level = Level::of(this);
    return level && level->quick_menu_active;
}

void TowerOptions::on_quick_menu_changed(bool active) {
    Tower* t = tower.get();
    if (!t || t->preview) return;
    if (active) {
        update_quick_menu();
        // The tower shrinks to half size and its sprites move to make room for the label, which
        // rises above it. The other branch undoes each of these steps.
        if (Spring* s = t->get_quick_menu_container_scale_spring()) s->set_target(Vec2{0.5f, 0.5f});
        if (engine::Node2D* sprites = t->get_sprite_container()) sprites->set_position({0.0f, QUICK_MENU_SPRITE_DROP});
        // Quick mode shows the range the next upgrade would give, since a click buys it directly.
        generate_range_line(true);
        if (Spring* s = quick_menu_scale_spring_.get()) s->set_target(Vec2{1.0f, 1.0f});
        if (Spring* s = quick_menu_position_spring_.get()) s->set_target(Vec2{0.0f, -QUICK_MENU_RAISE});
        set_quick_menu_opacity(0.9);
        // Ends any earlier connection before making a new one, so switching the mode on twice does
        // not update the label twice for each gem change.
        gems_connection_ = {};
        if (Level* level = Level::of(this))
            gems_connection_ = level->gems_changed.connect_scoped([this](int64_t) { update_quick_menu(); }, this);
    } else {
        generate_range_line(false);
        if (Spring* s = t->get_quick_menu_container_scale_spring()) s->set_target(Vec2{1.0f, 1.0f});
        if (engine::Node2D* sprites = t->get_sprite_container()) sprites->set_position({0.0f, 0.0f});
        if (Spring* s = quick_menu_scale_spring_.get()) s->set_target(Vec2{0.2f, 0.2f});
        if (Spring* s = quick_menu_position_spring_.get()) s->set_target(Vec2{0.0f, 0.0f});
        set_quick_menu_opacity(0.0);
        gems_connection_ = {};
    }
}

void TowerOptions::update_quick_menu() {
    Tower* t = tower.get();
    engine::Label* label = quick_menu_.get();
    if (!t || !label) return;
    const Towers& catalogue = towers();
    // At the highest level there is no next level or price to show, so a fixed text is used.
    if (catalogue.is_max_level(t->type, t->level)) {
        label->set_text(engine::tr(Item::MAX_LEVEL_KEY));
    } else {
        char text[96];
        // At level 2 with a cost of 150 this gives "2[small_arrow_icon]3", a line break and
        // "[coin_icon]150", which format_bbcode then processes. snprintf cuts the text at the
        // buffer's size instead of writing past it.
        std::snprintf(text, sizeof text, "%d[small_arrow_icon]%d\n[coin_icon]%lld", t->level, t->level + 1,
                      static_cast<long long>(catalogue.get_upgrade_cost(*t)));
        label->set_text(StringUtils::format_bbcode(text));
    }
    // Dims the label when the upgrade is not affordable. It uses self_modulate because the fade
    // transition writes modulate; with both on one property, each would overwrite the other.
    label->set_self_modulate(label->get_self_modulate().with_alpha(catalogue.can_afford_upgrade_tower(*t) ? 1.0f : 0.5f));
}

void TowerOptions::set_quick_menu_opacity(double opacity) {
    if (Transition* tr = quick_menu_opacity_.get()) tr->set_target(opacity);
}

// --- flags -----------------------------------------------------------------------------------------------------------

bool TowerOptions::is_mobile() const {
    Build* b = build_flags();
    return b && b->is_mobile;
}

bool TowerOptions::is_release_build() const {
    Build* b = build_flags();
    return b && b->is_build;
}
