#pragma once
// A fresh world for a test: a scene tree and a Services context with a
// settable clock, captured console lines and a headless display.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "engine/io/user_files.h"
#include "engine/text/translation.h"
#include "support/temp_dir.h"
#include "engine/scene/scene_tree.h"
#include "utilities/headless_display.h"
#include "utilities/services.h"

struct TestWorld {
    /// `prefs_file` (when not empty) is the [user_prefs] section the world starts with.
    explicit TestWorld(BuildFlags flags = {}, ServicesConfig config = {}, const std::string& prefs_file = "") {
        engine::user_files::set_user_data_root(data_dir.path());
        if (!prefs_file.empty()) engine::user_files::write_file("user_prefs.cfg", "[user_prefs]\n" + prefs_file);
        if (!config.translation) config.translation = &translation;
        if (!config.real_time_msec) config.real_time_msec = [this] { return now_msec; };
        if (!config.console_output) config.console_output = [this](std::string_view l) { lines.emplace_back(l); };
        if (!config.console_rich_output)
            config.console_rich_output = [this](std::string_view l) { rich_lines.emplace_back(l); };
        if (!config.crash_transport)
            config.crash_transport = [this](const std::string& r) {
                reports.push_back(r);
                return true;
            };
        if (!config.display) config.display = std::make_shared<HeadlessDisplay>();
        display = std::dynamic_pointer_cast<HeadlessDisplay>(config.display);  // null for a real window
        tree = std::make_unique<engine::SceneTree>();
        services = std::make_unique<Services>(*tree, std::move(flags), std::move(config));
    }
    ~TestWorld() {
        services.reset();
        tree.reset();
        engine::detail::TaskRegistry::destroy_all();
        engine::user_files::set_user_data_root({});
    }

    /// Runs fixed steps with a frame after each, moving the clock along.
    void run_ticks(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            tree->step_physics();
            now_msec += 1000 / 60;
            tree->step_process(engine::SceneTree::PHYSICS_STEP / (tree->get_time_scale() > 0 ? tree->get_time_scale() : 1));
        }
    }
    void run_seconds(double seconds) { run_ticks(static_cast<int>(seconds * 60 + 0.5)); }

    test_support::TempDir data_dir;  // the user data folder of this world
    engine::Translation translation;
    int64_t now_msec = 0;
    std::vector<std::string> lines;
    std::vector<std::string> rich_lines;
    std::vector<std::string> reports;
    std::shared_ptr<HeadlessDisplay> display;
    std::unique_ptr<engine::SceneTree> tree;
    std::unique_ptr<Services> services;
};
