#pragma once
// HudBarFace: what the display's two bars (the wave progress and the boss's
// health) are drawn with: a dark rounded background over the whole bar, a
// coloured strip the bar sizes, a light occluder casting the bar's shadow,
// and a centred label over it all.

#include <string>

#include "engine/math/color.h"
#include "engine/math/vec2.h"

namespace engine {
class Control;
class Label;
class LightOccluder;
class Panel;
}

class HudBarFace {
public:
    struct Parts {
        engine::Panel* strip = nullptr;
        engine::LightOccluder* occluder = nullptr;
        engine::Label* label = nullptr;
    };

    /// Adds the parts to `bar`, a bar of `size`; the strip starts at the bar's size.
    static Parts build(engine::Control& bar, engine::Vec2 size, engine::Color strip_color, const std::string& label_name,
                       const std::string& label_text = "");
};
