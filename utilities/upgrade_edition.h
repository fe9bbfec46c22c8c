#pragma once
// The edition and platform facts the upgrade rules depend on. Passed in so
// that tests can run the demo and mobile rules in any build.

#include "utilities/build_flags.h"

struct UpgradeEdition {
    bool demo = false;   ///< demo edition: some rows are not available
    bool mobile = false; ///< mobile build: some rows answer their max-level value

    /// The edition this binary was built as.
    static UpgradeEdition from_build() { return {build_flags::demo_build(), build_flags::mobile()}; }
};
