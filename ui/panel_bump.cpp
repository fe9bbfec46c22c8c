/*
 * Creates a scale spring and a tint transition for a panel and returns handles to both. They begin
 * at rest, with start equal to target, so nothing moves until a caller gives them a velocity or a
 * new target.
 */
#include "ui/panel_bump.h"

PanelBump PanelBump::make(engine::Control& panel, engine::Control& tinted) {
    SpringOptions bump_spring;
    bump_spring.add_to = &panel;
    bump_spring.animated_node = {engine::Handle<engine::Object>(&panel)};
    bump_spring.animated_prop = "scale";
    bump_spring.start = engine::Vec2{1, 1};
    bump_spring.target = engine::Vec2{1, 1};
    bump_spring.stiffness = 250.0;
    bump_spring.damping = 17.0;
    bump_spring.interpolate = false;
    // Lets the bump play on while the tree is paused.
    bump_spring.active_process_mode = engine::Node::ProcessMode::ALWAYS;
    TransitionOptions tint;
    tint.add_to = &panel;
    tint.animated_node = {engine::Handle<engine::Object>(&tinted)};
    tint.animated_prop = "self_modulate";
    tint.start = engine::Color(1, 1, 1, 1);
    tint.target = engine::Color(1, 1, 1, 1);
    PanelBump made;
    made.scale = engine::Handle<Spring>(Spring::create(bump_spring));
    made.tint = engine::Handle<Transition>(Transition::create(tint));
    return made;
}

engine::Color PanelBump::target_color() const {
    const Transition* t = tint.get();
    // The fallback matches the tint's first target, so callers get the same colour whether or not
    // the transition still exists.
    return t ? t->get_target().as_color() : engine::Color(1, 1, 1, 1);
}
