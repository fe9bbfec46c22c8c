// The build import string a player pastes in, against the game's catalogue.
#include "fuzz/fuzz_common.h"
#include "utilities/tokens.h"
#include "utilities/upgrade_catalogue_loader.h"
#include "utilities/upgrades.h"

FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    static Tokens tokens(false);
    static Upgrades upgrades(tokens, UpgradeCatalogueLoader::load_default().rows);
    upgrades.import_build_from_json_string(fuzz::as_text(data, size));
    return 0;
}
