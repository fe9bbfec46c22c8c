#pragma once
// Named draw layers. Each layer owns a band of ten z values so objects can be
// nudged above or below their neighbours with a small offset and still stay
// inside their layer. The enum values follow declaration order, which is not
// the draw order: LAYER_ORDER is.

#include <array>
#include <map>

namespace engine {
class CanvasItem;
}

class ZIndex {
public:
    // A fixed underlying type makes any int a valid Layer, so a bad value read
    // from outside reaches the "unknown layer" warning instead of being undefined.
    enum Layer : int {
        BACKGROUND,
        BACKGROUND_SHADOW,
        FOREGROUND,
        TOWER,
        BUILD_POINT,
        WALL,
        CORE,
        ENEMY,
        ENEMY_STATUS,
        GEM,
        GEM_FRONT,
        BULLET,
        UI,
        UI_TOP,
        UI_MODAL,
        CURSOR,
        DAMAGE_NUMBER,
        GROUND,
    };
    static constexpr int LAYER_COUNT = 18;

    /// Bottom to top.
    static constexpr std::array<Layer, LAYER_COUNT> LAYER_ORDER = {
        BACKGROUND,    BACKGROUND_SHADOW, GROUND,   WALL,   BUILD_POINT, TOWER,
        GEM,           CORE,              ENEMY,    ENEMY_STATUS, GEM_FRONT, BULLET,
        DAMAGE_NUMBER, UI,                UI_MODAL, UI_TOP, CURSOR,      FOREGROUND,
    };
    /// Width of each layer's band of z values.
    static constexpr int LAYER_STEP = 10;

    ZIndex();

    /// Layer to z value, filled from LAYER_ORDER when the service is made.
    const std::map<Layer, int>& layer_orders() const { return layer_orders_; }
    /// The layer's z value; an unknown layer logs a warning and gives 0.
    int layer(Layer layer) const;
    /// The absolute z value for `layer` nudged by `offset` (-9..9 stays inside the band).
    static int z_for(Layer layer, int offset = 0);
    /// Draws `item` at the layer's z plus `offset`, absolute rather than added to its parent's z.
    static void set_layer(engine::CanvasItem& item, Layer layer, int offset = 0);

private:
    std::map<Layer, int> layer_orders_;
};
