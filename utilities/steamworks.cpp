#include "utilities/steamworks.h"

#include "engine/scene/scene_tree.h"
#include "utilities/console.h"
#include "utilities/services.h"

ENGINE_REGISTER_CLASS(Steamworks)

Steamworks::Steamworks(Services& services) : services_(services), binding_(services.config().steam_binding) {
    is_available = static_cast<bool>(binding_);
}

// The pump is bound to this object, so it goes with it; the tree may already be gone.
Steamworks::~Steamworks() = default;

void Steamworks::ready_step() {
    if (!is_available) {
        services_.console().log("Steam API not found");
        return;
    }
    api_ = binding_();
    if (!api_) {
        services_.console().log("Steam API not found");
        return;
    }
    services_.tree().process_frame.connect(
        [this] {
            if (api_) api_->run_callbacks();
        },
        this);
}

bool Steamworks::open_store_page() {
    if (!api_) return false;
    api_->activate_game_overlay_to_store(app_id);
    return true;
}
