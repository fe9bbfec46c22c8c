// The preferences file, then its own text read back.
#include "fuzz/fuzz_common.h"
#include "utilities/user_preferences.h"

FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    auto prefs = UserPreferences::from_text(fuzz::as_text(data, size), "fuzz");
    if (prefs) UserPreferences::from_text(prefs->to_text(), "fuzz-again");
    return 0;
}
