/*
 * Follows the window's size and mode and copies them into the user preferences. ready_step
 * connects the display's size_changed signal to on_size_changed, which waits for the size to
 * settle before it acts. update_prefs changes the record only, so its caller must save, while
 * remember_windowed_size saves by itself.
 */
#include "utilities/window_manager.h"

#include "engine/input/input_event.h"
#include "engine/input/input_map.h"
#include "engine/scene/scene_tree.h"
#include "utilities/build.h"
#include "utilities/display.h"
#include "utilities/services.h"
#include "utilities/settings.h"
#include "utilities/timeout.h"

ENGINE_REGISTER_CLASS(WindowManager)

WindowManager::WindowManager(Services& services) : Node("WindowManager"), services_(services) {}

void WindowManager::ready_step() {
    Display& d = services_.display();
    d.size_changed.connect([this] { engine::detach(on_size_changed()); }, this);
    const Build& b = services_.build();
    if (b.is_build && !b.is_web) d.center_on_screen();
    // The mobile-layout toggle is a development aid only.
    set_process_unhandled_input(!b.is_build);
}

bool WindowManager::is_portrait() const { return services_.build().is_mobile; }

void WindowManager::update_prefs() {
    Display& d = services_.display();
    UserPreferences& p = *services_.settings().user_prefs;
    if (d.is_fullscreen()) p.window_mode = UserPreferences::WindowMode::FULLSCREEN;
    else if (d.is_maximized()) p.window_mode = UserPreferences::WindowMode::MAXIMIZED;
    else p.window_mode = UserPreferences::WindowMode::WINDOWED;
    p.window_size = d.get_size();
}

// A height of zero gives 0.0 instead of a division by zero, so callers must be ready for that
// value.
double WindowManager::get_aspect_ratio() const {
    engine::Vec2 s = services_.display().get_size();
    return s.y != 0.0f ? static_cast<double>(s.x) / s.y : 0.0;
}

// Returns true only when a new size was stored and a save was requested; an unchanged size causes
// no write.
bool WindowManager::remember_windowed_size() {
    Display& d = services_.display();
    if (d.is_fullscreen() || d.is_maximized()) return false;
    engine::Vec2 size = d.get_size();
    if (size.x <= 0.0f || size.y <= 0.0f) return false;
    Settings& settings = services_.settings();
    if (settings.user_prefs->window_size == size) return false;
    settings.user_prefs->window_size = size;
    settings.save();
    return true;
}

engine::Task<> WindowManager::on_size_changed() {
    resize_nonce += 1;
    // Each call keeps its own number across the wait. If three changes arrive in quick succession
    // as 1, 2 and 3, the first two wake to find 3 and stop, so one drag leads to at most one save.
    int mine = resize_nonce;
    co_await services_.timeout().seconds(RESIZE_SETTLE_SECONDS);
    if (mine != resize_nonce) co_return;  // a later change took over
    Display& d = services_.display();
    if (!d.is_fullscreen()) co_return;
    Settings& settings = services_.settings();
    settings.user_prefs->window_size = d.get_size();
    settings.save();
}

void WindowManager::_unhandled_input(const engine::InputEvent& event) {
    if (!engine::InputMap::global().has_action(TOGGLE_MOBILE_WINDOW_ACTION)) return;
    if (!event.is_action_pressed(TOGGLE_MOBILE_WINDOW_ACTION)) return;
    engine::detach(toggle_mobile_window());
}

engine::Task<> WindowManager::toggle_mobile_window() {
    Display& d = services_.display();
    d.set_size(REFERENCE_MOBILE_WINDOW_SIZE);
    // The signal is sent one process frame after the resize, so its listeners run after that frame
    // and not inside set_size.
    co_await services_.timeout().next_process_frame();
    d.size_changed.emit();
}
