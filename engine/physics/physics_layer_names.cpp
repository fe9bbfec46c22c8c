/*
 * Maps layer names to bits and back over a fixed array of 32 strings. Lookups by name go through
 * find(), a linear scan, and bit_value() and mask_of() shift its result into a mask.
 */
#include "engine/physics/physics_layer_names.h"

#include "engine/core/log.h"

namespace engine {

void PhysicsLayerNames::set_name(int bit, std::string_view name) {
    if (bit < 0 || bit >= LAYER_COUNT) {
        log_warning("Physics layer bit " + std::to_string(bit) + " is outside 0..31; name '" + std::string(name) +
                    "' ignored");
        return;
    }
    names_[bit] = std::string(name);
}

std::string_view PhysicsLayerNames::name_of(int bit) const {
    if (bit < 0 || bit >= LAYER_COUNT) return {};
    return names_[bit];
}

int PhysicsLayerNames::find(std::string_view name) const {
    // Unnamed layers hold empty strings, so an empty name would otherwise match one of them.
    if (name.empty()) return -1;
    // With one name on bits 3 and 7, the downward scan returns 7.
    for (int bit = LAYER_COUNT - 1; bit >= 0; --bit)
        if (names_[bit] == name) return bit;
    return -1;
}

std::uint32_t PhysicsLayerNames::bit_value(std::string_view name) const {
    int bit = find(name);
    return bit < 0 ? 0u : (1u << bit);
}

std::uint32_t PhysicsLayerNames::mask_of(std::span<const std::string_view> names,
                                         std::vector<std::string>* unknown) const {
    std::uint32_t mask = 0;
    for (std::string_view n : names) {
        int bit = find(n);
        if (bit >= 0)
            mask |= 1u << bit;
        else if (unknown)
            unknown->emplace_back(n);
    }
    return mask;
}

std::uint32_t PhysicsLayerNames::mask_of(std::span<const std::string> names, std::vector<std::string>* unknown) const {
    // The views point into `names`, so no text is copied.
    std::vector<std::string_view> views(names.begin(), names.end());
    return mask_of(std::span<const std::string_view>(views), unknown);
}

} // namespace engine
