/*
 * Draws a half-transparent disc and a stronger rim, both centred on the node's origin so that
 * scaling grows them evenly.
 */
#include "entities/enemy/shield_sprite.h"

#include "engine/render/canvas.h"
#include "ui/project_colors.h"

ENGINE_REGISTER_CLASS(ShieldSprite)

ShieldSprite::ShieldSprite() : engine::Node2D("ShieldSprite") {}

void ShieldSprite::_draw(engine::Canvas& canvas) {
    canvas.draw_circle({0, 0}, radius, ProjectColors::SHIELDED_STATUS.with_alpha(0.5f));
    canvas.draw_circle_outline({0, 0}, radius, ProjectColors::SHIELDED_STATUS, 3.0f);
}
