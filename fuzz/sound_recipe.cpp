// Sound and music recipes. Parsing only: synthesizing a fuzzed recipe would
// spend the run on long notes instead of on the parser.
#include "engine/audio/recipe_parser.h"
#include "fuzz/fuzz_common.h"

FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    std::string_view text = fuzz::as_text(data, size);
    engine::RecipeParser::parse_sound(text, "fuzz");
    engine::RecipeParser::parse_music(text, "fuzz");
    return 0;
}
