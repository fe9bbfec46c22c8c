/*
 * Builds status records from options, where an absent optional field leaves the default declared
 * in the class standing, and duplicates them field by field for callers that need a second record.
 */
#include "gameplay/status/status_entity.h"

#include "engine/scene/node.h"
#include "gameplay/status/status_options.h"

StatusEntity::StatusEntity(const StatusOptions& o) {
    if (o.status_type) status_type = *o.status_type;
    source = o.source;
    target = o.target;
    if (o.duration) duration = *o.duration;
    if (o.effect_value) effect_value = *o.effect_value;
    // The map is copied out of the options, so two records built from the same options can change
    // their metadata independently.
    if (o.metadata) metadata = std::make_shared<engine::VariantMap>(*o.metadata);
    if (o.auto_remove) auto_remove = *o.auto_remove;
}

StatusEntityRef StatusEntity::create(const StatusOptions& options) { return std::make_shared<StatusEntity>(options); }

StatusEntityRef StatusEntity::duplicate() const {
    auto copy = std::make_shared<StatusEntity>();
    copy->source = source.get() ? source : engine::Handle<engine::Node>();
    copy->target = target;
    copy->status_type = status_type;
    copy->duration = duration;
    copy->effect_value = effect_value;
    copy->metadata = metadata;
    copy->auto_remove = auto_remove;
    return copy;
}
