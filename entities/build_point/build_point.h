#pragma once
// BuildPoint: a wall cell on which the player may build a tower. Selecting it
// opens its option list: an open point offers one item per buildable tower
// kind at its current price, a locked point (endless modes) only its unlock.
// Hovering a tower item previews that tower's stats; choosing it pays and
// puts the tower on the cell, and the point hides until the tower goes. A
// point may carry its cell's enchant, which its towers inherit.
//
// A quick double click builds the first offered kind (or buys the unlock)
// without aiming at the item; the first click's list closes on the second
// press before the point sees it.
//
// The offer (option_items) is known once the level is ready; the list's
// items are made only when the player first opens it, and then stay.

#include "effects/polygon_node.h"
#include "effects/spring.h"
#include "engine/scene/pick_area.h"
#include "ui/floating_option_list/floating_option_list.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/math/color.h"
#include "engine/scene/node2d.h"
#include "entities/tower/build_point_interface.h"
#include "gameplay/enchant/enchants.h"

namespace engine {
class InputEvent;
class PickArea;
}
class FloatingOptionItem;
class FloatingOptionList;
class LineNode;
class PolygonNode;
class Spring;

class BuildPoint : public engine::Node2D, public BuildPointInterface {
    ENGINE_CLASS(BuildPoint, engine::Node2D)

public:
    using Scene = engine::PackedScene<BuildPoint>;

    enum class BuildPointType { NORMAL, UNLOCKABLE };
    enum class Options { BUILD_TOWER, DEMOLISH, SHOW_ENCHANTS, ENCHANT, UNLOCK };

    static constexpr int64_t DOUBLE_CLICK_MSEC = 250;
    static constexpr double PREVIEW_HIDE_DELAY = 0.15;
    static constexpr float RING_RADIUS = 42.0f;
    static constexpr float HOVER_RADIUS = 56.0f;
    static constexpr float MOBILE_HOVER_RADIUS = 100.0f;
    static constexpr const char* UNLOCK_ICON = "ui/sprites/unlock";
    static constexpr const char* ENCHANTED_TEXTURE = "entities/build_point/sprites/enchanted_build_point";
    static constexpr const char* SELECT_ACTION = "SELECT";
    static inline const engine::Color LOCKED_TINT{0.0f, 0.0f, 0.0f, 45.0f / 255.0f};

    /// A cost function of a count n: the listed costs first, then the last one
    /// x 1.5^(n - k + 1) rounded up to a multiple of 10; saturating.
    using CostCurve = std::function<int64_t(int64_t)>;
    static CostCurve build_cost_callable(std::vector<int64_t> costs);
    /// Price of the locked points bought open so far: 100, 250, 500, 1000, 2000, then x 1.5.
    static const CostCurve unlock_cost_callable;
    /// The unlock price now: 0 without an active level.
    static int64_t get_unlock_cost();

    struct StaticSignals {
        engine::Signal<engine::ObjectId> build_options_appeared;
        engine::Signal<engine::ObjectId> build_options_disappeared;
    };
    static inline StaticSignals static_signals;

    struct OptionEntry {
        /// Null until the list is first shown.
        engine::Handle<FloatingOptionItem> item;
        Options type = Options::BUILD_TOWER;
        /// BUILD_TOWER: the kind's member name.
        std::string tower;
    };

    BuildPoint();
    ~BuildPoint() override;
    void build_scene() override;

    // --- set by the map layer ---------------------------------------------------------------
    Enchants::Type enchant = Enchants::Type::NONE;
    bool preview = false;
    engine::Vec2i coords;
    bool unlocked = true;
    BuildPointType build_point_type = BuildPointType::NORMAL;

    // --- run-time ------------------------------------------------------------------------------
    bool focused = false;
    bool hovered = false;
    /// No tower stands on the point.
    bool active = true;
    std::vector<OptionEntry> option_items;
    int64_t last_click_time = -9999;
    engine::Handle<engine::Node2D> preview_tower;

    bool is_unlockable() const { return build_point_type == BuildPointType::UNLOCKABLE; }
    /// UNLOCKABLE points only: records the action, opens the point and grows its sprite.
    void unlock();
    /// Works out the offer anew (once the level is ready); the items follow when the list shows.
    void generate_options();
    /// Makes the list's items for the offer, if not made yet.
    void make_option_items();
    /// Prices the items and opens the list.
    void show_options();
    void hide_options();
    /// False when locked or unpaid; otherwise the tower of `tower_type` stands on the cell.
    bool build_tower(const std::string& tower_type);
    void enable() override;
    void disable();
    void appear() override;
    void disappear();
    void set_enchant(Enchants::Type value) { enchant = value; }
    void choose_option(const OptionEntry& entry);
    /// 1 when open; a locked point 0.35 while hovered, else 0.5.
    double get_sprite_scale() const;

    FloatingOptionList* get_option_list() const { return options_.get(); }
    engine::PickArea* get_hover_area() const { return hover_area_.get(); }
    PolygonNode* get_sprite() const { return sprite_.get(); }
    /// The sprite's texture (a content path; the enchanted one on an enchanted cell).
    const std::string& get_sprite_texture() const { return sprite_texture_; }
    Spring* get_sprite_scale_spring() const { return sprite_scale_spring_.get(); }

protected:
    void _enter_tree() override;
    void _ready() override;

private:
    engine::Task<> register_with_level();
    engine::Task<> fill_options();
    engine::Task<> end_preview(engine::Handle<engine::Node2D> shown);
    void on_tower_item_hover(const std::string& tower, bool hovered);
    void on_hover_entered();
    void on_hover_exited();
    void on_hover_input(const engine::InputEvent& event);
    void on_list_appeared();
    void on_list_disappeared();
    void show_ring(bool show);
    void buy_unlock();
    void play_grow();

    engine::Handle<PolygonNode> sprite_;
    engine::Handle<engine::PickArea> hover_area_;
    engine::Handle<LineNode> hover_line_;
    engine::Handle<FloatingOptionList> options_;
    engine::Handle<Spring> ring_scale_spring_;
    engine::Handle<Spring> ring_alpha_spring_;
    engine::Handle<Spring> sprite_scale_spring_;
    std::string sprite_texture_;
    uint64_t options_serial_ = 0;
    bool option_items_made_ = false;
    bool mobile_ = false;
};
