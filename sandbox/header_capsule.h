#pragma once
// HeaderCapsule, a key-art scene: the upgrade tree screen with its overlay
// (token panel and buttons) hidden, for the wide header picture.

#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/scene/node.h"

class UpgradeTree;

class HeaderCapsule : public engine::Node {
    ENGINE_CLASS(HeaderCapsule, engine::Node)

public:
    HeaderCapsule();

    UpgradeTree* upgrade_tree() const;

protected:
    void _ready() override;

private:
    engine::Task<> hide_overlay_when_ready(engine::Handle<UpgradeTree> tree);

    engine::Task<> hide_task_;
};
