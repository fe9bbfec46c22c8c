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

int64_t Steamworks::get_app_id() const {
    const BuildFlags& f = services_.flags();
    if (f.demo_build) return demo_app_id;
    if (f.playtest_build) return playtest_app_id;
    return app_id;
}

void Steamworks::ready_step() {
    if (!is_available) {
        services_.console().log("Steam API not found");
        return;
    }
    api_ = binding_();
    if (!api_) {
        is_available = false;
        services_.console().log("Steam API not found");
        return;
    }
    const Api::InitResult init = api_->init(get_app_id());
    if (init.status > 0) {
        // A client that did not start is treated as absent: achievements are
        // not marked done and are granted again in a later run.
        services_.console().log("Failed to initialize Steam: {status: " + std::to_string(init.status) +
                                ", message: \"" + init.message + "\"}");
        is_available = false;
        api_.reset();
        return;
    }
    services_.console().log("{steam_id: " + std::to_string(api_->get_steam_id()) + ", steam_username: \"" +
                            api_->get_persona_name() + "\"}");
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
