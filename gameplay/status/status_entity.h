#pragma once
// One status application, shared by reference: effects read and change its
// metadata and value in place.

#include <memory>

#include "engine/core/object.h"
#include "engine/core/variant.h"
#include "gameplay/status/status.h"

namespace engine {
class Node;
}
struct StatusOptions;

class StatusEntity;
using StatusEntityRef = std::shared_ptr<StatusEntity>;

class StatusEntity {
public:
    StatusEntity() = default;
    explicit StatusEntity(const StatusOptions& options);
    static StatusEntityRef create(const StatusOptions& options);

    engine::Handle<engine::Node> source;
    engine::Handle<engine::Node> target;
    Status::Type status_type = Status::Type::ENEMY_VULNERABLE;
    double duration = 0.0;
    double effect_value = 0.0;
    /// Shared with duplicates.
    std::shared_ptr<engine::VariantMap> metadata = std::make_shared<engine::VariantMap>();
    bool auto_remove = true;

    /// Same fields and the same metadata map; the source only while it lives.
    StatusEntityRef duplicate() const;
};
