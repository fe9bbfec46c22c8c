// Level files.
#include "fuzz/fuzz_common.h"
#include "levels/level_file_reader.h"

FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    // The result is dropped, so only a crash or sanitizer report counts as failure.
    LevelFileReader::parse(fuzz::as_text(data, size), "fuzz");
    return 0;
}
