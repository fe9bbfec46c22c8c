/*
 * Turns the compile-time flags into a BuildFlags value and copies the context's BuildFlags into
 * Build's plain members. Those members hold their defaults until ready_step has run, so readers
 * must come after it.
 */
#include "utilities/build.h"

#include "utilities/build_flags.h"
#include "utilities/services.h"

BuildFlags BuildFlags::compiled() {
    BuildFlags f;
    f.demo_build = build_flags::demo_build();
    f.playtest_build = build_flags::playtest_build();
    f.release = build_flags::release();
    f.web = build_flags::web();
    f.mobile = build_flags::mobile();
    f.version = build_flags::version_text();
    return f;
}

std::string BuildFlags::readable_version() const {
    // Demo is tested first: version 1.2.0 with both demo and playtest set gives "v.1.2.0 - Demo",
    // whether or not it is a release.
    std::string text = "v." + version;
    if (demo_build) return text + " - Demo";
    if (playtest_build) return text + " - Playtest";
    if (!release) return text + " - Local";
    return text;
}

Build::Build(Services& services) : services_(services) {}

void Build::ready_step() {
    // The context's flags are the entry object's answers for this world.
    const BuildFlags& f = services_.flags();
    is_demo = f.demo_build;
    is_playtest = f.playtest_build;
    version = f.version;
    is_build = f.release;
    is_web = f.web;
    readable_version = f.readable_version();
    has_released = true;
    is_mobile = f.mobile;
}
