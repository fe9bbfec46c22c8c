#pragma once
// A Services context of a test's own whose only service is an UpgradeTable
// (and any further services the test names), so every upgrade read of the
// test sees that table and nothing of it outlives the context. Make it after the tree and end it before the tree,
// like any context.

#include <memory>
#include <vector>

#include "utilities/services.h"
#include "utilities/upgrade_table.h"

namespace engine {
class SceneTree;
}

namespace test_support {

class UpgradeContext {
public:
    explicit UpgradeContext(engine::SceneTree& tree);
    /// The same with further services after the upgrade table (the tower catalogue, artifacts...).
    UpgradeContext(engine::SceneTree& tree, std::vector<ServiceStep> more_services);
    ~UpgradeContext();
    UpgradeContext(const UpgradeContext&) = delete;
    UpgradeContext& operator=(const UpgradeContext&) = delete;

    /// The context's upgrade source; edits are read at once.
    UpgradeTable& table() const { return *table_; }
    Services& services() const { return *services_; }

private:
    UpgradeTable* table_ = nullptr;
    std::unique_ptr<Services> services_;
};

} // namespace test_support
