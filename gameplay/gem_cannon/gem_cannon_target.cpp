#include "gameplay/gem_cannon/gem_cannon_target.h"

#include "effects/line_node.h"
#include "effects/spring.h"
#include "effects/transition.h"
#include "engine/scene/scene_tree.h"
#include "entities/gem_stash/gem_stash.h"
#include "gameplay/level/level_interface.h"
#include "ui/project_colors.h"
#include "utilities/shapes.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS(GemCannonTarget)

using engine::Vec2;

GemCannonTarget::GemCannonTarget() : engine::Node2D("GemCannonTarget") {}

GemCannonTarget::~GemCannonTarget() = default;

void GemCannonTarget::build_scene() {
    auto ring = std::make_unique<LineNode>("Ring");
    ring->set_closed(true);
    ring->set_width(4.0f);
    ring->set_default_color(ProjectColors::HIGHLIGHTED_FOREGROUND_2);
    ring_ = engine::Handle<LineNode>(static_cast<LineNode*>(add_child(std::move(ring))));
}

LineNode* GemCannonTarget::get_ring() const { return ring_.get(); }

GemCannonTarget* GemCannonTarget::target_at(GemStash& owner, Vec2 target_position) {
    LevelInterface* level = LevelInterface::of(&owner);
    engine::Node2D* level_node = level ? level->get_level_node() : nullptr;
    if (!level_node) return nullptr;
    auto marker = Scene::instantiate();
    marker->set_position(level->to_level_local(target_position));
    return static_cast<GemCannonTarget*>(level_node->add_child(std::move(marker)));
}

void GemCannonTarget::_ready() {
    ZIndex::set_layer(*this, ZIndex::WALL, 1);
    if (LineNode* ring = ring_.get()) ring->set_points(Shapes::circle(RADIUS, SEGMENTS));
    engine::Handle<GemCannonTarget> self(this);
    scale_spring_ = engine::Handle<Spring>(Spring::create({
        .add_to = this,
        .animated_callback =
            [self](const AnimatedValue& v) {
                if (GemCannonTarget* t = self.get()) t->set_scale(v.as_vec2());
            },
        .start = Vec2{0.0f, 0.0f},
        .target = Vec2{1.0f, 1.0f},
        .stiffness = 400.0,
    }));
    opacity_ = engine::Handle<Transition>(Transition::create({
        .add_to = this,
        .animated_node = {engine::Handle<engine::Object>(this)},
        .animated_prop = "modulate:a",
        .start = 0.0,
        .target = 1.0,
        .duration = FADE,
    }));
    engine::detach(live());
}

engine::Task<> GemCannonTarget::live() {
    co_await engine::wait_seconds(SHOWN_FOR);
    if (Transition* t = opacity_.get()) t->set_target(0.0);
    co_await engine::wait_seconds(FREE_AFTER_FADE);
    queue_free();
}
