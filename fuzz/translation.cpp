// Translation tables, and placeholders filled into their texts.
#include "engine/text/translation.h"
#include "fuzz/fuzz_common.h"

FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    std::string_view text = fuzz::as_text(data, size);
    engine::Translation::parse_table(text, "fuzz");
    engine::format_placeholders(text, {{"count", "3"}, {"name", "{name}"}});
    return 0;
}
