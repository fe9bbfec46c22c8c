#pragma once
// Statuses: the kinds, their display catalogue, and the class-wide entry
// points that hand records to their target's status component.

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/math/color.h"

namespace engine {
class Object;
}
class StatusEntity;
class StatusComponent;
class StatusHolder;

class Status {
public:
    enum class Type {
        ENEMY_VULNERABLE,
        ENEMY_SLOW,
        ENEMY_FAST,
        ENEMY_BURNING,
        ENEMY_SHOCK,
        ENEMY_SHIELDED,
        ENEMY_POISONED,
    };
    static constexpr int TYPE_COUNT = 7;

    struct StatusRow {
        std::string_view name;
        engine::Color color;
    };

    Status() = delete;

    static void apply_status(const std::shared_ptr<StatusEntity>& status_entity);
    static void remove_status(const std::shared_ptr<StatusEntity>& status_entity);
    /// The object's status component, following node owners; null when it has none.
    static StatusComponent* get_status_component(engine::Object* object);
    /// The holder that owns that component, following node owners; null when none.
    static StatusHolder* get_status_holder(engine::Object* object);

    static const StatusRow& get_row(Type type);
    static std::string_view get_status_name(Type type) { return get_row(type).name; }
    static engine::Color get_status_color(Type type) { return get_row(type).color; }
    /// The member's name ("ENEMY_SLOW").
    static std::string_view type_name(Type type);
    static std::optional<Type> type_from_name(std::string_view name);
    static constexpr int index(Type type) { return static_cast<int>(type); }
};
