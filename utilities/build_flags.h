#pragma once
// The edition and platform flags this binary was compiled with.
// Build (utilities/build.h) reads them once; tests override Build, not these.

namespace build_flags {
bool demo_build();
bool playtest_build();
bool release();
bool web();
bool mobile();
const char* version_text();
} // namespace build_flags
