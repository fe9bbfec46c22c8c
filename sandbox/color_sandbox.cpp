/*
 * Lays out the whole colour palette as a grid of clickable swatches. The palette is a static table
 * of name and colour pairs, and _ready turns it into nested containers: a full-size margin, a row
 * inside it, and vertical columns filled one after another. items() later finds the swatches again
 * by walking the same node path, so the node names given in _ready and the path used there have to
 * stay in step.
 */
#include "sandbox/color_sandbox.h"

#include "engine/core/log.h"
#include "engine/widgets/box_container.h"
#include "engine/widgets/margin_container.h"
#include "engine/widgets/panel.h"
#include "sandbox/color_sandbox_item.h"
#include "sandbox/sandbox_screen.h"
#include "ui/main_theme.h"
#include "ui/project_colors.h"

ENGINE_REGISTER_CLASS(ColorSandbox)

const std::vector<ColorSandbox::NamedColor>& ColorSandbox::palette() {
    // Kept in the order of ui/project_colors.h; a test compares the two.
#define PALETTE_ENTRY(name) {#name, ProjectColors::name}
    // Built once, on the first call, and shared afterwards, so the returned reference stays valid
    // for the rest of the run. The macro makes each label from the constant's own identifier, so a
    // label cannot drift from the colour beside it. The names are string literals, which is why
    // NamedColor can hold a bare pointer. A colour added to the palette header needs a line here
    // at the same position, since this order decides where its swatch appears.
    static const std::vector<NamedColor> colors = {
        PALETTE_ENTRY(DEFAULT_CLEAR_COLOR),
        PALETTE_ENTRY(FOREGROUND),
        PALETTE_ENTRY(SUBTLE_FOREGROUND),
        PALETTE_ENTRY(SUBTLE_FOREGROUND_2),
        PALETTE_ENTRY(HIGHLIGHTED_FOREGROUND),
        PALETTE_ENTRY(HIGHLIGHTED_FOREGROUND_2),
        PALETTE_ENTRY(HIGHLIGHTED_FOREGROUND_3),
        PALETTE_ENTRY(SUCCESS_FOREGROUND),
        PALETTE_ENTRY(FAIL_FOREGROUND),
        PALETTE_ENTRY(CORE),
        PALETTE_ENTRY(BACKGROUND),
        PALETTE_ENTRY(SUCCESS_BACKGROUND),
        PALETTE_ENTRY(FAIL_BACKGROUND),
        PALETTE_ENTRY(DARK_BACKGROUND),
        PALETTE_ENTRY(LIGHT_BACKGROUND),
        PALETTE_ENTRY(SHADOW),
        PALETTE_ENTRY(WALL_TOP),
        PALETTE_ENTRY(WALL_EDGE),
        PALETTE_ENTRY(BUILD_POINT_EDGE),
        PALETTE_ENTRY(BUILD_POINT_CENTER),
        PALETTE_ENTRY(TILE_TOP),
        PALETTE_ENTRY(TILE_BOTTOM),
        PALETTE_ENTRY(HIGHLIGHTED_TILE_TOP_CHALLENGE),
        PALETTE_ENTRY(HIGHLIGHTED_TILE_BOTTOM_CHALLENGE),
        PALETTE_ENTRY(HIGHLIGHTED_TILE_TOP_CHALLENGE_MAXED),
        PALETTE_ENTRY(HIGHLIGHTED_TILE_TOP_STAR),
        PALETTE_ENTRY(HIGHLIGHTED_TILE_BOTTOM_STAR),
        PALETTE_ENTRY(HIGHLIGHTED_TILE_TOP_STAR_MAXED),
        PALETTE_ENTRY(HIGHLIGHTED_TILE_BOTTOM_STAR_MAXED),
        PALETTE_ENTRY(HIGHLIGHTED_TILE_TOP),
        PALETTE_ENTRY(HIGHLIGHTED_TILE_BOTTOM),
        PALETTE_ENTRY(HIGHLIGHTED_TILE_TOP_MAXED),
        PALETTE_ENTRY(HIGHLIGHTED_TILE_BOTTOM_MAXED),
        PALETTE_ENTRY(HIGHLIGHTED_TILE_TOP_TIME),
        PALETTE_ENTRY(HIGHLIGHTED_TILE_BOTTOM_TIME),
        PALETTE_ENTRY(HIGHLIGHTED_TILE_TOP_TIME_MAXED),
        PALETTE_ENTRY(HIGHLIGHTED_TILE_TOP_ADVANCED),
        PALETTE_ENTRY(HIGHLIGHTED_TILE_BOTTOM_ADVANCED),
        PALETTE_ENTRY(HIGHLIGHTED_TILE_TOP_ADVANCED_MAXED),
        PALETTE_ENTRY(HIGHLIGHTED_TILE_BOTTOM_ADVANCED_MAXED),
        PALETTE_ENTRY(UNAVAILABLE_TILE_TOP),
        PALETTE_ENTRY(UNAVAILABLE_TILE_BOTTOM),
        PALETTE_ENTRY(EXPLOSIVE_STATUS),
        PALETTE_ENTRY(SLOWED_STATUS),
        PALETTE_ENTRY(SPEEDUP_STATUS),
        PALETTE_ENTRY(BURNING_STATUS),
        PALETTE_ENTRY(SHIELDED_STATUS),
        PALETTE_ENTRY(ENRAGED),
        PALETTE_ENTRY(LEVEL_CHALLENGE_COLOR),
        PALETTE_ENTRY(TIME_CHALLENGE_COLOR),
        PALETTE_ENTRY(FIRE_ENCHANT),
        PALETTE_ENTRY(LIGHT_ENCHANT),
        PALETTE_ENTRY(EARTH_ENCHANT),
        PALETTE_ENTRY(ICE_ENCHANT),
        PALETTE_ENTRY(WIND_ENCHANT),
        PALETTE_ENTRY(KEYWORD_VULNERABLE),
        PALETTE_ENTRY(KEYWORD_OVERKILL),
        PALETTE_ENTRY(KEYWORD_BURN),
        PALETTE_ENTRY(KEYWORD_SLOW),
        PALETTE_ENTRY(KEYWORD_CHARGE),
        PALETTE_ENTRY(KEYWORD_STUN),
        PALETTE_ENTRY(KEYWORD_SHOCK),
        PALETTE_ENTRY(KEYWORD_POOL),
        PALETTE_ENTRY(KEYWORD_COMBUSTION),
        PALETTE_ENTRY(KEYWORD_EXPLOSIVE),
        PALETTE_ENTRY(KEYWORD_POISON),
        PALETTE_ENTRY(KEYWORD_ACCELERATED),
        PALETTE_ENTRY(KEYWORD_FROSTFIRE),
        PALETTE_ENTRY(KEYWORD_SHIELDED),
        PALETTE_ENTRY(ENEMY_GRUNT),
        PALETTE_ENTRY(ENEMY_GRUNT_ELITE),
        PALETTE_ENTRY(ENEMY_GRUNT_BOSS),
        PALETTE_ENTRY(ENEMY_RUNNER),
        PALETTE_ENTRY(ENEMY_RUNNER_ELITE),
        PALETTE_ENTRY(ENEMY_RUNNER_BOSS),
        PALETTE_ENTRY(ENEMY_LEAPER),
        PALETTE_ENTRY(ENEMY_LEAPER_ELITE),
        PALETTE_ENTRY(ENEMY_LEAPER_BOSS),
        PALETTE_ENTRY(ENEMY_SLIME_BOSS),
        PALETTE_ENTRY(ENEMY_TWIN_BOSS),
        PALETTE_ENTRY(ENEMY_CENTIPEDE_BOSS),
        PALETTE_ENTRY(ENEMY_SHIELDER),
    };
#undef PALETTE_ENTRY
    return colors;
}

