#pragma once
// The upgrade tree screen in a world of its own: the game's services on a
// temporary data folder, with a dialog host and a router that record what is
// asked of them, a widget root of 1920 x 1080 and the screen mounted.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/user_files.h"
#include "engine/scene/scene_tree.h"
#include "engine/widgets/gui_root.h"
#include "gameplay/upgrade_tree/upgrade_tree.h"
#include "support/fake_steam_client.h"
#include "support/temp_dir.h"
#include "ui/tooltip.h"
#include "utilities/modal_service.h"
#include "utilities/router_service.h"
#include "utilities/services.h"

namespace upgrade_tree_test {

/// Records every dialog asked for; `open_dialogs` models one that stays open until closed.
class RecordingModal : public ModalService {
public:
    struct Opened {
        ModalType type;
        engine::VariantMap properties;
    };
    void open(ModalType type, const engine::VariantMap& properties) override {
        if (is_open) return;
        opened.push_back({type, properties});
        is_open = true;
        current = type;
        opened_or_closed.emit(type, true);
    }
    void close() {
        if (!is_open) return;
        is_open = false;
        opened_or_closed.emit(current, false);
        closed.emit(current);
    }
    std::vector<Opened> opened;
    bool is_open = false;
    ModalType current = ModalType::NONE;
};

class RecordingRouter : public RouterService {
public:
    struct Navigation {
        Route route;
        engine::VariantMap properties;
    };
    void navigate_to_route(Route route, const engine::VariantMap& properties, const engine::VariantMap&) override {
        navigations.push_back({route, properties});
    }
    std::vector<Navigation> navigations;
};

struct ScreenWorld {
    explicit ScreenWorld(BuildFlags flags = {}) {
        engine::user_files::set_user_data_root(data.path());
        Tooltip::tooltip_layers.clear();
        tree = std::make_unique<engine::SceneTree>();
        gui = tree->get_root()->make_child<engine::GuiRoot>();
        gui->set_viewport_size({1920, 1080});
        ServicesConfig config;
        config.console_output = [](std::string_view) {};
        config.console_rich_output = [](std::string_view) {};
        // A Steam client, so achievements can be granted.
        config.steam_binding = [] { return std::make_unique<FakeSteamClient>(); };
        std::vector<ServiceStep> order = Services::default_startup_order();
        for (ServiceStep& step : order) {
            if (step.name == "Modal")
                step = service_step<ModalService>("Modal", [this](Services&) -> std::unique_ptr<ModalService> {
                    auto m = std::make_unique<RecordingModal>();
                    modal = m.get();
                    return m;
                });
            if (step.name == "Router")
                step = service_step<RouterService>("Router", [this](Services&) -> std::unique_ptr<RouterService> {
                    auto r = std::make_unique<RecordingRouter>();
                    router = r.get();
                    return r;
                });
        }
        config.startup_order = std::move(order);
        services = std::make_unique<Services>(*tree, std::move(flags), std::move(config));
    }
    ~ScreenWorld() {
        if (screen) screen->queue_free();
        tree->flush();
        services.reset();
        tree.reset();
        Tooltip::tooltip_layers.clear();
        engine::user_files::set_user_data_root({});
    }

    /// Mounts the screen and lets its set-up finish.
    UpgradeTree* mount() {
        screen = static_cast<UpgradeTree*>(tree->get_root()->add_child(UpgradeTree::create()));
        run_seconds(0.2);
        return screen.get();
    }
    void run_seconds(double seconds) {
        const int ticks = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < ticks; ++i) {
            tree->step_physics();
            tree->step_process(engine::SceneTree::PHYSICS_STEP);
        }
    }
    template <class T>
    T& get() {
        return services->get<T>();
    }

    test_support::TempDir data;
    std::unique_ptr<engine::SceneTree> tree;
    engine::GuiRoot* gui = nullptr;  // owned by the tree
    std::unique_ptr<Services> services;
    RecordingModal* modal = nullptr;    // owned by the services
    RecordingRouter* router = nullptr;  // owned by the services
    engine::Handle<UpgradeTree> screen;
};

} // namespace upgrade_tree_test
