#pragma once
// The program's entry object: it exists before every global service and
// answers the edition, platform and version queries at any moment, also
// while the services are still being constructed (they cannot read Build
// yet). In release builds its entry step starts the crash reporter before
// any service runs its ready step.

#include <memory>
#include <optional>
#include <string>

#include "utilities/build.h"
#include "utilities/crash_reporter.h"
#include "utilities/services.h"

namespace engine {
class SceneTree;
}

class GameMainLoop {
public:
    /// Product name in the crash reporter's release tag.
    static constexpr const char* PRODUCT_NAME = "Corehold";

    explicit GameMainLoop(BuildFlags flags = BuildFlags::compiled(), ServicesConfig config = {});
    ~GameMainLoop();
    GameMainLoop(const GameMainLoop&) = delete;
    GameMainLoop& operator=(const GameMainLoop&) = delete;

    // --- class-wide queries: the flags of the running main loop (or of the
    // current world when a test made one without a loop), else the compiled
    // ones. No side effects; safe while the services are being constructed.
    static bool is_demo();
    static bool is_playtest();
    static bool is_build();
    static bool is_web();
    static bool is_mobile();
    static std::string version();
    static std::string readable_version();

    // --- the same rules for any set of flags.
    /// "v.<version>" then " - Demo", " - Playtest", " - Local" or nothing; the first rule that holds wins.
    static std::string readable_version_for(const BuildFlags& flags);
    /// "demo", "playtest" or "full", with the same precedence.
    static std::string environment_for(const BuildFlags& flags);
    /// "Corehold@" followed by the readable version.
    static std::string release_tag_for(const BuildFlags& flags);
    /// The crash reporter's before-send hook: drops events whose first
    /// exception text names the known harmless engine noises.
    static std::optional<CrashEvent> before_send(CrashEvent event);

    /// Entry step: starts the crash reporter in release builds (never in development runs).
    static void run_entry_step(CrashReporter& reporter, const BuildFlags& flags);

    /// Brings the world up: the scene tree, then the global services in their three phases.
    void start();
    bool is_started() const { return services_ != nullptr; }
    /// Advances the game by `real_seconds` of wall time; returns the physics steps run.
    int iterate(double real_seconds);
    /// What iterate does beside the steps, for `real_seconds` of wall time: the sounds settle
    /// (renders arrive, music not playing is let go) and freed heap pages go back now and then.
    /// For drivers that step the tree themselves (benches).
    void after_steps(double real_seconds);
    /// Every this many seconds of wall time the loop hands freed heap pages back;
    /// the first time this long after the start, when the start-up's own
    /// leftovers are free.
    static constexpr double HEAP_RELEASE_INTERVAL_S = 10.0;
    static constexpr double FIRST_HEAP_RELEASE_S = 1.0;

    const BuildFlags& flags() const { return flags_; }
    engine::SceneTree& tree() { return *tree_; }
    Services& services() { return *services_; }

private:
    BuildFlags flags_;
    ServicesConfig config_;
    std::unique_ptr<engine::SceneTree> tree_;
    std::unique_ptr<Services> services_;
    GameMainLoop* previous_ = nullptr;
    double since_heap_release_ = HEAP_RELEASE_INTERVAL_S - FIRST_HEAP_RELEASE_S;
};
