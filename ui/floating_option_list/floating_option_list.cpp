/*
 * Gathers option items into two columns, one on each side of an owner's point, and opens and
 * closes them together. Items go into a column when they are added, but their content is built
 * only at the first opening. Set-up waits for the level, remembers the owner, then moves the list
 * onto a screen-space layer shared by the lists. From then on the list reads the owner's position
 * on each opening and follows its removal by signal. Opening and closing are guarded by flags, a
 * wall-clock time and a serial, because the waits outlast the calls that start them.
 */
#include "ui/floating_option_list/floating_option_list.h"

#include "effects/audio.h"
#include "engine/input/input_event.h"
#include "engine/scene/canvas_item.h"
#include "engine/scene/node2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/world_picker.h"
#include "engine/widgets/v_box_container.h"
#include "gameplay/level/level.h"
#include "utilities/services.h"
#include "utilities/wall_clock.h"
#include "utilities/window_manager.h"

ENGINE_REGISTER_CLASS(FloatingOptionList)

namespace {
using engine::Vec2;
/// Gap between the owner's point and each column.
constexpr float COLUMN_GAP = 60.0f;

bool is_portrait_layout() {
    Services* s = Services::current();
    WindowManager* wm = s ? s->find<WindowManager>() : nullptr;
    return wm && wm->is_portrait();
}
} // namespace

FloatingOptionList::FloatingOptionList() {
    set_name("FloatingOptionList");
    set_mouse_filter(MouseFilter::IGNORE);
    set_process_mode(ProcessMode::ALWAYS);
}

FloatingOptionList::~FloatingOptionList() = default;

void FloatingOptionList::build_scene() {
    // `right_` doubles as the built mark, so both add_option overloads can call this every time
    // and the columns are made once.
    if (right_) return;
    auto* right = make_child<engine::VBoxContainer>();
    right->set_name("ListContainer");
    right->set_mouse_filter(MouseFilter::IGNORE);
    right_ = right;
    auto* left = make_child<engine::VBoxContainer>();
    left->set_name("ListContainerLeft");
    left->set_mouse_filter(MouseFilter::IGNORE);
    left_ = left;
}

void FloatingOptionList::_ready() {
    hide();
    set_process_unhandled_input(true);
    engine::detach(set_up());
}

engine::Task<> FloatingOptionList::set_up() {
    engine::Handle<Level> level = co_await Level::level_ready();
    // Must be read before the move to the canvas layer, after which get_parent() no longer gives
    // the owner.
    original_parent = engine::Handle<engine::Node2D>(engine::object_cast<engine::Node2D>(get_parent()));
    // Items placed in the scene, beside the columns, go into their columns.
    std::vector<engine::Handle<FloatingOptionItem>> placed;
    // Collected first because add_option reparents: with items at 0 and 1, moving the first out
    // would shift the second to 0 while the index went on to 1, skipping it.
    for (int i = 0; i < get_child_count(); ++i)
        if (auto* item = engine::object_cast<FloatingOptionItem>(get_child(i))) placed.emplace_back(item);
    for (const auto& h : placed)
        if (FloatingOptionItem* item = h.get()) add_option(item);
    ensure_canvas_layer();
    engine::Handle<FloatingOptionList> self(this);
    // Once moved to the layer the list is no longer the owner's child and would outlive it; this
    // ties their lifetimes again.
    if (engine::Node2D* owner = original_parent.get())
        owner->tree_exiting.connect([self] {
            if (FloatingOptionList* l = self.get()) l->queue_free();
        });
    // The lists do not move with the world: each is placed in screen space when it opens.
    if (engine::SceneTree* tree = get_tree())
        tree->call_deferred([self] {
            // The list or the layer may have gone before the deferred call runs, so both are
            // looked up again.
            FloatingOptionList* l = self.get();
            engine::CanvasLayer* layer = canvas_layer.get();
            if (l && layer && l->get_parent() != layer && !l->is_queued_for_deletion()) l->reparent(layer);
        });
    (void)level;
}

