/*
 * Builds a service context around one UpgradeTable, which the context owns and table_ merely
 * points to. Further steps follow it in the order given.
 */
#include "support/upgrade_context.h"

#include "utilities/upgrade_values.h"

namespace test_support {

UpgradeContext::UpgradeContext(engine::SceneTree& tree) : UpgradeContext(tree, {}) {}

UpgradeContext::UpgradeContext(engine::SceneTree& tree, std::vector<ServiceStep> more_services) {
    ServicesConfig config;
    config.startup_order = std::vector<ServiceStep>{
        service_step<UpgradeValues>("UpgradeValues", [this](Services&) -> std::unique_ptr<UpgradeValues> {
            auto table = std::make_unique<UpgradeTable>();
            // Taken before ownership leaves with the return; table() dereferences it, so this step
            // must have run by then.
            table_ = table.get();
            return table;
        }),
    };
    for (ServiceStep& step : more_services) config.startup_order->push_back(std::move(step));
    services_ = std::make_unique<Services>(tree, BuildFlags{}, std::move(config));
}

UpgradeContext::~UpgradeContext() = default;

} // namespace test_support
