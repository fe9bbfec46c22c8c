#pragma once
// The project's named render layers, for items' light masks and visibility
// layers. Code names layers, never numbers them. Layer number n (1..32) has
// the bit 1 << (n - 1).

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {
class Node;
}

class LightLayers {
public:
    static constexpr int LAYER_COUNT = 32;

    /// The project's render layer names, by layer number (1-based); unnamed layers are empty.
    static std::string_view name_of(int layer_number);
    /// The layer number of `name`, or 0 when the project has no such layer.
    static int get_layer_number(std::string_view name);
    /// The bit of the named layer; an unknown name logs "Layer '%s' does not exist" and gives 0.
    static uint32_t get_layer_bit_value(std::string_view name);
    static bool assert_layer_exists(std::string_view name);

    /// Whether `object`'s light mask holds the layer; false for an object that draws nothing.
    static bool has_layer(const engine::Node* object, std::string_view name);
    /// Sets or clears the layer in `object`'s light mask.
    static void set_layer_value(engine::Node* object, std::string_view name, bool on);
    /// set_layer_value for each name.
    static void set_layer_values(engine::Node* object, std::initializer_list<std::string_view> names, bool on);
    /// Sets or clears the layer in `object`'s visibility layers.
    static void set_visibility_layer_value(engine::Node* object, std::string_view name, bool on);
};