void FloatingOptionList::ensure_canvas_layer() {
    Level* level = Level::get_active_level();
    if (!level) return;
    if (engine::CanvasLayer* layer = canvas_layer.get()) {
        if (level->is_ancestor_of(layer)) return;
        layer->queue_free();  // an earlier level's
    }
    auto* layer = level->make_child<engine::CanvasLayer>(CANVAS_LAYER_NAME);
    layer->layer = CANVAS_LAYER;
    canvas_layer = engine::Handle<engine::CanvasLayer>(layer);
}

// In portrait the owner's world x decides and the request is ignored: x = -120 gives RIGHT, x = 80
// gives LEFT, and 0 or no owner also gives LEFT. The result is stored in the item when it is
// added; opening does not work it out again.
FloatingOptionList::Side FloatingOptionList::get_forced_side(Side requested_side) const {
    if (!is_portrait_layout()) return requested_side;
    const engine::Node2D* owner = original_parent.get();
    const float x = owner ? owner->get_global_position().x : 0.0f;
    return x < 0.0f ? Side::RIGHT : Side::LEFT;
}

void FloatingOptionList::add_option(FloatingOptionItem* item, int child_index) {
    if (!item) return;
    build_scene();
    item->side = get_forced_side(item->side);
    engine::VBoxContainer* column = item->side == Side::LEFT ? left_.get() : right_.get();
    if (!column) return;
    if (item->get_parent() != column) {
        // This overload only moves an item that already has a parent; a parentless one must come
        // through the unique_ptr overload, which passes on ownership.
        if (item->get_parent()) item->reparent(column);
        else return;
    }
    column->move_child(item, column->get_child_count() - 1);
    if (item->side == Side::LEFT && child_index != -1) column->move_child(item, child_index);
    item->setup_side_styles();
    if (opened_) item->build_content();
}

// The column takes ownership; the returned pointer is only borrowed. `child_index` counts for the
// left column alone, and -1 leaves the item last.
FloatingOptionItem* FloatingOptionList::add_option(std::unique_ptr<FloatingOptionItem> item, int child_index) {
    if (!item) return nullptr;
    build_scene();
    item->side = get_forced_side(item->side);
    engine::VBoxContainer* column = item->side == Side::LEFT ? left_.get() : right_.get();
    auto* added = static_cast<FloatingOptionItem*>(column->add_child(std::move(item)));
    if (added->side == Side::LEFT && child_index != -1) column->move_child(added, child_index);
    added->setup_side_styles();
    if (opened_) added->build_content();
    return added;
}

// Returns a separate vector, so callers may remove items while looping over it. Right column items
// come first, which also sets the order of the stagger in appear().
std::vector<FloatingOptionItem*> FloatingOptionList::get_items() const {
    std::vector<FloatingOptionItem*> out;
    for (engine::VBoxContainer* column : {right_.get(), left_.get()}) {
        if (!column) continue;
        for (const auto& c : column->children())
            if (auto* item = engine::object_cast<FloatingOptionItem>(c.get()); item && !item->is_queued_for_deletion())
                out.push_back(item);
    }
    return out;
}

void FloatingOptionList::clear_options() {
    for (FloatingOptionItem* item : get_items()) {
        // At once: the column is not walked now, so the item leaves this very moment.
        if (engine::Node* parent = item->get_parent()) {
            // The item is destroyed when `owned` goes out of scope.
            std::unique_ptr<engine::Node> owned = parent->remove_child(item);
            if (!owned) item->queue_free();
        }
    }
}

void FloatingOptionList::clear() {
    const Vec2 origin = get_origin();
    for (FloatingOptionItem* item : get_items()) {
        engine::Handle<FloatingOptionItem> h(item);
        // Connected before disappear() is called, so an announcement made during that call is not
        // missed.
        item->disappeared.connect(
            [h] {
                if (FloatingOptionItem* i = h.get()) i->queue_free();
            },
            item, engine::CONNECT_ONE_SHOT);
        item->disappear(origin);
    }
}

