#pragma once
// The project's named physics layers. Code names layers, never numbers them.
// Layer number n (1..32) has the bit 1 << (n - 1).

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "engine/physics/body_id.h"

class CollisionCheck;

class CollisionLayers {
public:
    static constexpr int LAYER_COUNT = 32;

    /// The project's layer names, by layer number (1-based); unnamed layers are empty.
    static std::string_view name_of(int layer_number);
    /// The layer number of `name`, or 0 when the project has no such layer.
    static int get_layer_number(std::string_view name);
    /// The bit of the named layer; an unknown name logs "Layer '%s' does not exist" and gives 0.
    static uint32_t get_layer_bit_value(std::string_view name);
    /// The bits of every name or-ed together; 0 for none.
    static uint32_t get_combined_layer_bit_value(std::initializer_list<std::string_view> names);
    static bool assert_layer_exists(std::string_view name);

    /// Sets or clears each named layer in the layers of `body` of `world`
    /// (CollisionCheck::set_layer_value for each name, in order).
    static void set_layer_values(CollisionCheck& world, engine::BodyId body,
                                 std::initializer_list<std::string_view> names, bool on);
    /// Sets or clears each named layer in the mask of `body` of `world` (set_mask_value for each).
    static void set_mask_values(CollisionCheck& world, engine::BodyId body,
                                std::initializer_list<std::string_view> names, bool on);
};
