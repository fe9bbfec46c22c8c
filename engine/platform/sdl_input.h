#pragma once
// Translates SDL events into engine input events.

#include <optional>

#include "engine/input/input_event.h"

union SDL_Event;

namespace engine::platform {

/// The engine event for an SDL event, or nothing for events that aren't input.
/// `scale` and `offset` map window pixels to the game's logical screen space.
std::optional<InputEvent> translate_sdl_event(const SDL_Event& event, float scale = 1.0f, Vec2 offset = {});

} // namespace engine::platform
