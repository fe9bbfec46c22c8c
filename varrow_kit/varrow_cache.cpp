/*
 * Stamps each value with the tree's physics frame count and reports a hit only while that count is
 * unchanged, so no clearing is needed between steps.
 */
#include "varrow_kit/varrow_cache.h"

#include "engine/scene/scene_tree.h"

VarrowCache::VarrowCache(const engine::SceneTree& tree) : tree_(tree) {}

const std::any* VarrowCache::get_physics_frame_cached_value(std::string_view key) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    if (it->second.frame != tree_.get_physics_frames()) return nullptr;
    if (!it->second.value.has_value()) return nullptr;
    // Points into the map entry, so clearing or rewriting this key affects what the caller holds.
    return &it->second.value;
}

void VarrowCache::set_physics_frame_cached_value(std::string_view key, std::any value) {
    auto it = entries_.find(key);
    if (it == entries_.end()) it = entries_.emplace(std::string(key), Entry{}).first;
    Entry& e = it->second;
    e.frame = tree_.get_physics_frames();
    e.value = std::move(value);
}

void VarrowCache::clear_physics_frame_cached_value(std::string_view key) { entries_.erase(std::string(key)); }
