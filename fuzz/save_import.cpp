// A pasted web save export string. Decoding never crashes; a string that is
// refused says why; one that is taken imports into slot 0 and leaves a save
// that reads back. Whatever the decoder takes, the encoder gives back.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/save_world.h"
#include "utilities/save_system/save_system.h"
#include "utilities/save_system/web_save_codec.h"

FUZZ_SAVE_WORLD("corehold-import-fuzz-")

using World = fuzz::SaveWorld;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (std::optional<std::string> bytes = WebSaveCodec::base64_decode(text)) {
        std::string again = WebSaveCodec::base64_encode(*bytes);
        if (WebSaveCodec::base64_decode(again) != bytes) {
            std::fprintf(stderr, "Base64 does not round-trip\n");
            std::abort();
        }
    }

    World& w = world();
    WebSaveImport decoded = w.save->decode_web_save(text);
    if (!decoded.ok) {
        if (decoded.problem.empty()) {
            std::fprintf(stderr, "a refused import does not say why\n");
            std::abort();
        }
        return 0;
    }
    w.save->set_save_slot(0);
    if (!w.save->import_web_save(decoded) || !w.save->has_valid_save_file()) {
        std::fprintf(stderr, "a decoded save did not import\n");
        std::abort();
    }
    return 0;
}
