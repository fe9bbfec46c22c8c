#pragma once
// Services: the one context that holds the game's global services, the
// ones game code reaches by name (Build, Console, Timeout, Settings, ...).
//
// Start-up runs in three phases:
//   1. every service is constructed, in the start-up order;
//   2. the entry step starts the crash reporter (release builds only);
//   3. every service runs its ready step, in the same order.
// A constructor may use only services constructed before it (and of those
// only what their construction set); a ready step may rely on what an
// earlier service's ready step did.
//
// The game has one context, reached through services(). Tests make their own
// with any flags, configuration and order; the most recent live context is
// the current one. Services that are nodes live under the tree's root and go
// when the context goes, in reverse start-up order.
//
// Adding a service: give it a constructor taking Services& (or make it with
// a factory, see service_step below) and, if it has start-up work, a
// `void ready_step()`; then add one line `service_step<MyService>("MyService")`
// at its place in default_startup_order() (services.cpp). Game code reaches
// it with services().get<MyService>(). Construction-time code that needs the
// edition reads services.flags() (Build's copies are taken in its ready step).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/node.h"
#include "utilities/build.h"
#include "utilities/crash_reporter.h"
#include "utilities/steamworks.h"
#include "varrow_kit/varrow_cache.h"

namespace engine {
class SceneTree;
class Translation;
}  // namespace engine

class Display;
class AudioOutput;
class Console;
class Timeout;
class Audio;
class Settings;
class WindowManager;
class MusicPlayer;
class Services;

/// One entry of the start-up order.
struct ServiceStep {
    std::string name;
    std::function<void(Services&)> construct;
    /// Empty when the service has no start-up work.
    std::function<void(Services&)> ready;
};

/// What a world is built with. Every field has a working default.
struct ServicesConfig {
    /// Real milliseconds since the program started; null uses the steady clock.
    std::function<int64_t()> real_time_msec;
    /// Console lines (no newline); null writes them to standard output.
    std::function<void(std::string_view)> console_output;
    /// Rich-text console lines ("[color=rrggbbaa]..."); null prints them with terminal colours.
    std::function<void(std::string_view)> console_rich_output;
    /// Makes the Steam client binding; null means this build has no Steam.
    Steamworks::Binding steam_binding;
    /// Where crash reports go; null writes files to the user data folder.
    CrashReporter::Transport crash_transport;
    /// False models a platform without the crash reporter client.
    bool crash_reporter_client_present = true;
    /// The window; null uses a HeadlessDisplay.
    std::shared_ptr<Display> display;
    /// The mixer, sound players and music stream; null plays nothing.
    std::shared_ptr<AudioOutput> audio_output;
    /// The translation tables; null uses engine::Translation::global().
    engine::Translation* translation = nullptr;
    /// Preferences file, relative to the user data folder.
    std::string user_prefs_path = "user_prefs.cfg";
    /// The router opens covered and mounts the main menu at start (the program
    /// does; headless runs and tests of other parts leave the screen empty).
    bool show_main_menu = false;
    /// Replaces the start-up order (tests); nothing uses default_startup_order().
    std::optional<std::vector<ServiceStep>> startup_order;
};

class Services {
public:
    /// Builds every service of the start-up order in the three phases.
    Services(engine::SceneTree& tree, BuildFlags flags, ServicesConfig config = {});
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    /// The most recently made context that is still alive, or null.
    static Services* current();
    /// The game's order: every constraint between services is met by it.
    static std::vector<ServiceStep> default_startup_order();

    engine::SceneTree& tree() const { return tree_; }
    const BuildFlags& flags() const { return flags_; }
    const ServicesConfig& config() const { return config_; }
    /// Real time since this program started, in whole milliseconds.
    int64_t real_time_msec() const;
    CrashReporter& crash_reporter() { return crash_reporter_; }
    VarrowCache& varrow_cache() { return varrow_cache_; }
    Display& display() { return *display_; }
    AudioOutput& audio_output() { return *audio_output_; }
    engine::Translation& translation() { return *translation_; }

    /// Each phase step as it ran: "construct:Build" ... "entry" ... "ready:Build".
    const std::vector<std::string>& startup_log() const { return startup_log_; }
    /// True while the ready steps run or after; false during construction.
    bool is_ready_phase() const { return ready_phase_; }

