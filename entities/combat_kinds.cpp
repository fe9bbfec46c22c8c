#include "entities/combat_kinds.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "effects/discharge_effect.h"
#include "effects/line_node.h"
#include "entities/enemy/centipede_boss.h"
#include "entities/enemy/slime_boss.h"
#include "entities/enemy/twin_boss.h"
#include "gameplay/status/status.h"
#include "gameplay/status/status_holder.h"
#include "gameplay/status_effects/burning_status.h"
#include "gameplay/status_effects/poison_status.h"
#include "gameplay/status_effects/shock_status.h"
#include "ui/project_colors.h"
#include "utilities/z_index.h"

namespace {

/// Bolts around the body, each a short zigzag pointing outwards.
constexpr int DISCHARGE_BOLTS = 6;
constexpr float DISCHARGE_INNER_RADIUS = 16.0f;
constexpr float DISCHARGE_BOLT_LENGTH = 14.0f;

// The discharge's look: a crackle of bolts around the enemy, in the shock
// colour, over the enemy's statuses. The effect itself times its life.
void show_discharge(engine::Node& sprite_container) {
    auto effect = DischargeEffect::Scene::instantiate();
    ZIndex::set_layer(*effect, ZIndex::ENEMY_STATUS);
    // As large as the kind's other status looks, so a boss's crackle rings its body too.
    if (StatusHolder* holder = Status::get_status_holder(sprite_container.get_parent())) {
        const float scale = static_cast<float>(holder->get_status_visual_scale());
        effect->set_scale({scale, scale});
    }
    engine::Node* sprites = effect->get_node_or_null("SpriteContainer");
    if (!sprites) sprites = effect.get();
    for (int i = 0; i < DISCHARGE_BOLTS; ++i) {
        const float angle = static_cast<float>(i) / DISCHARGE_BOLTS * 2.0f * std::numbers::pi_v<float>;
        const engine::Vec2 out(std::cos(angle), std::sin(angle));
        const engine::Vec2 side(-out.y, out.x);
        const engine::Vec2 start = out * DISCHARGE_INNER_RADIUS;
        const float l = DISCHARGE_BOLT_LENGTH;
        auto* bolt = sprites->make_child<LineNode>("Bolt");
        bolt->set_points({start, start + out * (l * 0.4f) + side * 4.0f, start + out * (l * 0.6f) - side * 4.0f,
                          start + out * l});
        bolt->set_width(3.0f);
        bolt->set_default_color(ProjectColors::KEYWORD_SHOCK);
    }
    sprite_container.add_child(std::move(effect));
}

} // namespace

void register_combat_kinds() {
    BurningStatus::register_kind();
    PoisonStatus::register_kind();
    ShockStatus::register_kind();
    ShockStatus::set_discharge_visual(show_discharge);
    SlimeBoss::register_kind();
    TwinBoss::register_kind();
    CentipedeBoss::register_kind();
}
