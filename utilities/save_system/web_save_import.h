#pragma once
// A pasted web save export string, decoded and checked before anything is
// written (SaveSystem::decode_web_save).

#include <cstdint>
#include <string>

#include "engine/io/config_text.h"

struct WebSaveImport {
    /// The string decoded into a save this build can load.
    bool ok = false;
    /// Why it was refused, in English for the log (the import dialog shows its
    /// own failure line); empty when ok.
    std::string problem;
    /// The decoded save, as it will be written into slot 0.
    engine::ConfigText config;
    /// "completed_levels" of the save's progress (0 when absent), for the import event.
    std::int64_t completed_levels = 0;
};
