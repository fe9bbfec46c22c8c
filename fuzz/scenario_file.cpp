// A scenario file, as the console and the headless run read it: any text
// either loads as a record or is refused with a warning, and a record that
// loads writes out and reads back the same.
#include <cstdlib>

#include "fuzz/fuzz_common.h"
#include "gameplay/scenario_loader/scenario_loader.h"

FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    std::optional<ScenarioRecord> record = ScenarioLoader::load_scenario_from_json(fuzz::as_text(data, size), "fuzz");
    if (!record) return 0;
    const std::string written = ScenarioLoader::to_json(*record);
    std::optional<ScenarioRecord> back = ScenarioLoader::load_scenario_from_json(written, "fuzz");
    if (!back || ScenarioLoader::to_json(*back) != written) std::abort();
    return 0;
}
