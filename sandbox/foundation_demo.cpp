/*
 * Assembles a showcase of effects and widgets under a given parent node, then poses it for
 * viewing. The constructor builds a World node for shapes and an interface layer for controls, and
 * keeps hold of the pulse, the two buttons and the tooltip for later use. pose() then works on
 * those kept nodes in a fixed order, running the scene tree between steps so that each one has
 * time to take effect. It expects the World node made by the constructor to be still there under
 * the same parent.
 */
#include "sandbox/foundation_demo.h"

#include <cmath>

#include "effects/charge_effect.h"
#include "effects/circle_pulse.h"
#include "effects/extruded_shape.h"
#include "effects/gradient_shadow_polygon.h"
#include "effects/polygon_node.h"
#include "engine/input/input_event.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/text_shaper.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/panel_container.h"
#include "ui/color_utils.h"
#include "ui/hold_button.h"
#include "ui/long_shadow_label.h"
#include "ui/main_theme.h"
#include "ui/project_button.h"
#include "ui/project_colors.h"
#include "ui/tooltip.h"
#include "utilities/shapes.h"
#include "utilities/z_index.h"

using engine::Vec2;
using C = ProjectColors;

namespace {

// Names the node before adding it, then hands ownership to the parent. The returned pointer is
// borrowed and keeps the concrete type, which saves each caller a cast.
template <class T>
T* named(engine::Node* parent, const char* name, std::unique_ptr<T> node) {
    node->set_name(name);
    return static_cast<T*>(parent->add_child(std::move(node)));
}

engine::StyleBox flat(engine::Color c, float radius) { return engine::StyleBox::make_flat(c, radius, 10); }

// Creates a button and replaces the styles of its normal and hover backgrounds. The colours can be
// overridden again afterwards through the returned pointer.
ProjectButton* add_button(engine::Node* parent, const char* name, const char* text, Vec2 at, Vec2 size) {
    auto scene = ProjectButton::Scene::instantiate({{"transparent_background", false}});
    scene->set_text(text);
    auto* b = named<ProjectButton>(parent, name, std::move(scene));
    b->set_position(at);
    b->set_size(size);
    b->get_background()->add_theme_stylebox_override("panel", flat(ColorUtils::lightened(C::BACKGROUND, 0.12), 10));
    b->get_hover_background()->add_theme_stylebox_override("panel", flat(C::HIGHLIGHTED_FOREGROUND.with_alpha(0.35f), 10));
    return b;
}

} // namespace

