/*
 * Answers the link's questions by turning a kind's name into a TowerType and passing it to a
 * Towers catalogue, which towers() picks anew on each call. A name that kind_of refuses is logged
 * and gets a neutral answer: cost 0, the name itself, an empty icon or a null tower. The upgrade
 * calls take a node instead and cast it to Tower.
 */
#include "gameplay/level/towers_catalogue_link.h"

#include "engine/core/log.h"
#include "entities/tower/tower.h"
#include "entities/tower/tower_type.h"
#include "entities/tower/towers.h"
#include "utilities/services.h"

namespace {
std::optional<TowerType> kind_of(const std::string& kind) {
    std::optional<TowerType> type = tower_type_from_name(kind);
    // BASE is a member of the enum but not a buildable kind, so it is refused like an unknown
    // name.
    if (!type || *type == TowerType::BASE) {
        engine::log_warning("Tower catalogue: '" + kind + "' names no tower kind");
        return std::nullopt;
    }
    return type;
}
} // namespace

const Towers& TowersCatalogueLink::towers() const {
    if (catalogue_) return *catalogue_;
    // Looked up per call and not cached, so a link made before the service is registered still
    // finds it later.
    if (Services* s = Services::current())
        if (Towers* t = s->find<Towers>()) return *t;
    static const Towers fallback;
    return fallback;
}

std::vector<std::string> TowersCatalogueLink::get_unlocked_towers() const {
    std::vector<std::string> out;
    for (TowerType type : towers().get_unlocked_towers()) out.emplace_back(tower_type_name(type));
    return out;
}

int64_t TowersCatalogueLink::get_build_cost(const std::string& kind) const {
    std::optional<TowerType> type = kind_of(kind);
    return type ? towers().get_build_cost(*type) : 0;
}

std::string TowersCatalogueLink::get_tower_name(const std::string& kind, Enchants::Type enchant) const {
    std::optional<TowerType> type = kind_of(kind);
    // A refused kind comes back as given, without the "_TOWER" that the base class appends.
    return type ? towers().get_tower_name(*type, enchant) : kind;
}

std::string TowersCatalogueLink::get_icon(const std::string& kind) const {
    std::optional<TowerType> type = kind_of(kind);
    const TowerTypeRow* row = type ? towers().get_row(*type) : nullptr;
    return row ? row->icon : std::string();
}

std::unique_ptr<engine::Node2D> TowersCatalogueLink::instantiate(const TowerPlan& plan) const {
    std::optional<TowerType> type = kind_of(plan.kind);
    if (!type) return nullptr;
    std::unique_ptr<Tower> tower = towers().instantiate(*type);
    if (!tower) return nullptr;
    tower->set_position(plan.position);
    tower->enchant = plan.enchant;
    tower->coords = plan.coords;
    tower->preview = plan.preview;
    tower->build_point = engine::Handle<engine::Node>(engine::ObjectId(plan.build_point));
    return tower;
}

int64_t TowersCatalogueLink::get_upgrade_cost(engine::Node& node) const {
    auto* tower = engine::object_cast<Tower>(&node);
    return tower ? towers().get_upgrade_cost(*tower) : -1;
}

bool TowersCatalogueLink::upgrade(engine::Node& node) const {
    auto* tower = engine::object_cast<Tower>(&node);
    // A node that is no tower stops at the null test and gives false.
    return tower && tower->upgrade();
}
