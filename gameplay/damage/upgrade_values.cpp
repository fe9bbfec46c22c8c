/*
 * Holds the one process-wide upgrade source, which starts as NothingBought so current() has an
 * object to refer to before the first install.
 */
#include "gameplay/damage/upgrade_values.h"

namespace {

class NothingBought final : public UpgradeValues {
public:
    double get_value(std::string_view) const override { return 0.0; }
    int get_current_level(std::string_view) const override { return 0; }
    double get_data_value(std::string_view, std::string_view, double default_value) const override {
        return default_value;
    }
};

std::shared_ptr<const UpgradeValues>& installed() {
    static std::shared_ptr<const UpgradeValues> values = std::make_shared<NothingBought>();
    return values;
}

} // namespace

const UpgradeValues& UpgradeValues::current() { return *installed(); }

std::shared_ptr<const UpgradeValues> UpgradeValues::install(std::shared_ptr<const UpgradeValues> values) {
    auto previous = installed();
    // Null puts NothingBought back, so current() has no empty pointer to dereference. A reference
    // from current() stays valid only while some shared_ptr still holds that source.
    installed() = values ? std::move(values) : std::make_shared<NothingBought>();
    return previous;
}
