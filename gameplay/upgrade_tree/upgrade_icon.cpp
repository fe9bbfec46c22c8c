#include "gameplay/upgrade_tree/upgrade_icon.h"

#include "engine/render/canvas.h"
#include "ui/project_colors.h"

ENGINE_REGISTER_CLASS(UpgradeIcon)

void UpgradeIcon::set_recipe(const UpgradeIcons::Recipe& recipe) {
    recipe_ = recipe;
    queue_redraw();
}

void UpgradeIcon::_draw(engine::Canvas& canvas) {
    const engine::Color white{1, 1, 1, 1};
    const bool has_badge = recipe_.badge != IconGlyphs::Glyph::NONE;
    // With a badge the main glyph moves up and left to leave it room.
    const engine::Vec2 main_at = has_badge ? engine::Vec2{-6, -4} : engine::Vec2{};
    IconGlyphs::draw(canvas, recipe_.main, main_at, has_badge ? SIZE * 0.82f : SIZE, white);
    if (has_badge) {
        const engine::Vec2 at{SIZE * 0.36f, SIZE * 0.34f};
        // A dark disc behind the badge keeps it readable over the main glyph.
        canvas.draw_circle(at, SIZE * 0.25f, ProjectColors::DARK_BACKGROUND.with_alpha(0.85f), 24);
        IconGlyphs::draw(canvas, recipe_.badge, at, SIZE * 0.36f, white);
    }
    for (int i = 0; i < recipe_.pips; ++i) {
        const float x = (static_cast<float>(i) - static_cast<float>(recipe_.pips - 1) * 0.5f) * 14.0f;
        canvas.draw_circle({x, -SIZE * 0.62f}, 4.5f, white, 12);
    }
}
