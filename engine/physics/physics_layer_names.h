#pragma once
// Names of the 32 physics layers, filled by the game. Layer bit b (0..31) is
// the game's layer number b + 1. Unnamed layers cannot be found by name; when
// two layers share a name, the higher bit wins.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PhysicsLayerNames {
public:
    static constexpr int LAYER_COUNT = 32;

    /// Names layer `bit` (0..31); an empty name clears it. Out-of-range bits log a warning.
    void set_name(int bit, std::string_view name);
    /// The name of `bit`, empty when unnamed or out of range.
    std::string_view name_of(int bit) const;
    /// The bit (0..31) named `name`, or -1 when no layer has that name.
    int find(std::string_view name) const;
    bool has(std::string_view name) const { return find(name) >= 0; }
    /// 1 << bit of `name`, 0 when unknown.
    std::uint32_t bit_value(std::string_view name) const;
    /// Bits of all `names` or-ed together (0 for none); unknown names add
    /// nothing and are appended to `unknown` when given.
    std::uint32_t mask_of(std::span<const std::string_view> names, std::vector<std::string>* unknown = nullptr) const;
    std::uint32_t mask_of(std::span<const std::string> names, std::vector<std::string>* unknown = nullptr) const;

private:
    std::array<std::string, LAYER_COUNT> names_;
};

} // namespace engine
