#pragma once
// One rolled hit of a tower or gun mode, carried by its projectile into the hit.

struct DamageRoll {
    /// The drawn damage, crit multiplier included.
    double damage = 0.0;
    /// 0 for no crit; each further level is one more successful crit roll.
    int crit_level = 0;
};
