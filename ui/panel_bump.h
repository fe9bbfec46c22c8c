#pragma once
// The feel the heads-up display's challenge panels share: a scale spring that
// bumps the panel when its count moves, and a tint transition on its text,
// both running while the game is paused.

#include "effects/spring.h"
#include "effects/transition.h"
#include "engine/core/object.h"
#include "engine/widgets/control.h"

struct PanelBump {
    engine::Handle<Spring> scale;
    engine::Handle<Transition> tint;

    /// Makes both under `panel`: the spring scales `panel`, the tint colours `tinted`.
    static PanelBump make(engine::Control& panel, engine::Control& tinted);
    /// The colour the tint is heading for (white before it exists).
    engine::Color target_color() const;
};
