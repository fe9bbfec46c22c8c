// The upgrade catalogue table.
#include "fuzz/fuzz_common.h"
#include "utilities/upgrade_catalogue_loader.h"

FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    // Static, so the default inputs are built on the first call only and shared by every fuzz
    // input after it.
    static const UpgradeCatalogueLoader::Inputs inputs = UpgradeCatalogueLoader::Inputs::defaults();
    UpgradeCatalogueLoader::parse(fuzz::as_text(data, size), inputs, "fuzz");
    return 0;
}
