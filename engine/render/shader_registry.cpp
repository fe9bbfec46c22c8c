/*
 * Keeps shaders in a vector whose positions are the ids, searched by name from the front. Nothing
 * is removed and a repeated name keeps its slot, so an id stays good for the registry's life.
 */
#include "engine/render/shader_registry.h"

#include "engine/core/log.h"

namespace engine {

MaterialId ShaderRegistry::add(std::string_view name, std::string_view source) {
    // Counts every call, even one that brings the same source again.
    ++version_;
    for (size_t i = 0; i < shaders_.size(); ++i)
        if (shaders_[i].name == name) {
            shaders_[i].source = std::string(source);
            return MaterialId(i);
        }
    shaders_.push_back({std::string(name), std::string(source)});
    return MaterialId(shaders_.size() - 1);
}

MaterialId ShaderRegistry::find(std::string_view name) const {
    for (size_t i = 0; i < shaders_.size(); ++i)
        if (shaders_[i].name == name) return MaterialId(i);
    log_warning("ShaderRegistry: no shader named '" + std::string(name) + "'");
    return NO_MATERIAL;
}

const ShaderRegistry::Shader* ShaderRegistry::get(MaterialId id) const {
    if (id < 0 || size_t(id) >= shaders_.size()) return nullptr;
    return &shaders_[size_t(id)];
}

} // namespace engine
