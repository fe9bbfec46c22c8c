#pragma once
// The summary of one save slot that the slot cards show.

#include <cstdint>
#include <map>
#include <string>

#include "utilities/tokens.h"

struct SaveFileInfo {
    /// The slot holds a save this build can load.
    bool exists = false;
    /// 0 to 1, weighed for the running edition.
    double completion_percentage = 0.0;
    /// Whole seconds played.
    std::int64_t play_time = 0;
    /// Lifetime totals in the file, uncapped, for each token type it names.
    std::map<Tokens::Types, std::int64_t> token_totals;

    /// The slot's file exists but cannot be used by this build (a newer
    /// version, or damaged without a usable backup). Such a slot is not
    /// empty: it is never written until it is erased. `problem` says why, in
    /// English for the log (the slot card shows texts of its own).
    bool refused = false;
    /// The file was damaged and the summary comes from its backup.
    bool from_backup = false;
    std::string problem;
};
