#pragma once

namespace engine {

/// Run-time switches of the effects; every effect can be turned off.
struct RenderSettings {
    bool bloom = true;
    float bloom_intensity = 0.8f;
    float bloom_threshold = 1.0f; ///< colour above this (any channel) glows
    bool msaa = true;             ///< 2x multisampling
    bool lights = true;
    bool shadows = true;          ///< occluders cast shadows (lights on)
};

} // namespace engine
