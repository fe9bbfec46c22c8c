/*
 * Derives z values from a layer's place in LAYER_ORDER; layer() reads them from a map built once,
 * while the static z_for() scans the order itself.
 */
#include "utilities/z_index.h"

#include <string>

#include "engine/core/log.h"
#include "engine/scene/canvas_item.h"

ZIndex::ZIndex() {
    for (int place = 0; place < LAYER_COUNT; ++place) layer_orders_[LAYER_ORDER[place]] = place * LAYER_STEP;
}

int ZIndex::layer(Layer layer) const {
    auto it = layer_orders_.find(layer);
    if (it == layer_orders_.end()) {
        engine::log_warning("ZIndex: unknown draw layer " + std::to_string(int(layer)));
        return 0;
    }
    return it->second;
}

int ZIndex::z_for(Layer layer, int offset) {
    // TOWER with offset 3 sits at place 5, so the result is 5 * 10 + 3 = 53.
    for (int place = 0; place < LAYER_COUNT; ++place)
        if (LAYER_ORDER[place] == layer) return place * LAYER_STEP + offset;
    engine::log_warning("ZIndex: unknown draw layer " + std::to_string(int(layer)));
    return offset;
}

void ZIndex::set_layer(engine::CanvasItem& item, Layer layer, int offset) {
    item.set_z_index(z_for(layer, offset));
    item.set_z_as_relative(false);
}
