#pragma once
// A real level with its heads-up display: the level fixture's level and
// map, a GUI root the display lays out in, and a LevelHud put under the
// level before its set-up, as the level player does. Also the busy level
// the pictures and layout checks show: a boss wave with both challenges.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene_tree.h"
#include "engine/widgets/gui_root.h"
#include "gameplay/level/level.h"
#include "support/level_fixture.h"
#include "utilities/upgrade_table.h"
#include "ui/hud/level_hud.h"

namespace hud_test {

inline const std::string WIDE_ROUTE = "[legend]\n. empty\n_ type=FLOOR\nR type=SPAWN_POINT direction=1,0\n"
                                      "C type=CORE\n# type=WALL\nB type=WALL buildable=true\n[grid]\n"
                                      "#########\n#B##B##B#\nR_______C\n#B##B##B#\n#########\n";
inline const std::string TALL_ROUTE = "[legend]\n. empty\n_ type=FLOOR\nR type=SPAWN_POINT direction=0,1\n"
                                      "C type=CORE\n# type=WALL\nB type=WALL buildable=true\n[grid]\n"
                                      "##R##\n#B_B#\n##_##\n#B_B#\n##_##\n#B_B#\n##C##\n";

/// Three waves, the first led by a boss; a crit challenge and a 90 s time challenge.
inline LevelConfig boss_wave_row() {
    using T = Enemies::Types;
    using test_support::LevelFixture;
    Wave first = LevelFixture::wave_of(T::GRUNT, 6, 0.6);
    SpawnEntry boss;
    boss.type = T::GRUNT_BOSS;
    boss.count = 1;
    first.entries.insert(first.entries.begin(), boss);
    LevelConfig row = LevelFixture::row_with_waves({first, LevelFixture::wave_of(T::GRUNT, 8), LevelFixture::wave_of(T::RUNNER, 8)});
    row.challenge = "BIG_CRIT";
    row.challenge_props = {{"crit_goal", PropValue(std::int64_t(400))}};
    row.time_challenge_duration = 90.0;
    return row;
}

/// One layer index is drawn with one transform: the layers other than `hud` that take the
/// display's index (there must be none), and those of its tooltips not at its scale.
inline std::vector<std::string> layers_drawn_off_the_displays_scale(const engine::SceneTree& tree, const LevelHud& hud) {
    std::vector<std::string> wrong;
    std::vector<const engine::Node*> stack{tree.get_root()};
    while (!stack.empty()) {
        const engine::Node* n = stack.back();
        stack.pop_back();
        if (n->is_canvas_layer()) {
            const auto* l = static_cast<const engine::CanvasLayer*>(n);
            if (l != &hud && l->layer == LevelHud::CANVAS_LAYER) wrong.push_back(l->get_name() + " shares the display's index");
            if (l->layer == LevelHud::TOOLTIP_LAYER && l->scale != hud.scale) wrong.push_back(l->get_name() + " is off its scale");
        }
        for (const auto& c : n->children()) stack.push_back(c.get());
    }
    return wrong;
}

/// Every upgrade the display shows a part for: the early start, both challenges, the toggles.
inline void buy_display_upgrades(test_support::LevelFixture& f) {
    for (UpgradeId u : {UpgradeId::EARLY_SPAWN, UpgradeId::LEVEL_CHALLENGE_UNLOCK, UpgradeId::TIME_CHALLENGE_UNLOCK,
                        UpgradeId::TOWER_UPGRADE_UNLOCK, UpgradeId::TOWER_UPGRADE_AUTO, UpgradeId::AUTO_START_WAVE})
        f.upgrades->set(u, 1.0, 1);
}

struct HudFixture {
    static constexpr engine::Vec2 LANDSCAPE{1280, 720};
    static constexpr engine::Vec2 PORTRAIT{720, 1280};

    explicit HudFixture(LevelConfig row, bool portrait = false, BuildFlags flags = {},
                        std::string map = test_support::FIVE_CELL_ROUTE)
        : f(std::move(row), std::move(map), std::move(flags)) {
        gui = f.tree->get_root()->make_child<engine::GuiRoot>();
        gui->set_viewport_size(portrait ? PORTRAIT : LANDSCAPE);
        f.prepare = [this, portrait](Level& level) {
            auto made = std::make_unique<LevelHud>();
            made->portrait_override = portrait;
            hud = engine::Handle<LevelHud>(static_cast<LevelHud*>(level.add_child(std::move(made))));
        };
    }

    Level& start(Mode mode = Mode::NORMAL) {
        Level& level = f.start(mode);
        f.ticks(1);
        return level;
    }

    test_support::LevelFixture f;
    engine::GuiRoot* gui = nullptr;
    engine::Handle<LevelHud> hud;
};

} // namespace hud_test
