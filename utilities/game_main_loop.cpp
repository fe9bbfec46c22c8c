/*
 * Owns the scene tree and the services and drives them: start builds both, iterate advances the
 * tree and then lets after_steps do the upkeep. The static queries go through active_flags, which
 * asks the loop registered in running_loop first, so they answer from construction on, before
 * start. run_entry_step is a separate step that start does not call; it installs before_send as
 * the crash reporter's filter.
 */
#include "utilities/game_main_loop.h"

#include "effects/audio_output.h"
#include "entities/combat_kinds.h"
#include "entities/tower/tower_kinds.h"
#include "entities/tower/towers.h"
#include "engine/core/heap_pages.h"
#include "engine/scene/scene_tree.h"

namespace {
GameMainLoop*& running_loop() {
    static GameMainLoop* loop = nullptr;
    return loop;
}

// The running entry object's flags; a world made without one (a test)
// answers with its own flags, so both views agree.
const BuildFlags& active_flags() {
    if (GameMainLoop* loop = running_loop()) return loop->flags();
    if (Services* world = Services::current()) return world->flags();
    static const BuildFlags compiled = BuildFlags::compiled();
    return compiled;
}
} // namespace

GameMainLoop::GameMainLoop(BuildFlags flags, ServicesConfig config)
    : flags_(std::move(flags)), config_(std::move(config)) {
    // Loops can nest: the newest one answers the static queries, and its destructor hands the role
    // back to the one remembered here. Nested loops have to be destroyed in reverse order of
    // construction, as previous_ is a plain pointer.
    previous_ = running_loop();
    running_loop() = this;
}

GameMainLoop::~GameMainLoop() {
    // Services go before the tree they live in.
    services_.reset();
    tree_.reset();
    // Comes after the teardown, so the static queries still answer with this loop's flags while
    // the services and the tree are destroyed.
    if (running_loop() == this) running_loop() = previous_;
}

bool GameMainLoop::is_demo() { return active_flags().demo_build; }
bool GameMainLoop::is_playtest() { return active_flags().playtest_build; }
bool GameMainLoop::is_build() { return active_flags().release; }
bool GameMainLoop::is_web() { return active_flags().web; }
bool GameMainLoop::is_mobile() { return active_flags().mobile; }
std::string GameMainLoop::version() { return active_flags().version; }
std::string GameMainLoop::readable_version() { return readable_version_for(active_flags()); }

std::string GameMainLoop::readable_version_for(const BuildFlags& flags) { return flags.readable_version(); }

std::string GameMainLoop::environment_for(const BuildFlags& flags) {
    if (flags.demo_build) return "demo";
    if (flags.playtest_build) return "playtest";
    return "full";
}

std::string GameMainLoop::release_tag_for(const BuildFlags& flags) {
    return std::string(PRODUCT_NAME) + "@" + readable_version_for(flags);
}

std::optional<CrashEvent> GameMainLoop::before_send(CrashEvent event) {
    // An event without exceptions or with an empty first text is passed on unfiltered. The tests
    // below match substrings of the first exception alone.
    if (event.exceptions.empty()) return event;
    const std::string& text = event.exceptions.front().value;
    if (text.empty()) return event;
    if (text.find("Signal: 'frame_post_draw'") != std::string::npos) return std::nullopt;
    if (text.find("TLS handshake error") != std::string::npos) return std::nullopt;
    return event;
}

void GameMainLoop::run_entry_step(CrashReporter& reporter, const BuildFlags& flags) {
    if (!flags.release) return;
    // The lambda holds flags by reference, so it must not be called after the caller's flags are
    // gone.
    reporter.start([&flags](CrashReporter::Options& options) {
        options.debug = false;
        options.release = release_tag_for(flags);
        options.environment = environment_for(flags);
        options.before_send = &GameMainLoop::before_send;
    });
}

void GameMainLoop::start() {
    if (services_) return;
    // The kinds are the program's choice, not the services': register them here.
    register_combat_kinds();
    // The tree has to exist first because Services is built on a reference to it.
    tree_ = std::make_unique<engine::SceneTree>();
    services_ = std::make_unique<Services>(*tree_, flags_, config_);
    if (Towers* catalogue = services_->find<Towers>()) register_tower_kinds(*catalogue);
}

int GameMainLoop::iterate(double real_seconds) {
    // Before start there is no tree, so no step runs and the heap timer stands still too.
    if (!tree_) return 0;
    int steps = tree_->advance(real_seconds);
    after_steps(real_seconds);
    return steps;
}

void GameMainLoop::after_steps(double real_seconds) {
    if (services_) services_->audio_output().update(real_seconds);
    since_heap_release_ += real_seconds;
    // The timer begins at 10 - 1 = 9 seconds, so the first release comes after 1 second and later
    // ones after 10 more. It is reset to zero, not reduced by the interval, so a single 25 second
    // step causes one release and no backlog.
    if (since_heap_release_ >= HEAP_RELEASE_INTERVAL_S) {
        since_heap_release_ = 0.0;
        engine::HeapPages::release_free_pages();
    }
}
