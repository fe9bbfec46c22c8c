#pragma once
// HeaderCapsule, a key-art scene: the upgrade tree screen with its overlay
// (token panel and buttons) hidden, for the wide header picture.

#include "engine/scene/node.h"

class UpgradeTree;

class HeaderCapsule : public engine::Node {
    ENGINE_CLASS(HeaderCapsule, engine::Node)

public:
    HeaderCapsule();

    UpgradeTree* upgrade_tree() const;

protected:
    void _ready() override;
};
