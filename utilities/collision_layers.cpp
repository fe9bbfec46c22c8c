/*
 * Maps layer names to physics layer numbers and bits through one fixed table. Name lookups here
 * end in get_layer_number; the bit functions go through assert_layer_exists, which logs an unknown
 * name, while the set functions hand each name on to CollisionCheck. Nothing is remembered between
 * calls.
 */
#include "utilities/collision_layers.h"

#include <string>

#include "engine/core/log.h"
#include "utilities/collision_check.h"

namespace {
// The project's physics settings: layer number - 1 -> name.
constexpr std::array<std::string_view, CollisionLayers::LAYER_COUNT> NAMES = {
    "Wall", "Enemy", "Tower", "Pool", "Gem",
};
} // namespace

std::string_view CollisionLayers::name_of(int layer_number) {
    if (layer_number < 1 || layer_number > LAYER_COUNT) return {};
    return NAMES[layer_number - 1];
}

int CollisionLayers::get_layer_number(std::string_view name) {
    // Table entries past the fifth are empty views, so without this test an empty name would match
    // layer 32.
    if (name.empty()) return 0;
    // When two layers share a name, the higher number wins.
    for (int i = LAYER_COUNT; i >= 1; --i)
        if (NAMES[i - 1] == name) return i;
    return 0;
}

bool CollisionLayers::assert_layer_exists(std::string_view name) {
    if (get_layer_number(name) > 0) return true;
    engine::log_error("Layer '" + std::string(name) + "' does not exist");
    return false;
}

uint32_t CollisionLayers::get_layer_bit_value(std::string_view name) {
    if (!assert_layer_exists(name)) return 0;
    // "Tower" is number 3, so its bit is 1 << 2 = 4; the unsigned 1 keeps the shift valid for
    // layer 32.
    return 1u << (get_layer_number(name) - 1);
}

uint32_t CollisionLayers::get_combined_layer_bit_value(std::initializer_list<std::string_view> names) {
    uint32_t bits = 0;
    for (std::string_view n : names) bits |= get_layer_bit_value(n);
    return bits;
}

void CollisionLayers::set_layer_values(CollisionCheck& world, engine::BodyId body,
                                       std::initializer_list<std::string_view> names, bool on) {
    for (std::string_view n : names) world.set_layer_value(body, n, on);
}

void CollisionLayers::set_mask_values(CollisionCheck& world, engine::BodyId body,
                                      std::initializer_list<std::string_view> names, bool on) {
    for (std::string_view n : names) world.set_mask_value(body, n, on);
}
