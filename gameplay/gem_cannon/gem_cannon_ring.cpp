/*
 * Supplies the shared parts of the ground rings: building the line, placing the node in a level
 * and starting its entrance. The line must be built before the pop-in, which fills in its points.
 * Scale and fade then run on their own, and their handles stay available to subclasses.
 */
#include "gameplay/gem_cannon/gem_cannon_ring.h"

#include "effects/line_node.h"
#include "effects/spring.h"
#include "effects/transition.h"
#include "entities/gem_stash/gem_stash.h"
#include "gameplay/level/level_interface.h"
#include "utilities/shapes.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS(GemCannonRing)

using engine::Vec2;

GemCannonRing::GemCannonRing(std::string name) : engine::Node2D(std::move(name)) {}

GemCannonRing::~GemCannonRing() = default;

LineNode* GemCannonRing::get_ring() const { return ring_.get(); }

void GemCannonRing::build_ring(float width, engine::Color color) {
    auto ring = std::make_unique<LineNode>("Ring");
    ring->set_closed(true);
    ring->set_width(width);
    ring->set_default_color(color);
    // The node tree takes ownership of the line; the handle kept here only refers to it.
    ring_ = engine::Handle<LineNode>(static_cast<LineNode*>(add_child(std::move(ring))));
}

engine::Node* GemCannonRing::add_to_level(GemStash& owner, Vec2 target_position, std::unique_ptr<GemCannonRing> ring) {
    LevelInterface* level = LevelInterface::of(&owner);
    engine::Node2D* level_node = level ? level->get_level_node() : nullptr;
    if (!level_node) return nullptr;
    // The position is converted and set before the ring is added, so it is already in place when
    // it becomes ready.
    ring->set_position(level->to_level_local(target_position));
    return level_node->add_child(std::move(ring));
}

void GemCannonRing::pop_in(float radius) {
    // On the ground, under towers and enemies.
    ZIndex::set_layer(*this, ZIndex::WALL, 1);
    // The points are laid out at full size and the node's scale does the growing: a radius of 80
    // at scale 0.5 shows as 40.
    if (LineNode* ring = ring_.get()) ring->set_points(Shapes::circle(radius, SEGMENTS));
    engine::Handle<GemCannonRing> self(this);
    scale_spring_ = engine::Handle<Spring>(Spring::create({
        .add_to = this,
        .animated_callback =
            [self](const AnimatedValue& v) {
                // The callback goes through a handle, so a late call after the ring is gone does
                // nothing.
                if (GemCannonRing* t = self.get()) t->set_scale(v.as_vec2());
            },
        .start = Vec2{0.0f, 0.0f},
        .target = Vec2{1.0f, 1.0f},
        .stiffness = 400.0,
        .damping = 25.0,
    }));
    opacity_ = engine::Handle<Transition>(Transition::create({
        .add_to = this,
        .animated_node = {engine::Handle<engine::Object>(this)},
        .animated_prop = "modulate:a",
        .start = 0.0,
        .target = 1.0,
        .duration = FADE,
    }));
}
