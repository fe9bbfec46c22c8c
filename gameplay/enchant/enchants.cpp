/*
 * Keeps a fixed catalogue with one row per enchant kind and answers the colour, icon and object
 * lookups from it. Adding an enchant takes the row's factory, links the new node to the tower and
 * lets the node set itself up on joining. The tower's fields are then updated and the signals
 * sent, with a check after each that the tower still exists. Artifact bookkeeping comes last.
 */
#include "gameplay/enchant/enchants.h"

#include <memory>

#include "engine/core/enum_names.h"
#include "entities/tower/tower.h"
#include "gameplay/enchant/earth_enchant.h"
#include "gameplay/enchant/enchant_type_row.h"
#include "gameplay/enchant/fire_enchant.h"
#include "gameplay/enchant/ice_enchant.h"
#include "gameplay/enchant/light_enchant.h"
#include "gameplay/enchant/wind_enchant.h"
#include "gameplay/level/level_interface.h"
#include "ui/project_colors.h"

namespace {
using Type = Enchants::Type;

// Gives each kind a plain function of the same signature, so a row can hold it as a bare pointer.
template <class Kind>
std::unique_ptr<Enchant> make() {
    return std::make_unique<Kind>();
}

EnchantTypeRow row(std::unique_ptr<Enchant> (*node)(), engine::Color color, std::string icon) {
    EnchantTypeRow r;
    r.node = node;
    r.color = color;
    r.artifact_option_icon = std::move(icon);
    return r;
}

// Indexed by Type.
const std::array<EnchantTypeRow, Enchants::TYPE_COUNT>& catalogue() {
    // Built on the first call and kept from then on, so returned references stay valid. The rows
    // must follow the order of Type; the empty first row is NONE, with a null factory.
    static const std::array<EnchantTypeRow, Enchants::TYPE_COUNT> rows = {
        EnchantTypeRow{},
        row(&make<FireEnchant>, ProjectColors::FIRE_ENCHANT, "entities/artifact/sprites/fire_artifact_option_icon.png"),
        row(&make<LightEnchant>, ProjectColors::LIGHT_ENCHANT,
            "entities/artifact/sprites/light_artifact_option_icon.png"),
        row(&make<IceEnchant>, ProjectColors::ICE_ENCHANT, "entities/artifact/sprites/ice_artifact_option_icon.png"),
        row(&make<EarthEnchant>, ProjectColors::EARTH_ENCHANT,
            "entities/artifact/sprites/earth_artifact_option_icon.png"),
        row(&make<WindEnchant>, ProjectColors::WIND_ENCHANT, "entities/artifact/sprites/wind_artifact_option_icon.png"),
    };
    return rows;
}
} // namespace

std::string_view Enchants::get_enchant_string_id(Type enchant) { return engine::enum_name(TYPE_NAMES, enchant); }

Enchants::Type Enchants::get_enchant_by_string_id(std::string_view string_id) {
    return engine::enum_from_name<Type>(TYPE_NAMES, string_id).value_or(Type::NONE);
}

// An index outside the table, such as −1 or 6, falls back to row 0, so the caller gets a usable
// reference either way.
const EnchantTypeRow& Enchants::get_row(Type enchant) {
    const int i = int(enchant);
    return catalogue()[size_t(i >= 0 && i < TYPE_COUNT ? i : 0)];
}

engine::Color Enchants::get_enchant_color(Type enchant) { return get_row(enchant).color; }

std::string Enchants::get_artifact_option_icon(Type enchant) { return get_row(enchant).artifact_option_icon; }

std::string Enchants::get_enchant_name(Type enchant) { return std::string(get_enchant_string_id(enchant)) + "_ENCHANT"; }

std::string Enchants::get_enchant_title(Type enchant) {
    return std::string(get_enchant_string_id(enchant)) + "_ENCHANT_TITLE";
}

bool Enchants::add_enchant_to_tower(Tower& tower, Type enchant, bool from_artifact) {
    const EnchantTypeRow& r = get_row(enchant);
    // The factory test also rejects values outside the enumeration, which get_row maps to the
    // empty row. Nothing on the tower has changed at this point.
    if (enchant == Type::NONE || !r.node) return false;
    std::unique_ptr<Enchant> node = r.node();
    // Must be set before add_child: the kinds' _ready reads this handle and returns without
    // registering a thing when it is empty.
    node->tower = engine::Handle<Tower>(&tower);
    // Taken while `node` still owns the object; after the move below the pointer would be null.
    tower.enchant_node = engine::Handle<engine::Node>(node.get());
    // Joining the tower runs the kind's set-up: its hooks and listeners.
    tower.add_child(std::move(node));
    tower.enchant = enchant;
    // Listeners may free the tower during an emission, so this handle is checked after each one
    // before `tower` is touched again. The early returns still give true, because the enchant was
    // added.
    engine::Handle<Tower> alive(&tower);
    tower.enchant_added.emit(enchant);
    if (!alive) return true;
    // Previews are freed without a demolish, so they would never announce the removal: the
    // class-wide signal hears standing towers only, and its additions and removals pair up.
    if (!tower.preview) {
        Tower::static_signals.enchant_added.emit(enchant);
        if (!alive) return true;
    }
    tower.update_cast_time_shader();
    if (from_artifact) {
        // Noted on previews too, while the player action below is recorded only for a standing
        // tower that has a level.
        tower.applied_artifact = enchant;
        if (LevelInterface* level = tower.get_level(); level && !tower.preview) {
            LevelInterface::PlayerAction action;
            action.type = LevelInterface::ActionType::ENCHANT_TOWER;
            action.coords = tower.coords;
            action.enchant = enchant;
            level->register_action(action);
        }
    }
    return true;
}
