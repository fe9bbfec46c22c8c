#include "entities/combat_kinds.h"

#include "entities/enemy/centipede_boss.h"
#include "entities/enemy/slime_boss.h"
#include "entities/enemy/twin_boss.h"
#include "gameplay/status_effects/burning_status.h"
#include "gameplay/status_effects/poison_status.h"
#include "gameplay/status_effects/shock_status.h"

void register_combat_kinds() {
    BurningStatus::register_kind();
    PoisonStatus::register_kind();
    ShockStatus::register_kind();
    SlimeBoss::register_kind();
    TwinBoss::register_kind();
    CentipedeBoss::register_kind();
}
