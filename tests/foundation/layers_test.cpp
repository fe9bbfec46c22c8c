// Named physics and render layers set on bodies and items.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/node2d.h"
#include "utilities/collision_check.h"
#include "utilities/collision_layers.h"
#include "utilities/light_layers.h"

// Layer numbers start at 1, so layer n has the value 1 << (n - 1): Tower is layer 3 and gives 4.
// The loop checks name to number, name to bit and number back to name.
TEST(LightLayers, NamesMapToTheBitOfTheirLayerNumber) {
    struct Case {
        const char* name;
        int number;
        uint32_t bit;
    };
    for (const Case c : {Case{"Wall", 1, 1u}, Case{"Enemy", 2, 2u}, Case{"Tower", 3, 4u}, Case{"Pool", 4, 8u}}) {
        EXPECT_EQ(LightLayers::get_layer_number(c.name), c.number) << c.name;
        EXPECT_EQ(LightLayers::get_layer_bit_value(c.name), c.bit) << c.name;
        EXPECT_EQ(LightLayers::name_of(c.number), c.name);
    }
    EXPECT_EQ(LightLayers::name_of(5), "");  // unnamed layers are left out
    // One past the 32 bits of a uint32_t mask; the answer is an empty name, as for an unnamed
    // layer.
    EXPECT_EQ(LightLayers::name_of(33), "");
    engine::LogCapture log;
    // An unknown name gives no bits at all, so using the result in a mask changes nothing, and the
    // error log names the layer.
    EXPECT_EQ(LightLayers::get_layer_bit_value("Lava"), 0u);
    EXPECT_FALSE(LightLayers::assert_layer_exists(""));
    EXPECT_TRUE(log.contains("Layer 'Lava' does not exist", engine::LogLevel::ERROR));
}

TEST(LightLayers, SetAndClearBitsOfLightMasksAndVisibilityLayers) {
    engine::Node2D item;
    EXPECT_EQ(item.get_light_mask(), 1u);  // layer 1 by default
    EXPECT_TRUE(LightLayers::has_layer(&item, "Wall"));
    // Adds to the mask and keeps what was there: 1 becomes 1 + 4 + 8 = 13. Clearing Wall below
    // leaves 12.
    LightLayers::set_layer_values(&item, {"Tower", "Pool"}, true);
    EXPECT_EQ(item.get_light_mask(), 1u | 4u | 8u);
    LightLayers::set_layer_value(&item, "Wall", false);
    EXPECT_FALSE(LightLayers::has_layer(&item, "Wall"));
    EXPECT_TRUE(LightLayers::has_layer(&item, "Pool"));
    LightLayers::set_visibility_layer_value(&item, "Enemy", true);
    EXPECT_EQ(item.get_visibility_layer(), 1u | 2u);
    EXPECT_EQ(item.get_light_mask(), 4u | 8u);  // visibility layers are their own bits

    // Objects that draw nothing have no light mask: false, and changes are ignored with a warning.
    engine::Node plain;
    engine::LogCapture log;
    EXPECT_FALSE(LightLayers::has_layer(&plain, "Wall"));
    EXPECT_FALSE(LightLayers::has_layer(nullptr, "Wall"));
    LightLayers::set_layer_value(&plain, "Wall", true);
    // Null is handled like an object without a light mask: the call returns and changes nothing.
    LightLayers::set_layer_value(nullptr, "Wall", true);
    EXPECT_TRUE(log.contains("LightLayers", engine::LogLevel::WARNING));
    // An unknown name changes nothing.
    LightLayers::set_layer_value(&item, "Lava", false);
    EXPECT_EQ(item.get_light_mask(), 4u | 8u);
}

TEST(CollisionLayers, ListFormsSetAndClearEveryNamedLayer) {
    CollisionCheck cc;
    // The body starts on Pool, so the first check after the list call shows that setting layers
    // keeps those already set.
    const auto body = cc.add_circle(engine::INVALID_OBJECT_ID, {0, 0}, 5, "Pool");
    CollisionLayers::set_layer_values(cc, body, {"Enemy", "Tower"}, true);
    EXPECT_TRUE(cc.has_layer(body, "Pool"));
    EXPECT_TRUE(cc.has_layer(body, "Enemy"));
    EXPECT_TRUE(cc.has_layer(body, "Tower"));
    // Enemy is not in this list and has to stay set.
    CollisionLayers::set_layer_values(cc, body, {"Pool", "Tower"}, false);
    EXPECT_FALSE(cc.has_layer(body, "Pool"));
    EXPECT_TRUE(cc.has_layer(body, "Enemy"));
    EXPECT_FALSE(cc.has_layer(body, "Tower"));

    CollisionLayers::set_mask_values(cc, body, {"Wall", "Enemy"}, true);
    EXPECT_TRUE(cc.has_mask(body, "Wall"));
    EXPECT_TRUE(cc.has_mask(body, "Enemy"));
    CollisionLayers::set_mask_values(cc, body, {"Wall"}, false);
    EXPECT_FALSE(cc.has_mask(body, "Wall"));
    EXPECT_TRUE(cc.has_mask(body, "Enemy"));
    // Wall was set and cleared as a mask above, and the body's layers must show no trace of it.
    EXPECT_FALSE(cc.has_layer(body, "Wall")) << "masks and layers are separate bits";

    // A body that is gone, or one of another world, is left alone.
    CollisionCheck other;
    // The id was handed out by cc. Passing it to another world must not reach back into the body
    // it names in cc.
    CollisionLayers::set_layer_values(other, body, {"Wall"}, true);
    EXPECT_FALSE(cc.has_layer(body, "Wall"));
    cc.remove_body(body);
    CollisionLayers::set_layer_values(cc, body, {"Enemy"}, true);
    // Enemy was still set when the body was removed, so a false here means that a removed body
    // reports no layers and that setting one does not revive it.
    EXPECT_FALSE(cc.has_layer(body, "Enemy"));
}
