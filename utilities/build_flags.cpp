/*
 * Returns the COREHOLD_FLAG_ macros through functions, so code that calls these does not depend on
 * the macros itself.
 */
#include "utilities/build_flags.h"

namespace build_flags {
bool demo_build() { return COREHOLD_FLAG_DEMO; }
bool playtest_build() { return COREHOLD_FLAG_PLAYTEST; }
bool release() { return COREHOLD_FLAG_RELEASE; }
bool web() { return COREHOLD_FLAG_WEB; }
bool mobile() { return COREHOLD_FLAG_MOBILE; }
const char* version_text() { return COREHOLD_FLAG_VERSION; }
} // namespace build_flags
