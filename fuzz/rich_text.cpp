// Rich-text markup (tooltips, translated texts).
#include "engine/text/rich_text.h"
#include "fuzz/fuzz_common.h"

FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    // Nothing is checked about the result; any text must simply parse without crashing.
    engine::RichText::parse(fuzz::as_text(data, size));
    return 0;
}
