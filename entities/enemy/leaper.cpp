/*
 * Makes a walker leap between marked points of its path. A passed-point signal starts or ends the
 * leap, and each physics step in between shapes the body and shadow from the distance covered. The
 * leap itself is only a faster walk: position still comes from the base class, while the
 * containers added around the sprite carry the visual arc. Rewinds are refused during a leap and
 * shortly after it.
 */
#include "entities/enemy/leaper.h"

#include <cmath>

#include "effects/gradient_shadow_polygon.h"
#include "effects/spring.h"
#include "engine/scene/scene_tree.h"
#include "utilities/upgrade_values.h"
#include "utilities/services.h"
#include "utilities/settings.h"
#include "utilities/user_preferences.h"

ENGINE_REGISTER_CLASS(Leaper)

void Leaper::build_scene() {
    // A second call must not stack another pair of containers around the sprite.
    if (jump_transform_container) return;
    Enemy::build_scene();
    jump_transform_container = sprite_container->make_child<engine::Node2D>("JumpTransformContainer");
    jump_squash_container = jump_transform_container->make_child<engine::Node2D>("JumpSquashContainer");
    sprite->reparent(jump_squash_container);
}

void Leaper::configure() {
    // Only an unset type gets the leaper's type and explosive chance; a type chosen beforehand
    // keeps both of its values.
    if (type == Enemies::Types::BASE) {
        type = Enemies::Types::LEAPER;
        base_explosive_chance = upgrade_values().get_value(UpgradeId::EXPLOSIVE_RUNNERS_CHANCE);
    }
    movement_velocity = kind_velocity_;
    Enemy::configure();
    // Read after the base configuration, so landing restores the multiplier as that left it.
    default_base_movement_velocity_multiplier = base_movement_velocity_multiplier;
    bool shadows = shadows_enabled;
    if (Services* services = Services::current())
        if (Settings* settings = services->find<Settings>(); settings && settings->user_prefs)
            shadows = settings->user_prefs->shadows;
    if (shadows && !jump_shadow) {
        // A holder shown only while leaping; the band inside follows the shadows preference itself.
        auto shadow = std::make_unique<engine::Node2D>("JumpShadow");
        auto* band = shadow->make_child<GradientShadowPolygon>();
        band->base_node = engine::Handle<engine::Node2D>(this);
        const float h = shadow_size / 2.0f;
        band->occluder_points = {engine::Vec2{h, -h}, engine::Vec2{-h, h}};
        jump_shadow = shadow.get();
        jump_transform_container->add_child(std::move(shadow));
        // Index 0 puts the shadow ahead of the squash container that holds the sprite.
        jump_transform_container->move_child(jump_shadow, 0);
        jump_shadow->hide();
    }
    squash_spring_ = Spring::create({.add_to = this,
                                     .animated_callback =
                                         [this](const AnimatedValue& v) { jump_squash_container->set_scale(v.as_vec2()); },
                                     .start = engine::Vec2{1, 1},
                                     .target = engine::Vec2{1, 1},
                                     .stiffness = engine::Vec2{400, 580},
                                     .damping = engine::Vec2{12, 15}});
    passed_world_coords.connect([this](engine::Vec2 p, int k) { on_passed_world_coords(p, k); }, this);
}

double Leaper::game_ms() const {
    engine::SceneTree* tree = get_tree();
    return tree ? tree->get_game_time() * 1000.0 : 0.0;
}

void Leaper::on_passed_world_coords(engine::Vec2 point, int segment_index) {
    bool is_jump_point = false;
    if (auto* sp = get_spawn_point_interface()) {
        // Points match within a tolerance of 0.5, since exact float equality would be fragile.
        for (engine::Vec2 j : sp->get_jump_world_coords())
            if (j.is_equal_approx(point, 0.5f)) is_jump_point = true;
    }
    if (is_jump_point) take_off(segment_index, point);
    else if (jumping) land();
}

void Leaper::take_off(int segment_index, engine::Vec2 point) {
    default_base_movement_velocity_multiplier = base_movement_velocity_multiplier;
    // A distance of 2 tiles gives a multiplier of 3, and 3 tiles give 6.
    base_movement_velocity_multiplier = 3.0 * (jump_tile_distance - 1);
    update_velocity_multiplier();
    jumping = true;
    jump_start_pos = get_global_position();
    sway_wave_amplitude = 0;
    jump_x_direction = 0.0;
    // The sideways direction needs a previous path point, so index 0 leaves it at zero, as does a
    // vertical approach.
    if (segment_index >= 1 && segment_index < int(path.size())) {
        double dx = point.x - path[segment_index - 1].x;
        jump_x_direction = dx > 1e-6 ? 1.0 : (dx < -1e-6 ? -1.0 : 0.0);
    }
    if (squash_spring_) squash_spring_->add_velocity(engine::Vec2{-0.1f, 0.2f});
    if (jump_shadow) jump_shadow->show();
}

void Leaper::land() {
    base_movement_velocity_multiplier = default_base_movement_velocity_multiplier;
    update_velocity_multiplier();
    jumping = false;
    if (squash_spring_) squash_spring_->add_velocity(engine::Vec2{0.1f, -0.2f});
    sway_wave_amplitude = 5;
    jump_transform_container->set_scale({1, 1});
    jump_transform_container->set_position({0, -16});
    if (jump_shadow) jump_shadow->hide();
    last_jump_landing_time = game_ms();
}

void Leaper::_physics_process(double delta) {
    Enemy::_physics_process(delta);
    if (!jumping || is_dead) return;
    jump_progress = std::clamp(get_global_position().distance_to(jump_start_pos) / (JUMP_DISTANCE * jump_tile_distance), 0.0, 1.0);
    // The arc is 0 at both ends and peaks at 0.25 halfway, where the body scales to 1.5, shifts 25
    // units sideways and the shadow reaches full scale.
    double arc = jump_progress * (1.0 - jump_progress);
    float s = float(1.0 + 2.0 * arc);
    jump_transform_container->set_scale({s, s});
    jump_transform_container->set_position({float(jump_x_direction * arc * 100.0), -16.0f});
    if (jump_shadow) jump_shadow->set_scale({float(4.0 * arc), float(4.0 * arc)});
}

void Leaper::rewind(bool silent) {
    // A refused rewind is dropped, not postponed.
    if (jumping || game_ms() - last_jump_landing_time < REWIND_LOCK_MS) return;
    Enemy::rewind(silent);
}