    /// The service of type T, or null when this world has none.
    template <class T>
    T* find() const {
        // Hashes first: gameplay looks services up on hot paths, and comparing
        // type names costs a string compare per entry.
        static const size_t type_hash = std::type_index(typeid(T)).hash_code();
        for (const Entry& e : entries_) {
            if (e.type_hash != type_hash || e.type != std::type_index(typeid(T))) continue;
            if (e.object_id != engine::INVALID_OBJECT_ID && !engine::is_instance_id_valid(e.object_id)) return nullptr;
            return static_cast<T*>(e.raw);
        }
        return nullptr;
    }
    /// The service of type T; a missing one is a programming error and stops the program.
    template <class T>
    T& get() const {
        T* s = find<T>();
        if (!s) missing_service(typeid(T).name());
        return *s;
    }

    /// Constructs a service (construct steps call it). Nodes join the tree's root under `name`.
    template <class T, class... A>
    T& emplace(std::string name, A&&... args) {
        return adopt<T>(std::move(name), std::make_unique<T>(std::forward<A>(args)...));
    }
    /// Takes a service made elsewhere (by a factory step).
    template <class T>
    T& adopt(std::string name, std::unique_ptr<T> owned) {
        T* raw = owned.get();
        Entry e;
        e.name = std::move(name);
        e.type = std::type_index(typeid(T));
        e.type_hash = e.type.hash_code();
        e.raw = raw;
        if constexpr (std::is_base_of_v<engine::Node, T>) {
            raw->set_name(e.name);
            e.object_id = raw->get_instance_id();
            e.is_node = true;
            add_to_root(std::move(owned));
        } else {
            if constexpr (std::is_base_of_v<engine::Object, T>) e.object_id = raw->get_instance_id();
            e.owned = std::shared_ptr<void>(owned.release(), [](void* p) { delete static_cast<T*>(p); });
        }
        entries_.push_back(std::move(e));
        return *raw;
    }

    /// Makes the service of type T also reachable as `I` (an interface it
    /// implements); the entry owns nothing and reads null once T is gone.
    template <class I, class T>
    I& alias(std::string name) {
        T& service = get<T>();
        I& as_interface = service;
        Entry e;
        e.name = std::move(name);
        e.type = std::type_index(typeid(I));
        e.type_hash = e.type.hash_code();
        e.raw = &as_interface;
        if constexpr (std::is_base_of_v<engine::Object, T>) e.object_id = service.get_instance_id();
        e.is_alias = true;
        entries_.push_back(std::move(e));
        return as_interface;
    }

    // Named access to this layer's services.
    Build& build() const;
    Console& console() const;
    Timeout& timeout() const;
    Steamworks& steamworks() const;
    Audio& audio() const;
    Settings& settings() const;
    WindowManager& window_manager() const;
    MusicPlayer& music_player() const;

private:
    struct Entry {
        std::string name;
        std::type_index type = std::type_index(typeid(void));
        size_t type_hash = 0;
        void* raw = nullptr;
        std::shared_ptr<void> owned;
        engine::ObjectId object_id = engine::INVALID_OBJECT_ID;
        bool is_node = false;
        bool is_alias = false;
    };
    void add_to_root(std::unique_ptr<engine::Node> node);
    [[noreturn]] static void missing_service(const char* type_name);

    engine::SceneTree& tree_;
    BuildFlags flags_;
    ServicesConfig config_;
    int64_t start_msec_ = 0;
    CrashReporter crash_reporter_;
    VarrowCache varrow_cache_;
    std::shared_ptr<Display> display_;
    std::shared_ptr<AudioOutput> audio_output_;
    engine::Translation* translation_ = nullptr;
    std::vector<Entry> entries_;
    std::vector<std::string> startup_log_;
    bool ready_phase_ = false;
    Services* previous_ = nullptr;
    std::function<std::string(std::string_view)> previous_translator_;
};

/// A step that constructs T with (Services&) and, when T has one, runs its ready_step().
template <class T>
ServiceStep service_step(std::string name) {
    ServiceStep step;
    step.name = name;
    step.construct = [name](Services& s) { s.emplace<T>(name, s); };
    if constexpr (requires(T& t) { t.ready_step(); }) {
        step.ready = [](Services& s) { s.get<T>().ready_step(); };
    }
    return step;
}

/// A step whose service is made by `make(Services&)` (returning std::unique_ptr<T>),
/// for services with their own constructor arguments:
///     service_step<Tokens>("Tokens", [](Services& s) { return std::make_unique<Tokens>(s.flags().demo_build); })
/// T's ready_step(), when it has one, runs in the ready phase.
template <class T, class Make>
ServiceStep service_step(std::string name, Make make) {
    ServiceStep step;
    step.name = name;
    step.construct = [name, make](Services& s) { s.adopt<T>(name, make(s)); };
    if constexpr (requires(T& t) { t.ready_step(); }) {
        step.ready = [](Services& s) { s.get<T>().ready_step(); };
    }
    return step;
}

/// The current context. Game code runs only inside one.
Services& services();