FoundationDemo::FoundationDemo(engine::Node& parent, engine::TextShaper* outlines) : parent_(&parent) {
    // --- world: extruded shape, pulse and charge pop ---------------------------------------
    auto* world = parent.make_child<engine::Node2D>("World");
    auto* block = named<ExtrudedShape>(world, "Block", ExtrudedShape::Scene::instantiate());
    block->set_position({1040, 470});
    block->setup(Shapes::rounded_rectangle(150, 110, 18, 6), 28);
    block->get_shape()->set_color(C::WALL_TOP);
    block->get_edge()->set_color(C::WALL_EDGE);

    // Colours, border and radius are filled in while the pulse is still unattached; configure()
    // runs once it is in place.
    auto pulse_scene = CirclePulse::Scene::instantiate();
    pulse_scene->fill_color = C::CORE.with_alpha(0.1f);
    pulse_scene->border_color = C::CORE;
    pulse_scene->border_width = 5;
    pulse_scene->radius = 170;
    auto* pulse = named<CirclePulse>(world, "CorePulse", std::move(pulse_scene));
    pulse->set_position({1040, 180});
    pulse->configure();
    pulse_ = pulse;
    auto* core = world->make_child<PolygonNode>("Core");
    core->set_polygon(Shapes::circle(26, 48));
    core->set_color(C::CORE);
    // Same point as the pulse, so the ring is centred on the core.
    core->set_position({1040, 180});

    // --- interface ----------------------------------------------------------------------------
    auto* layer = parent.make_child<engine::CanvasLayer>("Interface");
    layer->layer = UI_LAYER;
    auto* screen = layer->make_child<engine::Control>();
    screen->set_name("Screen");
    screen->set_theme(MainTheme::get());
    screen->set_anchors_and_offsets_preset(engine::Control::LayoutPreset::FULL_RECT);
    // This control covers the whole screen, so it must not take the mouse from what lies beneath
    // it.
    screen->set_mouse_filter(engine::Control::MouseFilter::IGNORE);

    // A square panel and its band, cast from the diagonal through its centre.
    auto* shadow_holder = screen->make_child<engine::Control>();
    shadow_holder->set_name("PanelShadow");
    shadow_holder->set_mouse_filter(engine::Control::MouseFilter::IGNORE);
    // This is the centre of the panel made below: 90 + 220 / 2 = 200 and 190 + 220 / 2 = 300.
    // Moving or resizing the panel means changing this as well.
    shadow_holder->set_position({200, 300});
    auto band = std::make_unique<GradientShadowPolygon>();
    // Half the diagonal of the 220 wide square, about 155.6. Multiplied by the square root of 0.5
    // it comes back to 110, so the two occluder points are the bottom left and top right corners
    // of the panel.
    const float half = 110.0f * std::sqrt(2.0f);
    band->occluder_points = {Vec2{-half * std::sqrt(0.5f), half * std::sqrt(0.5f)},
                             Vec2{half * std::sqrt(0.5f), -half * std::sqrt(0.5f)}};
    band->shadow_length = 260;
    band->start_opacity = 0.5f;
    // One step below the panel's own place in the same layer, so the band is drawn behind it.
    ZIndex::set_layer(*band, ZIndex::UI, -1);
    shadow_holder->add_child(std::move(band));
    auto* panel = screen->make_child<engine::Panel>();
    panel->set_name("ShadowedPanel");
    panel->set_position({90, 190});
    panel->set_size({220, 220});
    panel->set_mouse_filter(engine::Control::MouseFilter::IGNORE);
    panel->add_theme_stylebox_override("panel", flat(ColorUtils::lightened(C::BACKGROUND, 0.25), 16));
    ZIndex::set_layer(*panel, ZIndex::UI);

    // Kept because the tooltip hovers on this button and pose() aims the mouse at it; it must
    // exist before the tooltip is set up.
    info_ = add_button(screen, "InfoButton", "Info", {480, 300}, {180, 56});
    // Shows the disabled look; nothing refers to this button later.
    add_button(screen, "DisabledButton", "Locked", {480, 400}, {180, 56})->disable();
    auto hold_scene = HoldButton::Scene::instantiate({{"transparent_background", false}});
    hold_scene->set_text("Hold to erase");
    auto* hold = named<HoldButton>(screen, "HoldButton", std::move(hold_scene));
    hold->set_position({480, 500});
    hold->set_size({260, 56});
    hold->get_background()->add_theme_stylebox_override("panel", flat(C::FAIL_BACKGROUND, 10));
    hold->get_progress_bar()->add_theme_stylebox_override("fill", flat(C::FAIL_FOREGROUND, 4));
    hold->get_progress_bar()->add_theme_stylebox_override("background", flat(C::DARK_BACKGROUND, 4));
    hold_ = hold;

    // The tooltip of the info button.
    auto tip = Tooltip::Scene::instantiate();
    tip->set_name("InfoTooltip");
    tip->hover_node = info_.get();
    tip->margin = 20;
    tip->set_direction(Tooltip::Direction::RIGHT);
    auto* content = tip->make_child<engine::PanelContainer>();
    content->set_name("Content");
    content->add_theme_stylebox_override("panel", flat(C::DARK_BACKGROUND, 10));
    auto* text = content->make_child<engine::Label>("Towers fire faster");
    text->add_theme_color_override("font_color", C::HIGHLIGHTED_FOREGROUND_2);
    tooltip_ = static_cast<Tooltip*>(screen->add_child(std::move(tip)));

    // A title whose letters are polygons of the glyph outlines.
    if (outlines) {
        auto title = std::make_unique<LongShadowLabel>();
        title->text = "UI";
        title->set_position({80, 430});
        // The callback keeps the bare shaper pointer, so the shaper must outlive the title.
        title->outline_source = [outlines](char32_t ch, engine::GlyphOutline& out) {
            return outlines->outline(ch, engine::FontWeight::BOLD, LongShadowLabel::GLYPH_SIZE, out);
        };
        auto* titles = world->make_child<engine::Node2D>("Titles");
        titles->add_child(std::move(title));
    }
}

// Gives the origin if the button has gone, so a caller gets a usable point either way.
Vec2 FoundationDemo::info_button_centre() const {
    ProjectButton* b = info_.get();
    return b ? b->get_global_rect().center() : Vec2{};
}

void FoundationDemo::pose(engine::SceneTree& tree) {
    tree.run_ticks(2);  // tooltips set themselves up
    // The motion event comes after the tooltips have set themselves up, and the 20 ticks that
    // follow give the hover time to show.
    tree.push_input(engine::InputEvent::mouse_motion_event(info_button_centre()));
    tree.run_ticks(20);
    // Sets the hold progress directly to 0.6, so the bar appears partly filled without a press
    // being simulated.
    if (HoldButton* h = hold_.get()) h->progress_spring()->skip_to(0.6);
    if (CirclePulse* p = pulse_.get()) p->pulse();
    if (engine::Node* parent = parent_.get()) {
        auto charge = ChargeEffect::Scene::instantiate();
        auto* star = charge->get_sprite_container()->make_child<PolygonNode>("Star");
        // Ten points, 36 degrees apart, switch between radius 22 and 9 to form a five-pointed
        // star. The first angle is minus a quarter turn, so point 0 lies at (0, -22), straight up,
        // and point 1 is an inner corner.
        std::vector<Vec2> points;
        for (int i = 0; i < 10; ++i)
            points.push_back(Vec2::from_angle(-1.5707963f + 3.14159265f * float(i) / 5.0f) * (i % 2 ? 9.0f : 22.0f));
        star->set_polygon(std::move(points));
        star->set_color(C::HIGHLIGHTED_FOREGROUND_2);
        // Shares its x with the block at (1040, 470) and is lifted above it by the effect's own
        // offset.
        charge->set_position({1040, 470 - ChargeEffect::OFFSET_ABOVE_TOWER});
        parent->find_child("World")->add_child(std::move(charge));
    }
    // Lets the pulse and the charge effect started above play for a while before control returns.
    tree.run_ticks(30);
}
