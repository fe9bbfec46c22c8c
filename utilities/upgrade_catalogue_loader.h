#pragma once
// Reads the upgrade catalogue from its content table (one row per line,
// columns joined by "|", catalogue order = row order) and checks its tree.
// Bad rows are logged and left out; the rest still loads.

#include "utilities/upgrade_definition.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

class UpgradeCatalogueLoader {
public:
    /// Data values that the catalogue takes from other parts of the game,
    /// referred to as "$name" in the table and fixed when the catalogue is built.
    struct Inputs {
        std::map<std::string, UpgradeDataEntry, std::less<>> computed;
        /// The game's values: vulnerable bonus 25 %, gem cannon range "20-30",
        /// 3 default burn ticks; key texts of the alternative-select action.
        static Inputs defaults();
    };

    struct Result {
        std::vector<UpgradeDefinition> rows; ///< catalogue order
        int problems = 0;                    ///< rows or cells that were logged and skipped
    };

    /// Path of the game's catalogue table.
    static std::string default_path();

    /// Parses a whole table. `source` names it in warnings.
    static Result parse(std::string_view text, const Inputs& inputs, std::string_view source = "catalogue");
    /// Reads and parses a file; a missing file is a warning and an empty result.
    static Result load_file(const std::string& path, const Inputs& inputs);
    /// The game's catalogue with the default inputs.
    static Result load_default();
};
