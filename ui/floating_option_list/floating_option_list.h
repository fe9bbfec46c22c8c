#pragma once
// FloatingOptionList: the small menu that pops out of a map object when the
// player selects it. Items stand in two columns, right and left of the
// owner's point on the screen; they grow out of that point one after the
// other and shrink back into it when the list closes.
//
// A list sits under its owner in the scene; once the level is ready it moves
// itself onto the level's one shared canvas layer, so it stays in screen
// space, and it is freed with its owner. Every unconsumed "SELECT" press
// closes every open list before the map object under the pointer sees it.
//
// Waits (stagger, closing) run while the game is paused; the guards against
// double opening read wall-clock time (WallClock).
//
// The columns are made with the first item, and the items' panels when the
// list first opens (an item added later to a list that has opened gets its
// panel at once); a list that never opens costs little more than its items'
// settings. What is made stays until the items are cleared.

#include "engine/widgets/v_box_container.h"
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/widgets/control.h"
#include "ui/floating_option_list/floating_option_item.h"
#include "ui/floating_option_list/floating_option_side.h"

namespace engine {
class CanvasLayer;
class Node2D;
class VBoxContainer;
}

class FloatingOptionList : public engine::Control {
    ENGINE_CLASS(FloatingOptionList, engine::Control)

public:
    using Side = FloatingOptionSide;

    static constexpr double REOPEN_GUARD_SECONDS = 0.05;
    static constexpr int64_t ANY_LIST_GUARD_MSEC = 100;
    static constexpr double STAGGER_SECONDS = 0.03;
    static constexpr double HIDE_DELAY_SECONDS = 0.15;
    static constexpr int CANVAS_LAYER = 2;
    static constexpr const char* CANVAS_LAYER_NAME = "FloatingOptionListCanvasLayer";
    static constexpr const char* SELECT_ACTION = "SELECT";

    struct StaticSignals {
        engine::Signal<engine::ObjectId> option_list_appeared;
        engine::Signal<engine::ObjectId> option_list_disappeared;
    };
    static inline StaticSignals static_signals;
    /// The canvas layer of the current level's lists.
    static inline engine::Handle<engine::CanvasLayer> canvas_layer;
    /// Wall-clock milliseconds of the last opening of any list.
    static inline int64_t any_last_appeared_at = -9999;

    FloatingOptionList();
    ~FloatingOptionList() override;
    /// Makes the two columns, `ListContainer` (right) and `ListContainerLeft`; the first item does it.
    void build_scene() override;

    bool active = false;
    bool just_disappeared = false;
    /// The owner: the node the list was a child of when the level became ready.
    engine::Handle<engine::Node2D> original_parent;

    engine::Signal<> appeared;
    engine::Signal<> disappeared;

    /// Adds `item` at the end of its forced side's column; in the left column a
    /// `child_index` other than -1 moves it there.
    void add_option(FloatingOptionItem* item, int child_index = -1);
    /// The same, taking ownership of a new item.
    FloatingOptionItem* add_option(std::unique_ptr<FloatingOptionItem> item, int child_index = -1);
    /// Frees every item at once.
    void clear_options();
    /// Every item shrinks away and is freed once it has said so.
    void clear();
    void appear();
    void disappear();
    /// In landscape the requested side; in portrait the side facing the map's middle:
    /// RIGHT when the owner's world x is below 0, else LEFT.
    Side get_forced_side(Side requested_side) const;

    /// Items of the right column, then of the left column.
    std::vector<FloatingOptionItem*> get_items() const;
    /// The columns: null until the first item comes.
    engine::VBoxContainer* get_right_column() const { return right_.get(); }
    engine::VBoxContainer* get_left_column() const { return left_.get(); }
    /// The list's screen position (where items grow from).
    engine::Vec2 get_origin() const { return get_position(); }

protected:
    void _ready() override;
    void _unhandled_input(const engine::InputEvent& event) override;

private:
    engine::Task<> set_up();
    engine::Task<> clear_just_disappeared();
    engine::Task<> hide_later(uint64_t serial);
    void ensure_canvas_layer();
    engine::Vec2 owner_screen_position() const;

    engine::Handle<engine::VBoxContainer> right_;
    engine::Handle<engine::VBoxContainer> left_;
    uint64_t open_serial_ = 0;
    bool opened_ = false;
};
