#pragma once
// A real level with its heads-up display: the level fixture's level and
// map, a GUI root the display lays out in, and a LevelHud put under the
// level before its set-up, as the level player does.

#include <memory>

#include "engine/scene/scene_tree.h"
#include "engine/widgets/gui_root.h"
#include "gameplay/level/level.h"
#include "support/level_fixture.h"
#include "ui/hud/level_hud.h"

namespace hud_test {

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
