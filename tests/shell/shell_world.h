#pragma once
// A whole game for the shell's tests: the game's own start-up order (every
// service, the router with every route, the dialog host) on a virtual
// clock, with a widget root of the design size and injected input.

#include <memory>
#include <string>

#include "engine/input/input_event.h"
#include "engine/widgets/gui_root.h"
#include "entities/combat_kinds.h"
#include "foundation_services/fakes.h"
#include "foundation_services/test_world.h"
#include "utilities/modal.h"
#include "utilities/play_time.h"
#include "utilities/router.h"

namespace shell_test {

inline ServicesConfig config(bool show_main_menu, std::shared_ptr<FakeAudioOutput> audio) {
    ServicesConfig c;
    c.show_main_menu = show_main_menu;
    c.audio_output = std::move(audio);
    return c;
}

struct ShellWorld {
    explicit ShellWorld(BuildFlags flags = {}, bool show_main_menu = true)
        : audio(std::make_shared<FakeAudioOutput>()), world((register_combat_kinds(), flags), config(show_main_menu, audio)) {
        gui = world.tree->get_root()->make_child<engine::GuiRoot>();
        gui->set_viewport_size(Router::DESIGN_SIZE);
        router().end_program = [this] { ++program_ends; };
    }

    Router& router() { return world.services->get<Router>(); }
    Modal& modal() { return world.services->get<Modal>(); }
    PlayTime& play_time() { return world.services->get<PlayTime>(); }
    template <class T>
    T& service() { return world.services->get<T>(); }
    engine::SceneTree& tree() { return *world.tree; }

    void run_ticks(int ticks) { world.run_ticks(ticks); }
    void run_seconds(double seconds) { world.run_seconds(seconds); }
    /// Runs until no navigation is under way (at most `limit` seconds).
    void settle(double limit = 5.0) {
        for (int i = 0; i < int(limit * 60) && router().is_navigating(); ++i) run_ticks(1);
        run_seconds(0.2);  // the cover's fade-out
    }

    /// The active screen as T, or null.
    template <class T>
    T* screen() { return engine::object_cast<T>(router().active_scene()); }

    /// A left click at the centre of `control`, as the platform delivers it.
    void click(const engine::Control* control) {
        ASSERT_NE(control, nullptr);
        gui->update_layout();
        const engine::Rect2 r = control->get_global_rect();
        const engine::Vec2 p = r.position + r.size * 0.5f;
        tree().push_input(engine::InputEvent::mouse_motion_event(p));
        tree().push_input(engine::InputEvent::mouse_button_event(engine::MouseButton::LEFT, true, p));
        tree().push_input(engine::InputEvent::mouse_button_event(engine::MouseButton::LEFT, false, p));
        run_ticks(1);
    }
    /// Clicks the control named `name` below `node`.
    void click(const engine::Node* node, const char* name) {
        ASSERT_NE(node, nullptr);
        click(static_cast<const engine::Control*>(node->find_child(name)));
    }
    void key(engine::Key k) {
        tree().push_input(engine::InputEvent::key_event(k, true));
        tree().push_input(engine::InputEvent::key_event(k, false));
        run_ticks(1);
    }
    /// Console lines and log lines that contain `text`.
    bool logged(const std::string& text) const {
        for (const auto& l : world.lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    std::shared_ptr<FakeAudioOutput> audio;
    TestWorld world;
    engine::GuiRoot* gui = nullptr;
    int program_ends = 0;
};

} // namespace shell_test
