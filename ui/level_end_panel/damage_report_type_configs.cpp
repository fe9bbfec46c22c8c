/*
 * Maps a damage source to a translation key and two shades of one palette colour, built on demand
 * with no stored table.
 */
#include "ui/level_end_panel/damage_report_type_configs.h"

#include "ui/color_utils.h"
#include "ui/project_colors.h"

namespace {
// Both shades come from the same base. The edge amount is the larger one in every row below, which
// makes the edge read as the shadow of its bar.
DamageReportTypeConfigs::Row row(const char* key, engine::Color base, double bar, double edge) {
    return {key, ColorUtils::darkened_hue_shift(base, bar), ColorUtils::darkened_hue_shift(base, edge)};
}
} // namespace

std::optional<DamageReportTypeConfigs::Row> DamageReportTypeConfigs::get(DamageReportType type) {
    using T = DamageReportType;
    using C = ProjectColors;
    switch (type) {
        case T::ARROW_TOWER: return row("ARROW_TOWER", C::KEYWORD_ACCELERATED, 0.2, 0.55);
        case T::LIGHTNING_TOWER: return row("LIGHTNING_TOWER", C::HIGHLIGHTED_FOREGROUND_2, 0.15, 0.45);
        case T::BANK_TOWER: return row("BANK_TOWER", C::HIGHLIGHTED_FOREGROUND, 0.2, 0.45);
        case T::GEM_CANNON: return row("UPGRADE_TITLE_GEM_CANNON", C::ENEMY_RUNNER, 0.15, 0.55);
        case T::POISON: return row("POISON_STACKS", C::KEYWORD_POISON, 0.2, 0.5);
        case T::OVERKILL: return row("UPGRADE_TITLE_LIGHTNING_TOWER_OVERKILL_DAMAGE", C::KEYWORD_OVERKILL, 0.2, 0.55);
        case T::EXPLOSION: return row("DAMAGE_EXPLOSION", C::KEYWORD_EXPLOSIVE, 0.1, 0.5);
        case T::BURN: return row("DAMAGE_BURN", C::KEYWORD_BURN, 0.1, 0.45);
        case T::COMBUST: return row("DAMAGE_COMBUST", C::KEYWORD_COMBUSTION, 0.25, 0.55);
        case T::LINKED: return row("UPGRADE_TITLE_SLOW_TOWER_DAMAGE_LINK", C::KEYWORD_POOL, 0.1, 0.45);
        // There is no default case, so a compiler with switch warnings on can point out a new type
        // that has no row; until it gets one, it yields nullopt like NONE.
        case T::NONE: break;
    }
    return std::nullopt;
}
