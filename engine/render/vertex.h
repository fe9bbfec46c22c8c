#pragma once
#include <cstdint>
#include "engine/math/color.h"
#include "engine/math/vec2.h"

namespace engine {

/// The one vertex format of every batch: position in target pixels, texture
/// coordinate, and a straight (not premultiplied) colour that may exceed 1 for glow.
struct Vertex {
    Vec2 position;
    Vec2 uv;
    Color color;
};

/// Texture handle of a TextureStore. 0 means "no texture" (and, as a target, the screen).
using TextureId = std::uint32_t;
inline constexpr TextureId NO_TEXTURE = 0;
inline constexpr TextureId SCREEN_TARGET = 0;

enum class BlendMode : std::uint8_t { MIX, ADD, MULTIPLY };

} // namespace engine