Vec2 FloatingOptionList::owner_screen_position() const {
    const engine::Node2D* owner = original_parent.get();
    if (!owner) return get_position();
    const Vec2 world = owner->get_global_position();
    if (engine::WorldPicker* picker = engine::WorldPicker::of(get_tree())) return picker->world_to_screen(world);
    return world;
}

void FloatingOptionList::appear() {
    // The press that closes a list may still reach the map object under it; `just_disappeared`
    // keeps that same press from opening the list again.
    if (active || just_disappeared) return;
    const int64_t now = WallClock::now_msec();
    // One click cannot open two overlapping lists.
    if (now - any_last_appeared_at < ANY_LIST_GUARD_MSEC) return;
    any_last_appeared_at = now;
    const Vec2 origin = owner_screen_position();
    set_position(origin);
    if (Services* s = Services::current())
        if (Audio* audio = s->find<Audio>()) audio->play_fx(Audio::sfx::CLICK, {.volume_db = 0.0, .global_position = origin});
    active = true;
    ++open_serial_;
    show();
    opened_ = true;
    // Must come before the columns are measured, since unbuilt items have no panel to give them a
    // size.
    for (FloatingOptionItem* item : get_items()) item->build_content();
    // Columns beside the owner's point, centred on it.
    if (engine::VBoxContainer* r = right_.get()) {
        const Vec2 size = r->get_combined_minimum_size();
        r->set_position({COLUMN_GAP, -size.y * 0.5f});
        r->set_size(size);
    }
    if (engine::VBoxContainer* l = left_.get()) {
        const Vec2 size = l->get_combined_minimum_size();
        // A column of 200 by 120 lands at (-260, -60), its inner edge 60 left of the point; the
        // same size on the right starts at (60, -60).
        l->set_position({-COLUMN_GAP - size.x, -size.y * 0.5f});
        l->set_size(size);
    }
    int i = 0;
    for (FloatingOptionItem* item : get_items()) {
        // Unavailable items take no place in the stagger: if the second of three is unavailable,
        // the third starts after one step, not two.
        if (!item->available) continue;
        item->appear(origin, i * STAGGER_SECONDS);
        ++i;
    }
    engine::Handle<FloatingOptionList> self(this);
    static_signals.option_list_appeared.emit(get_instance_id());
    // A handler of the shared signal may have deleted the list, so members are touched only after
    // this test.
    if (!self) return;
    appeared.emit();
}

void FloatingOptionList::disappear() {
    if (!active) return;
    // Cleared before any signal goes out, so a handler that calls disappear() again returns at
    // once.
    active = false;
    just_disappeared = true;
    engine::detach(clear_just_disappeared());
    const Vec2 origin = get_origin();
    for (FloatingOptionItem* item : get_items()) item->disappear(origin);
    engine::Handle<FloatingOptionList> self(this);
    static_signals.option_list_disappeared.emit(get_instance_id());
    if (!self) return;
    disappeared.emit();
    if (!self) return;
    engine::detach(hide_later(open_serial_));
}

engine::Task<> FloatingOptionList::clear_just_disappeared() {
    co_await engine::wait_seconds(REOPEN_GUARD_SECONDS, true);
    just_disappeared = false;
}

engine::Task<> FloatingOptionList::hide_later(uint64_t serial) {
    co_await engine::wait_seconds(HIDE_DELAY_SECONDS, true);
    // If opening 3 is closed, and opening 4 is closed before the first wait ends, `active` is
    // false but 3 differs from 4, so the earlier wait does not cut short the later shrinking.
    if (!active && serial == open_serial_) hide();
}

void FloatingOptionList::_unhandled_input(const engine::InputEvent& event) {
    // Any unconsumed press closes the list, wherever it lands; the map object
    // under the pointer sees the press only after this.
    if (active && event.is_action_pressed(SELECT_ACTION)) disappear();
}
