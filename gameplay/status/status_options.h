#pragma once
// What a status record is built from; an absent field keeps its default.

#include <memory>
#include <optional>

#include "engine/core/object.h"
#include "engine/core/variant.h"
#include "gameplay/status/status.h"

namespace engine {
class Node;
}

struct StatusOptions {
    std::optional<Status::Type> status_type;
    engine::Handle<engine::Node> source;
    engine::Handle<engine::Node> target;
    /// Seconds; 0 lasts until removed.
    std::optional<double> duration;
    std::optional<double> effect_value;
    std::optional<engine::VariantMap> metadata;
    std::optional<bool> auto_remove;
};
