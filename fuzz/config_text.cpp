// Sectioned config text. Whatever loads must also write out as text that
// loads again without a complaint, or a saved file would lose entries.
#include <cstdio>
#include <cstdlib>

#include "engine/io/config_text.h"
#include "fuzz/fuzz_common.h"

FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    engine::ConfigText config = engine::ConfigText::parse(fuzz::as_text(data, size), "fuzz");
    for (const std::string& section : config.sections())
        for (const std::string& key : config.keys(section)) config.get_value(section, key);
    std::string written = config.to_text();
    engine::ConfigText again = engine::ConfigText::parse(written, "fuzz-again");
    if (again.parse_errors() != 0) {
        std::fprintf(stderr, "written text does not read back:\n%s\n", written.c_str());
        std::abort();
    }
    return 0;
}
