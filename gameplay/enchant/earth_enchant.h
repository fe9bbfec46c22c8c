#pragma once
// EarthEnchant: on an arrow tower a kill may enrage the tower for a while
// (double damage and fire rate, tinted red); on a slow tower slows are
// stronger and poison; on a lightning tower jumps lose less damage; on a fire
// tower every burn also poisons. Nothing on a bank tower (the gem cannon
// takes its charge mode instead).

#include "effects/transition.h"
#include "engine/core/task.h"
#include "engine/math/color.h"
#include "gameplay/enchant/enchant.h"



class EarthEnchant : public Enchant {
    ENGINE_CLASS(EarthEnchant, Enchant)

public:
    EarthEnchant();

    double enrage_chance = 0.25;
    /// Seconds of game time an enrage lasts after the kill that started it.
    double enrage_duration = 3.0;
    double enrage_damage_increase = 2.0;
    double enrage_fire_rate_increase = 2.0;
    double jump_damage_increase = 1.25;
    double slow_increase = 1.2;
    double poison_burn = 0.15;
    int poison_stacks = 5;
    bool is_enraged = false;
    /// Counts enrages: only the latest one's timer ends it.
    int enrage_nonce = 0;

    /// Enraged for enrage_duration from now, the tower's colours blending towards ENRAGED.
    void enrage();
    EnchantFormatData get_format_data() const override;

    /// Blends the tower's centre and bottom colours towards the enraged ones by `v` (0 to 1).
    void apply_color_blend(double v);
    Transition* get_color_transition() const { return color_transition_.get(); }

protected:
    void _ready() override;

private:
    engine::Task<> calm_down_later(int nonce);

    engine::Handle<Transition> color_transition_;
    /// The tower's own colours, remembered on first use (white centre: nothing yet).
    engine::Color original_center_{1, 1, 1, 1};
    engine::Color original_bottom_{1, 1, 1, 1};
};
