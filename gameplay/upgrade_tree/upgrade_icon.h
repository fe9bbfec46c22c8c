#pragma once
// UpgradeIcon: an upgrade's icon on its tile, drawn from its recipe: the main
// glyph, a small badge at the lower right and up to three pips along the top.
// Below REVEALED the tile shows the question mark instead.

#include "engine/scene/node2d.h"
#include "gameplay/upgrade_tree/upgrade_icons.h"

class UpgradeIcon : public engine::Node2D {
    ENGINE_CLASS(UpgradeIcon, engine::Node2D)

public:
    using Node2D::Node2D;
    /// The side of the square the icon fills, in its own units.
    static constexpr float SIZE = 76.0f;

    void set_recipe(const UpgradeIcons::Recipe& recipe);
    const UpgradeIcons::Recipe& get_recipe() const { return recipe_; }
    /// The question mark, for tiles not yet revealed.
    void show_question_mark() { set_recipe({IconGlyphs::Glyph::QUESTION, IconGlyphs::Glyph::NONE, 0}); }
    void _draw(engine::Canvas& canvas) override;

private:
    UpgradeIcons::Recipe recipe_;
};
