#include "sandbox/header_capsule.h"

#include "engine/scene/canvas_item.h"
#include "gameplay/level/level_camera.h"
#include "gameplay/upgrade_tree/upgrade_tree.h"

ENGINE_REGISTER_CLASS(HeaderCapsule)

HeaderCapsule::HeaderCapsule() : engine::Node("HeaderCapsule") {}

UpgradeTree* HeaderCapsule::upgrade_tree() const { return engine::object_cast<UpgradeTree>(find_child("UpgradeTree", false)); }

void HeaderCapsule::_ready() {
    auto* tree = static_cast<UpgradeTree*>(add_child(UpgradeTree::create()));
    // The screen shows its overlay as it sets itself up, on entering the tree.
    if (engine::CanvasLayer* overlay = tree->overlay()) overlay->visible = false;
}
