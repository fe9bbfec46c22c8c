/*
 * Shows the upgrade tree without its overlay by hiding the overlay twice: once as soon as the tree
 * is added, and again after the tree reports that it is ready.
 */
#include "sandbox/header_capsule.h"

#include "engine/scene/canvas_item.h"
#include "gameplay/level/level_camera.h"
#include "gameplay/upgrade_tree/upgrade_tree.h"

ENGINE_REGISTER_CLASS(HeaderCapsule)

HeaderCapsule::HeaderCapsule() : engine::Node("HeaderCapsule") {}

UpgradeTree* HeaderCapsule::upgrade_tree() const { return engine::object_cast<UpgradeTree>(find_child("UpgradeTree", false)); }

void HeaderCapsule::_ready() {
    auto* tree = static_cast<UpgradeTree*>(add_child(UpgradeTree::create()));
    if (engine::CanvasLayer* overlay = tree->overlay()) overlay->visible = false;
    hide_task_ = hide_overlay_when_ready(engine::Handle<UpgradeTree>(tree));
}

engine::Task<> HeaderCapsule::hide_overlay_when_ready(engine::Handle<UpgradeTree> tree) {
    // The screen shows its overlay again while it sets itself up.
    if (UpgradeTree* t = tree.get()) co_await t->wait_for_ready();
    // The handle is read afresh because the tree may have been freed during the wait.
    if (UpgradeTree* t = tree.get())
        if (engine::CanvasLayer* overlay = t->overlay()) overlay->visible = false;
}
