/*
 * Reads balance, spring scale, pile position and ring fill from the wallet during the draw and
 * keeps no copies, so a changed value shows at the next draw. The counter comes first; the ring
 * follows when the wallet asks for it.
 */
#include "entities/gem_stash/gem_stash_look.h"

#include <numbers>
#include <string>

#include "effects/spring.h"
#include "engine/render/canvas.h"
#include "entities/gem_stash/gem_stash.h"
#include "ui/color_utils.h"
#include "ui/project_colors.h"
#include "utilities/services.h"
#include "utilities/window_manager.h"

ENGINE_REGISTER_CLASS(GemStashLook)

using engine::Vec2;

namespace {
// Counts as landscape when the services or the window manager are absent.
bool portrait_layout() {
    Services* s = Services::current();
    WindowManager* wm = s ? s->find<WindowManager>() : nullptr;
    return wm && wm->is_portrait();
}
} // namespace

GemStashLook::GemStashLook(GemStash* wallet) : engine::Node2D("Look"), wallet_(wallet) {}

GemStashLook::~GemStashLook() = default;

void GemStashLook::_draw(engine::Canvas& canvas) {
    const GemStash* wallet = wallet_.get();
    if (!wallet) return;
    engine::TextStyle style;
    style.font_size = portrait_layout() ? 66.0f : 48.0f;
    style.color = ProjectColors::HIGHLIGHTED_FOREGROUND_2;
    style.align = engine::TextAlign::CENTER;
    // The 200-unit text box starts 100 units left of the counter offset, which keeps the number
    // centred there.
    canvas.draw_markup(std::to_string(wallet->value), wallet->get_counter_offset() + Vec2{-100.0f, 70.0f}, style, 200.0f);
    if (!wallet->show_shoot_cooldown) return;
    // The cooldown fill: a ring around the pile that closes as the cannon reloads.
    const Spring* s = wallet->get_scale_spring();
    const float scale = s ? s->get_value().as_vec2().x : 0.1f;
    const engine::Node2D* pile = wallet->get_pile_sprite();
    const Vec2 centre = pile ? pile->get_position() : Vec2{};
    // A scale of 1 gives a radius of 84; the fallback 0.1 gives 30.
    const float radius = 60.0f * scale + 24.0f;
    engine::LineStyle line;
    line.width = 6.0f;
    canvas.draw_circle_outline(centre, radius, ColorUtils::darkened(ProjectColors::HIGHLIGHTED_FOREGROUND_2, 0.6), 6.0f);
    const double progress = wallet->get_shoot_cooldown_fill();
    if (progress > 0.0) {
        // Starts at the top: a fill of 0.25 sweeps from -π/2 to 0, and 1 closes the circle.
        const float start = -std::numbers::pi_v<float> / 2.0f;
        canvas.draw_arc(centre, radius, start, start + float(2.0 * std::numbers::pi * progress),
                        ProjectColors::HIGHLIGHTED_FOREGROUND_2, line);
    }
}
