#pragma once
// A world for the interface kit's tests: the foundation test world with a
// mixer stand-in whose players finish at once, so every sound is counted.

#include <memory>
#include <string>

#include "engine/input/input_event.h"
#include "engine/scene/scene_tree.h"
#include "engine/widgets/gui_root.h"
#include "foundation_services/fakes.h"
#include "foundation_services/test_world.h"

inline ServicesConfig ui_config(std::shared_ptr<FakeAudioOutput> audio) {
    ServicesConfig c;
    c.audio_output = std::move(audio);
    return c;
}

struct UiWorld {
    explicit UiWorld(BuildFlags flags = {}, const std::string& prefs = "")
        : audio(make_audio()), world(std::move(flags), ui_config(audio), prefs) {
        gui = world.tree->get_root()->make_child<engine::GuiRoot>();
        gui->set_viewport_size({1280, 720});
    }

    static std::shared_ptr<FakeAudioOutput> make_audio() {
        auto a = std::make_shared<FakeAudioOutput>();
        a->players_keep_playing = false;
        return a;
    }
    /// Sounds of `name` ("CLICK", "CHARGE") played so far.
    int plays_of(const std::string& name) const {
        int n = 0;
        for (const auto& p : audio->plays)
            if (p.sound == name) ++n;
        return n;
    }
    engine::SceneTree& tree() { return *world.tree; }
    engine::Node* root() { return world.tree->get_root(); }
    void run_ticks(int ticks) { world.run_ticks(ticks); }
    template <class T>
    T& service() { return world.services->get<T>(); }

    // Pointer and key input, delivered as the platform would.
    void move(engine::Vec2 p) { tree().push_input(engine::InputEvent::mouse_motion_event(p)); }
    void press(engine::Vec2 p) { tree().push_input(engine::InputEvent::mouse_button_event(engine::MouseButton::LEFT, true, p)); }
    void release(engine::Vec2 p) {
        tree().push_input(engine::InputEvent::mouse_button_event(engine::MouseButton::LEFT, false, p));
    }
    void touch(engine::Vec2 p, bool down) { tree().push_input(engine::InputEvent::touch_event(0, down, p)); }
    void key(engine::Key k, bool down) { tree().push_input(engine::InputEvent::key_event(k, down)); }

    std::shared_ptr<FakeAudioOutput> audio;
    TestWorld world;
    engine::GuiRoot* gui = nullptr;
};
