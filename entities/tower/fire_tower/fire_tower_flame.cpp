/*
 * Draws a short-lived cone of flame from plain polygons. _ready() fixes the direction and the
 * animation key once, _process() turns elapsed time into an alpha and a frame number, and _draw()
 * derives the whole picture from that frame and key. live() runs beside them and removes the node.
 * The tower and the target point must be set before the node becomes ready, since neither is read
 * again.
 */
#include "entities/tower/fire_tower/fire_tower_flame.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/scene/scene_tree.h"
#include "entities/tower/tower.h"
#include "gameplay/damage/combat_sound.h"
#include "ui/color_utils.h"
#include "ui/project_colors.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS(FireTowerFlame)

using engine::Vec2;

namespace {
/// Tongues of the cone, and how far the flame reaches at its fullest.
constexpr int TONGUES = 5;
constexpr float REACH = 70.0f;
constexpr float SPREAD = 0.45f;
} // namespace

FireTowerFlame::FireTowerFlame() : engine::Node2D("FireTowerFlame") {}

engine::Color FireTowerFlame::animation_color(const std::string& animation) {
    if (animation == "frostfire") return ProjectColors::ICE_ENCHANT;
    if (animation == "poison") return ProjectColors::KEYWORD_POISON;
    return ProjectColors::KEYWORD_BURN;
}

void FireTowerFlame::_ready() {
    ZIndex::set_layer(*this, ZIndex::BULLET);
    look_at(target_position);
    const Tower* source = tower.get();
    const Enchants::Type enchant = source ? source->enchant : Enchants::Type::NONE;
    animation_ = enchant == Enchants::Type::ICE ? "frostfire" : enchant == Enchants::Type::EARTH ? "poison" : "fire";
    CombatSound::play(Audio::sfx::FLAME, get_global_position(), 0.8f, 1.0f, 0.0f);
    // Starts invisible, so nothing shows at full alpha before _process() begins the fade.
    set_modulate(get_modulate().with_alpha(0.0f));
    set_process(true);
    engine::detach(live());
}

engine::Task<> FireTowerFlame::live() {
    co_await engine::wait_seconds(LIFETIME);
    queue_free();
}

void FireTowerFlame::_process(double delta) {
    age_ += delta;
    set_modulate(get_modulate().with_alpha(float(std::clamp(age_ / FADE_IN, 0.0, 1.0))));
    // 24 frames at 12 a second fill the 2.0 s lifetime; the cap holds frame 23 if processing runs
    // slightly past it.
    frame_ = std::min(FRAME_COUNT - 1, int(age_ * FRAMES_PER_SECOND));
    queue_redraw();
}

void FireTowerFlame::_draw(engine::Canvas& canvas) {
    // The flame flares over the first third of its frames, then dies down.
    const float t = float(frame_) / float(FRAME_COUNT - 1);
    const float size = t < 0.33f ? t / 0.33f : 1.0f - (t - 0.33f) / 0.67f;
    // Size is 0 at frame 0 and again at frame 23, so neither draws flat polygons.
    if (size <= 0.01f) return;
    const engine::Color base = animation_color(animation_);
    const engine::Color core = ColorUtils::lightened(base, 0.55);
    for (int i = 0; i < TONGUES; ++i) {
        // Angles in radians round the local x axis: i = 0, 2 and 4 give -0.45, 0 and 0.45.
        const float side = (float(i) / float(TONGUES - 1) - 0.5f) * 2.0f * SPREAD;
        // Each tongue flickers on its own beat.
        const float flicker = 0.8f + 0.2f * std::sin(float(frame_) * 1.7f + float(i) * 2.1f);
        // Outer tongues are shorter: at side 0.45 the last factor is 1 - 0.27 = 0.73, in the
        // middle it is 1.
        const float length = REACH * size * flicker * (1.0f - std::abs(side) * 0.6f);
        const Vec2 tip = Vec2{std::cos(side), std::sin(side)} * length;
        const Vec2 normal = Vec2{-std::sin(side), std::cos(side)} * (7.0f * size);
        const std::vector<Vec2> tongue = {normal, tip, -normal};
        canvas.draw_polygon(tongue, base.with_alpha(0.85f));
        const std::vector<Vec2> inner = {normal * 0.5f, tip * 0.6f, -normal * 0.5f};
        canvas.draw_polygon(inner, core);
    }
}
