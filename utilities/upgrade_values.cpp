/*
 * Resolves upgrade reads through the current Services context and falls back to one shared source
 * that answers 0, level 0 or the caller's default, so callers always get a usable reference and
 * need no null check.
 */
#include "utilities/upgrade_values.h"

#include "utilities/services.h"

namespace {

class NothingBought final : public UpgradeValues {
public:
    double get_value(UpgradeId) const override { return 0.0; }
    int get_current_level(UpgradeId) const override { return 0; }
    double get_data_value(UpgradeId, std::string_view, double default_value) const override { return default_value; }
};

} // namespace

const UpgradeValues& UpgradeValues::none_bought() {
    // Holds no state, so sharing one between contexts is safe.
    static const NothingBought none;
    return none;
}

const UpgradeValues& upgrade_values() {
    if (const Services* s = Services::current())
        if (const UpgradeValues* values = s->find<UpgradeValues>()) return *values;
    return UpgradeValues::none_bought();
}
