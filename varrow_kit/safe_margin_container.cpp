/*
 * Widens a container's margins by the display's insets on mobile builds. Entering the tree runs
 * setup(), which combines the insets from get_safe_margins() with the remembered base margins and
 * writes the four sides back.
 */
#include "varrow_kit/safe_margin_container.h"

#include <algorithm>
#include <cmath>

#include "utilities/build.h"
#include "utilities/display.h"
#include "utilities/services.h"

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(SafeMarginContainer)

void SafeMarginContainer::bind_properties(engine::ClassBuilder<SafeMarginContainer>& b) {
    b.property("overlap_margin", &SafeMarginContainer::overlap_margin);
}

std::function<SafeMarginContainer::SafeArea()>& SafeMarginContainer::safe_area_source() {
    static std::function<SafeArea()> source;
    return source;
}

SafeMarginContainer::SafeMarginContainer() { set_name("SafeMarginContainer"); }

void SafeMarginContainer::_enter_tree() { setup(); }

SafeMarginContainer::Margins SafeMarginContainer::get_safe_margins() const {
    SafeArea area;
    if (safe_area_source()) {
        area = safe_area_source()();
    } else if (Services* s = Services::current()) {
        // The whole screen serves as its own safe area here, so all four insets come out as 0.
        const engine::Vec2 size = s->display().get_size();
        area = {engine::Rect2({}, size), size};
    }
    const engine::Rect2& r = area.safe_area;
    // Rounds to the nearest pixel and stops at 0, so a safe area reaching past the screen gives no
    // negative inset.
    auto px = [](float v) { return std::max(0, int(std::lround(v))); };
    // A screen 2400 wide with a safe area from x 100 to 2340 gives left 100 and right 60.
    return {{"top", px(r.position.y)},
            {"left", px(r.position.x)},
            {"bottom", px(area.screen_size.y - r.end().y)},
            {"right", px(area.screen_size.x - r.end().x)}};
}

SafeMarginContainer::Margins SafeMarginContainer::get_current_margins() const {
    return {{"top", int(get_margin(SIDE_TOP))},
            {"left", int(get_margin(SIDE_LEFT))},
            {"bottom", int(get_margin(SIDE_BOTTOM))},
            {"right", int(get_margin(SIDE_RIGHT))}};
}

void SafeMarginContainer::setup() {
    Services* s = Services::current();
    Build* build = s ? s->find<Build>() : nullptr;
    if (!build || !build->is_mobile) return;
    // Must run before the set_margin calls below, which change the margins being read here.
    if (!base_margins_) base_margins_ = get_current_margins();
    const Margins inset = get_safe_margins();
    const std::pair<const char*, Side> sides[] = {
        {"top", SIDE_TOP}, {"left", SIDE_LEFT}, {"bottom", SIDE_BOTTOM}, {"right", SIDE_RIGHT}};
    for (const auto& [key, side] : sides) {
        const int base = base_margins_->at(key);
        const int in = inset.at(key);
        // Base 16 with inset 44 gives 44 when overlapping and 60 when adding.
        set_margin(side, overlap_margin ? std::max(in, base) : in + base);
    }
    // The content jumps to its new place instead of gliding there.
    reset_physics_interpolation();
}
