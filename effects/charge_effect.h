#pragma once
// ChargeEffect: the pop above a tower that gains a charge. It plays the
// CHARGE sound at a random pitch, springs its sprites up from nothing while
// they rise 15 pixels into place, fades and shrinks them after 0.5 s, and
// frees itself 0.5 s later.

#include "effects/spring.h"
#include "effects/transition.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/scene/node2d.h"


class ChargeEffect : public engine::Node2D {
    ENGINE_CLASS(ChargeEffect, engine::Node2D)

public:
    using Scene = engine::PackedScene<ChargeEffect>;
    /// Pixels above the tower's centre where callers place it.
    static constexpr float OFFSET_ABOVE_TOWER = 80.0f;
    static constexpr double SHOW_TIME = 0.5;
    static constexpr double FADE_TIME = 0.35;
    static constexpr double VOLUME_DB = -5.0;
    static constexpr float MIN_PITCH = 0.8f;
    static constexpr float MAX_PITCH = 1.2f;

    ChargeEffect();
    /// Makes the `SpriteContainer` child that holds its look.
    void build_scene() override;

    engine::Node2D* get_sprite_container() const { return sprites_.get(); }
    Spring* get_scale_spring() const { return scale_spring_.get(); }
    Spring* get_position_spring() const { return position_spring_.get(); }
    Transition* get_opacity_transition() const { return opacity_.get(); }
    /// The pitch the sound was played at (0 before it enters the tree).
    float get_pitch() const { return pitch_; }

protected:
    void _ready() override;

private:
    engine::Task<> run();

    engine::Handle<engine::Node2D> sprites_;
    engine::Handle<Spring> scale_spring_;
    engine::Handle<Spring> position_spring_;
    engine::Handle<Transition> opacity_;
    float pitch_ = 0.0f;
};
