/*
 * Turns layer names into single bits and reads or changes those bits on drawable items. The
 * setters and has_layer first ask get_layer_bit_value for the bit, which logs an unknown name and
 * gives 0. The setters then check the object, change that one bit and write the mask back. No
 * state is kept here: the name table is constant and the masks live on the items.
 */
#include "utilities/light_layers.h"

#include <array>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/canvas_item.h"

namespace {
// The project's render settings: layer number - 1 -> name. The render layers
// carry the same names as the physics layers, so one name means one thing.
constexpr std::array<std::string_view, LightLayers::LAYER_COUNT> NAMES = {
    "Wall", "Enemy", "Tower", "Pool",
};

// Items are the only objects with light masks; anything else is a caller's slip.
engine::CanvasItem* item_of(engine::Node* object, std::string_view what) {
    // The check has to come before the cast, since static_cast does no test of its own at run
    // time.
    if (object && object->is_canvas_item()) return static_cast<engine::CanvasItem*>(object);
    engine::log_warning("LightLayers: " + std::string(what) + " of an object that draws nothing is ignored");
    return nullptr;
}

// With bits 5 (layers 1 and 3) and bit 4, off gives 1 and on leaves 5.
uint32_t with_bit(uint32_t bits, uint32_t bit, bool on) { return on ? (bits | bit) : (bits & ~bit); }
} // namespace

std::string_view LightLayers::name_of(int layer_number) {
    if (layer_number < 1 || layer_number > LAYER_COUNT) return {};
    return NAMES[layer_number - 1];
}

int LightLayers::get_layer_number(std::string_view name) {
    // An empty name would otherwise match the table's unnamed entries and come back as layer 32.
    if (name.empty()) return 0;
    // When two layers share a name, the higher number wins.
    for (int i = LAYER_COUNT; i >= 1; --i)
        if (NAMES[i - 1] == name) return i;
    return 0;
}

bool LightLayers::assert_layer_exists(std::string_view name) {
    if (get_layer_number(name) > 0) return true;
    engine::log_error("Layer '" + std::string(name) + "' does not exist");
    return false;
}

uint32_t LightLayers::get_layer_bit_value(std::string_view name) {
    if (!assert_layer_exists(name)) return 0;
    // "Tower" is layer 3, so its bit is 1 << 2 = 4.
    return 1u << (get_layer_number(name) - 1);
}

bool LightLayers::has_layer(const engine::Node* object, std::string_view name) {
    const uint32_t bit = get_layer_bit_value(name);
    if (!object || !object->is_canvas_item()) return false;
    // An unknown name has bit 0, so the answer is false.
    return (static_cast<const engine::CanvasItem*>(object)->get_light_mask() & bit) != 0;
}

void LightLayers::set_layer_value(engine::Node* object, std::string_view name, bool on) {
    const uint32_t bit = get_layer_bit_value(name);
    engine::CanvasItem* item = item_of(object, "a light layer");
    if (!item || bit == 0) return;
    item->set_light_mask(with_bit(item->get_light_mask(), bit, on));
}

void LightLayers::set_layer_values(engine::Node* object, std::initializer_list<std::string_view> names, bool on) {
    for (std::string_view n : names) set_layer_value(object, n, on);
}

void LightLayers::set_visibility_layer_value(engine::Node* object, std::string_view name, bool on) {
    const uint32_t bit = get_layer_bit_value(name);
    engine::CanvasItem* item = item_of(object, "a visibility layer");
    if (!item || bit == 0) return;
    item->set_visibility_layer(with_bit(item->get_visibility_layer(), bit, on));
}
