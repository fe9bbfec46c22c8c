/*
 * Turns a recorded action into calls on the live level: perform() picks the branch, the cell is
 * resolved to a build point or tower by scanning the level's id lists, and that object makes the
 * change. False tells ScenarioPlayer to try the same action again later, so the branches test
 * their conditions before they change anything. No state is kept here apart from the replaceable
 * `add_enchant`.
 */
#include "gameplay/scenario_player/scenario_tower_actions.h"

#include <string>

#include "engine/core/log.h"
#include "entities/artifact/artifacts.h"
#include "entities/build_point/build_point.h"
#include "entities/tower/tower.h"
#include "entities/tower/tower_type.h"
#include "gameplay/enchant/enchants.h"
#include "gameplay/level/level.h"
#include "gameplay/level/tower_catalogue_link.h"
#include "utilities/services.h"

namespace {

std::string cell_text(engine::Vec2i c) { return std::to_string(c.x) + "," + std::to_string(c.y); }

// As the tower menu does: the enchant comes from an artifact and records its action.
bool add_artifact_enchant(Tower& tower, Enchants::Type kind) { return Enchants::add_enchant_to_tower(tower, kind, true); }

} // namespace

// Ids that no longer lead to a live build point are skipped, and the first match wins.
BuildPoint* ScenarioTowerActions::build_point_at(const Level& level, engine::Vec2i coords) {
    for (engine::ObjectId id : level.build_points)
        if (auto* point = engine::object_cast<BuildPoint>(engine::object_from_id(id)); point && point->coords == coords)
            return point;
    return nullptr;
}

Tower* ScenarioTowerActions::tower_at(const Level& level, engine::Vec2i coords) {
    for (engine::ObjectId id : level.built_towers)
        if (auto* tower = engine::object_cast<Tower>(engine::object_from_id(id)); tower && tower->coords == coords)
            return tower;
    return nullptr;
}

bool ScenarioTowerActions::perform(Level& level, const PlayerAction& action) {
    switch (action.type) {
        case LevelInterface::ActionType::BUILD_TOWER: return build(level, action);
        case LevelInterface::ActionType::UPGRADE_TOWER: return upgrade(level, action);
        case LevelInterface::ActionType::ENCHANT_TOWER: return enchant(level, action);
        // This only begins the demolition; ScenarioPlayer holds the next action back until the
        // tower is gone.
        case LevelInterface::ActionType::DEMOLISH_TOWER:
            // An empty cell counts as done.
            if (Tower* tower = tower_at(level, action.coords)) tower->demolish();
            return true;
        case LevelInterface::ActionType::UNLOCK_BUILD_POINT: return level.unlock_build_point(action.coords);
    }
    return false;
}

bool ScenarioTowerActions::build(Level& level, const PlayerAction& action) {
    // An occupied cell refuses the build, even if its build point is active.
    if (tower_at(level, action.coords)) return false;
    BuildPoint* point = build_point_at(level, action.coords);
    if (!point || !point->active) return false;
    // Waiting for gems cannot cure a record without a tower type, so this refusal is logged while
    // the others stay silent.
    if (!action.tower_type) {
        engine::log_warning("Scenario replay: the build at " + cell_text(action.coords) + " names no tower kind");
        return false;
    }
    if (!point->build_tower(std::string(tower_type_name(*action.tower_type)))) return false;
    // Disabled only after the build succeeded: a refused build must leave the point active, or the
    // retry would fail the check above.
    point->disable();
    return true;
}

bool ScenarioTowerActions::upgrade(Level& level, const PlayerAction& action) {
    Tower* tower = tower_at(level, action.coords);
    return tower && TowerCatalogueLink::current().upgrade(*tower);
}

bool ScenarioTowerActions::enchant(Level& level, const PlayerAction& action) {
    Tower* tower = tower_at(level, action.coords);
    // A record without an enchant is read as NONE and refused.
    const Enchants::Type kind = action.enchant.value_or(Enchants::Type::NONE);
    if (!tower || kind == Enchants::Type::NONE) return false;
    // An installed `add_enchant` replaces only this step; the indicator and the artifact below are
    // handled either way.
    const bool added = add_enchant ? add_enchant(*tower, kind) : add_artifact_enchant(*tower, kind);
    if (!added) return false;
    tower->add_enchant_indicator();
    Services* s = Services::current();
    // Reached only once the tower took the enchant, so a refused try uses up no artifact. A
    // missing service is just logged: returning false here would make the player enchant the same
    // tower again.
    if (Artifacts* artifacts = s ? s->find<Artifacts>() : nullptr) artifacts->use_temporary_artifact(kind);
    else engine::log_warning("Scenario replay: no Artifacts service; the enchant's temporary artifact is not used");
    return true;
}
