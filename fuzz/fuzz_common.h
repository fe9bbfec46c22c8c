#pragma once
// Shared set-up of the fuzz targets: parsers warn about every bad line, which
// would drown the fuzzer's own output, so the engine log goes nowhere.

#include <string_view>

#include "engine/core/log.h"

namespace fuzz {

inline void silence_log() {
    engine::set_log_sink([](engine::LogLevel, std::string_view) {});
}

inline std::string_view as_text(const unsigned char* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace fuzz

#define FUZZ_QUIET_INIT                                           \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {         \
        fuzz::silence_log();                                     \
        return 0;                                                \
    }
