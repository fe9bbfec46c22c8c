/*
 * Stores window requests in public fields and emits size_changed after the new size is stored, so
 * listeners read the new value.
 */
#include "utilities/headless_display.h"

void HeadlessDisplay::set_fullscreen() {
    fullscreen = true;
    maximized = false;
}

void HeadlessDisplay::set_windowed() {
    fullscreen = false;
    maximized = false;
}

void HeadlessDisplay::set_size(engine::Vec2 s) {
    // Counted before the early return, so a repeated size is counted although it emits nothing.
    ++set_size_calls;
    if (size == s) return;
    size = s;
    size_changed.emit();
}

// Leaves set_size_calls alone and emits even when the size is the same.
void HeadlessDisplay::resize_by_user(engine::Vec2 s) {
    size = s;
    size_changed.emit();
}

void HeadlessDisplay::set_system_pointer_visible(bool visible) {
    system_pointer_calls.push_back(visible);
    system_pointer_visible = visible;
}
