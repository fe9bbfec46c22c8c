/*
 * Paints two stacked circles, the darkened one first, so its outer 3 units stay visible as a rim;
 * setting an equal tint queues no redraw.
 */
#include "entities/enemy/enemy_sprite.h"

#include "engine/render/canvas.h"
#include "ui/color_utils.h"

ENGINE_REGISTER_CLASS(EnemySprite)

EnemySprite::EnemySprite() : engine::Node2D("Sprite") {}

void EnemySprite::set_tint(engine::Color tint) {
    if (tint == tint_) return;
    tint_ = tint;
    queue_redraw();
}

void EnemySprite::_draw(engine::Canvas& canvas) {
    canvas.draw_circle({0, 0}, radius, ColorUtils::darkened_hue_shift(tint_, 0.4));
    canvas.draw_circle({0, 0}, radius - 3.0f, tint_);
}