ColorSandbox::ColorSandbox() : engine::CanvasLayer("ColorSandbox") {}

// Goes through the columns from first to last and through each column from top to bottom, which
// gives back palette order because _ready fills them that way.
std::vector<ColorSandboxItem*> ColorSandbox::items() const {
    std::vector<ColorSandboxItem*> out;
    // The last two parts of this path are names set in _ready. Until that has run the lookup finds
    // nothing and the result is an empty list.
    engine::Node* containers = get_node("Screen/Margin/Containers");
    if (!containers) return out;
    for (int c = 0; c < containers->get_child_count(); ++c) {
        engine::Node* column = containers->get_child(c);
        for (int i = 0; i < column->get_child_count(); ++i)
            if (auto* item = engine::object_cast<ColorSandboxItem>(column->get_child(i))) out.push_back(item);
    }
    return out;
}

void ColorSandbox::_ready() {
    // The returned panel is the parent for everything below, and is the node that items() looks up
    // as Screen.
    engine::Panel* screen = SandboxScreen::make(*this);
    auto* margin = screen->make_child<engine::MarginContainer>();
    margin->set_name("Margin");
    margin->set_anchors_and_offsets_preset(engine::Control::LayoutPreset::FULL_RECT);
    for (const char* side : {"margin_left", "margin_top", "margin_right", "margin_bottom"})
        margin->add_theme_constant_override(side, 40);
    // The layout containers ignore the mouse, here and below, which leaves clicks to the swatch
    // items.
    margin->set_mouse_filter(engine::Control::MouseFilter::IGNORE);
    // The flag picks the direction: false lays children out in a row, true, as used for the
    // columns, stacks them.
    auto* containers = margin->make_child<engine::BoxContainer>(false);
    containers->set_name("Containers");
    containers->add_theme_constant_override("separation", 48);
    containers->set_mouse_filter(engine::Control::MouseFilter::IGNORE);

    // Stays null only until the first entry: the count starts at 0, which is a multiple of
    // ITEMS_PER_COLUMN, so a column exists before any item is added.
    engine::BoxContainer* column = nullptr;
    int added = 0;
    for (const NamedColor& entry : palette()) {
        // Starts a new column at entries 0, 30 and 60. The 82 entries therefore fill columns of
        // 30, 30 and 22.
        if (added % ITEMS_PER_COLUMN == 0) {
            column = containers->make_child<engine::BoxContainer>(true);
            // Names count from one: entry 30 gives 30 / 30 + 1, so its column is Column2.
            column->set_name("Column" + std::to_string(added / ITEMS_PER_COLUMN + 1));
            column->add_theme_constant_override("separation", 6);
            column->set_mouse_filter(engine::Control::MouseFilter::IGNORE);
        }
        // The column takes ownership of the item. The count is raised only after this, so the test
        // at the top of the loop sees the number of items already placed.
        column->add_child(std::make_unique<ColorSandboxItem>(entry.name, entry.color));
        ++added;
    }
    engine::log_info("Added " + std::to_string(added) + " items");
}
