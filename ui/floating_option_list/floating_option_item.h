#pragma once
// FloatingOptionItem: one choice of a floating option list, with an icon, a
// label and a gem cost. It knows nothing of what choosing it does: the owner
// (a build point, the core, a tower's menu) connects `chosen` and keeps the
// cost and the enabled and available states current.
//
// Each item drives two springs on its panel (opacity and scale); its overall
// alpha follows the scale spring, so an item pops out of the owner's point
// and fades in only once it has grown to a third of its size. Its animations
// and waits go on while the game is paused; its tap guard reads wall-clock
// time (WallClock).
//
// Until its list first opens an item is only its settings and state: the
// panel, icon, labels and springs are made then (build_content) and take on
// whatever was set meanwhile; once made they stay.

#include "effects/spring.h"
#include "engine/widgets/panel_container.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/math/color.h"
#include "engine/widgets/margin_container.h"
#include "ui/floating_option_list/floating_option_side.h"

namespace engine {
class HBoxContainer;
class Label;
class PanelContainer;
class TextureRect;
class VBoxContainer;
struct StyleBox;
}
class Spring;

// A margin container: its panel fills it, and the column sizes it to the panel.
class FloatingOptionItem : public engine::MarginContainer {
    ENGINE_CLASS(FloatingOptionItem, engine::MarginContainer)

public:
    using Scene = engine::PackedScene<FloatingOptionItem>;

    enum class Type { PURCHASABLE, REFUNDABLE, PLAIN };

    /// A press on mobile picks an item only this long after it started to appear.
    static constexpr int64_t MOBILE_TAP_GUARD_MSEC = 300;
    /// On desktop a release picks the item only after the pointer moved this far since the press.
    static constexpr double DRAG_RELEASE_DISTANCE = 10.0;
    static constexpr double OPACITY_SHOWN = 0.75;
    static constexpr double OPACITY_HOVERED = 1.0;
    static constexpr double SCALE_HOVERED = 1.1;
    static constexpr double MAX_LEVEL_COST_ALPHA = 0.65;
    static constexpr const char* MAX_LEVEL_KEY = "TOWER_MAX_LEVEL";
    /// Side of the option's icon in landscape (portrait makes it larger).
    static constexpr float ICON_SIZE = 48.0f;
    /// The gem beside a price, and its side.
    static constexpr const char* COST_ICON = "entities/gem/sprites/gem";
    static constexpr float COST_ICON_SIZE = 22.0f;
    static inline const engine::Color DISABLED_TINT{0.5f, 0.5f, 0.5f, 1.0f};

    FloatingOptionItem();
    ~FloatingOptionItem() override;
    /// Makes the panel with its icon, labels and springs, showing the present settings; once.
    void build_content();

    // --- set by the owner before the item is added ---------------------------------------------
    /// Content path of the icon; empty hides the icon.
    std::string icon_texture;
    engine::Color icon_color{1, 1, 1, 1};
    /// A translation key or an already translated text.
    std::string label = "OPTION";
    engine::Color label_color{1, 1, 1, 1};
    /// Gems (PURCHASABLE), a refund (REFUNDABLE); -1 shows the maximum level.
    int64_t cost = 0;
    FloatingOptionSide side = FloatingOptionSide::RIGHT;
    std::function<bool()> can_afford_callback = [] { return true; };
    Type type = Type::PURCHASABLE;

    // --- run-time state ---------------------------------------------------------------------------
    bool active = false;
    bool can_afford = false;
    bool hovered = false;
    bool enabled = true;
    bool available = true;
    int64_t appeared_at = -9999;

    engine::Signal<> chosen;
    engine::Signal<bool> hover_changed;
    engine::Signal<> disappeared;

    /// Grows out of `origin` (screen point) after `delay` seconds (a wait that runs in pause).
    void appear(engine::Vec2 origin, double delay);
    /// Shrinks back into `origin`; announces hover_changed(false) first while active.
    void disappear(engine::Vec2 origin);

    /// Ignored for PLAIN. -1 shows "TOWER_MAX_LEVEL" without a cost icon.
    void set_cost(int64_t new_cost);
    void set_icon(std::string texture);
    void set_label(std::string text);
    /// A small press-in, then `chosen` (owners call it for double-click shortcuts too).
    void choose();
    void set_available(bool value);
    /// False tints grey and ends hover; true re-runs the affordability test.
    void set_enabled(bool value);
    /// Enabled; white only if the last test found it affordable (the test is not re-run).
    void enable();
    /// Not enabled and grey, hover untouched; nothing before the item entered the tree.
    void disable();
    /// PURCHASABLE only: asks the owner's test and tints accordingly.
    void update_affordability();
    /// A LEFT item puts its label on the outer side and mirrors its panel margins.
    void setup_side_styles();

    /// The text shown as the cost ("" when hidden).
    const std::string& get_cost_text() const { return cost_text_; }
    bool is_cost_icon_visible() const { return cost_icon_visible_; }
    double get_cost_text_alpha() const { return cost_text_alpha_; }
    /// The panel's tint (white, or grey when disabled or unaffordable).
    engine::Color get_panel_tint() const { return panel_tint_; }
    /// The panel and the springs: null until the content is built.
    engine::PanelContainer* get_panel() const { return panel_.get(); }
    Spring* get_scale_spring() const { return scale_spring_.get(); }
    Spring* get_opacity_spring() const { return opacity_spring_.get(); }

    /// The item's alpha for a scale spring value: 0 up to 0 and below 0.35, 1 from 0.5.
    static double alpha_for_scale(double scale_x);

protected:
    void _ready() override;
    void _unhandled_input(const engine::InputEvent& event) override;

private:
    engine::Task<> start_appearing(engine::Vec2 origin, double delay, uint64_t serial);
    engine::Task<> listen_to_gems();
    void make_springs();
    void connect_panel();
    void disconnect_panel();
    void on_pointer_entered();
    void on_pointer_left();
    void on_click_event(const engine::InputEvent& event);
    void refresh_cost_text();
    void show_cost_text();
    void set_panel_tint(engine::Color tint);
    void apply_portrait_styles();
    void apply_side_styles();
    void set_pivot_to(engine::Vec2 origin);

    engine::Handle<engine::PanelContainer> panel_;
    engine::Handle<engine::HBoxContainer> row_;
    engine::Handle<engine::TextureRect> icon_;
    engine::Handle<engine::VBoxContainer> label_box_;
    engine::Handle<engine::Label> name_label_;
    engine::Handle<engine::Label> cost_label_;
    engine::Handle<engine::TextureRect> cost_icon_;
    engine::Handle<Spring> opacity_spring_;
    engine::Handle<Spring> scale_spring_;
    std::vector<engine::Connection> panel_connections_;
    uint64_t appear_serial_ = 0;
    std::string cost_text_;
    bool cost_icon_visible_ = true;
    double cost_text_alpha_ = 1.0;
    engine::Color panel_tint_{1, 1, 1, 1};
    bool side_styles_done_ = false;
    /// The side styles were asked for before the item was ready (so before its portrait styles).
    bool side_styles_before_ready_ = false;
    /// The panel style an item styled outside any tree starts its side styles from.
    std::unique_ptr<engine::StyleBox> side_base_style_;
};
