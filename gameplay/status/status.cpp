/*
 * Maps status types to names and colours, and routes status records to the component that keeps
 * them. The lookup starts at the record's target and climbs its owners, so a record may target a
 * node below the one that holds the statuses. Without a component, applying and removing do
 * nothing.
 */
#include "gameplay/status/status.h"

#include "engine/core/mixin_cast.h"
#include "engine/core/enum_names.h"
#include "engine/core/object.h"
#include "gameplay/damage/node_owned.h"
#include "gameplay/status/status_component.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_holder.h"
#include "ui/project_colors.h"

namespace {
// Indexed by the enum's value, so the rows must keep the enum's order: ENEMY_BURNING is 3 and
// reads the fourth row.
constexpr std::array<Status::StatusRow, Status::TYPE_COUNT> STATUSES = {{
    {"ENEMY_STATUS_VULNERABLE", ProjectColors::KEYWORD_VULNERABLE},
    {"ENEMY_STATUS_SLOW", ProjectColors::KEYWORD_SLOW},
    {"ENEMY_STATUS_FAST", ProjectColors::SPEEDUP_STATUS},
    {"ENEMY_STATUS_BURNING", ProjectColors::KEYWORD_BURN},
    {"ENEMY_STATUS_SHOCK", ProjectColors::KEYWORD_SHOCK},
    {"ENEMY_STATUS_SHIELDED", ProjectColors::SHIELDED_STATUS},
    {"ENEMY_STATUS_POISONED", ProjectColors::KEYWORD_POISON},
}};
// Same order rule; the table serves both type_name() and type_from_name(), so a misplaced entry
// would be wrong in both directions.
constexpr std::array<std::string_view, Status::TYPE_COUNT> NAMES = {
    "ENEMY_VULNERABLE", "ENEMY_SLOW", "ENEMY_FAST", "ENEMY_BURNING", "ENEMY_SHOCK", "ENEMY_SHIELDED", "ENEMY_POISONED"};
} // namespace

void Status::apply_status(const StatusEntityRef& status_entity) {
    if (!status_entity) return;
    if (StatusComponent* component = get_status_component(status_entity->target.get()))
        component->apply_status(status_entity);
}

void Status::remove_status(const StatusEntityRef& status_entity) {
    if (!status_entity) return;
    if (StatusComponent* component = get_status_component(status_entity->target.get()))
        component->remove_status(status_entity);
}

StatusComponent* Status::get_status_component(engine::Object* object) {
    StatusHolder* holder = get_status_holder(object);
    return holder ? holder->get_status_component() : nullptr;
}

StatusHolder* Status::get_status_holder(engine::Object* object) {
    return NodeOwned::find_along_owners<StatusHolder>(object, [](engine::Object* o) -> StatusHolder* {
        auto* holder = engine::mixin_cast<StatusHolder>(o);
        // A holder whose component is null does not match, so the search goes on to the next
        // owner.
        return holder && holder->get_status_component() ? holder : nullptr;
    });
}

// A value outside the enum gets row 0, so the reference is always valid; type_name() answers
// "UNKNOWN" instead.
const Status::StatusRow& Status::get_row(Type type) {
    int i = index(type);
    return STATUSES[(i >= 0 && i < TYPE_COUNT) ? i : 0];
}

std::string_view Status::type_name(Type type) {
    int i = index(type);
    return (i >= 0 && i < TYPE_COUNT) ? NAMES[i] : std::string_view("UNKNOWN");
}

std::optional<Status::Type> Status::type_from_name(std::string_view name) {
    return engine::enum_from_name<Type>(NAMES, name);
}
