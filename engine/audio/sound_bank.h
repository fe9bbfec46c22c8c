#pragma once
// The game's synthesized sounds and music, rendered from the recipes of a
// content folder and handed to the AudioServer. Renders are kept in their
// 16-bit form (engine/audio/audio_sample.h) and, with a SoundCache, stored in
// the user data folder so the next start reads them instead.
//
// Two ways to load: load_folder() renders everything before it returns;
// load_folder_in_background() reads the recipes, returns at once and renders
// on worker threads while the game draws its first frames. Until a render
// arrives its name is known but has no sample: a pool of it plays nothing and
// a clip of it waits. deliver(), called once a frame on the main thread, hands
// the finished renders to the server.
//
// Music takes the most memory by far (a few MB a clip) and one clip plays at a
// time: a clip whose render is in the cache may be let go (release_music) and
// read back when it is wanted again (load_music).

#include "engine/audio/audio_sample.h"
#include "engine/audio/audio_server.h"

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

class SoundCache;

class SoundBank {
public:
    SoundBank();
    /// Waits for the renders that are running and drops the ones not begun.
    ~SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    /// Reads and stores renders through `cache` (null: always render).
    void set_cache(std::shared_ptr<SoundCache> cache);

    /// Renders every `sfx/<NAME>.txt` and `music/<Clip>.txt` below `folder`
    /// (named by the file stem). Bad files warn and give silence; a missing
    /// folder warns and leaves the bank empty. Returns the number of recipes.
    int load_folder(const std::filesystem::path& folder);
    /// As load_folder, but only reads the recipes now; they render on at most
    /// `threads` worker threads (fewer threads hold fewer renders in memory at
    /// once). Returns the number of recipes.
    int load_folder_in_background(const std::filesystem::path& folder, int threads = 2);
    /// Main thread, once a frame: takes the renders finished since the last
    /// call, logs what went wrong with them, and puts them into `server` under
    /// the names install() gave. Returns the number taken.
    int deliver(AudioServer* server = nullptr);
    /// Blocks until every render is finished, then delivers them.
    void finish(AudioServer* server = nullptr);
    /// True when nothing is left to render or deliver.
    bool is_complete() const;

    /// Renders one recipe text at once (load_folder renders its files in parallel).
    /// Aliases (same_as) resolve at the end of the next load_folder, or with resolve_aliases().
    void add_sound_recipe(const std::string& name, std::string_view text, std::string_view source);
    void add_music_recipe(const std::string& name, std::string_view text, std::string_view source);

    /// The rendered sound, or null when there is none of that name or it is not rendered yet.
    std::shared_ptr<const AudioSample> sound(std::string_view name) const;
    std::shared_ptr<const AudioSample> music(std::string_view name) const;
    /// Every name, rendered or still pending.
    std::vector<std::string> sound_names() const;
    std::vector<std::string> music_names() const;
    /// Seconds spent rendering or reading stored renders so far, summed over
    /// the renders (several run side by side), counted as they are delivered.
    double render_seconds() const { return render_seconds_; }
    /// Renders read back from the cache so far.
    int cache_hits() const { return cache_hits_; }

    /// Adds every sound to the server as a sample of the same name, and every
    /// clip as a music clip (samples named "music/<Clip>"); ones still pending
    /// are added empty and filled by deliver(). Returns the sample id of each
    /// sound by name, for making pools.
    std::map<std::string, SampleId, std::less<>> install(AudioServer& server) const;

    /// Points every same_as recipe at its target's render.
    void resolve_aliases();

    /// Lets go of a clip's render when the cache holds it, so it can be read
    /// back; the players that still use it keep it until they end. False (and
    /// nothing changes) for a clip not stored, still rendering or let go already.
    bool release_music(std::string_view name);
    /// The clip's render, read back from the cache when it was let go (a file
    /// gone or spoilt since: one warning and silence). Null for an unknown name
    /// or a render still under way.
    std::shared_ptr<const AudioSample> load_music(std::string_view name);
    /// Whether the clip's render was let go and is not in memory.
    bool is_music_released(std::string_view name) const { return released_music_.count(name) > 0; }

private:
    struct Job;
    struct Pending { std::string target; bool loop_only = false; std::string source; };
    struct Stored { std::filesystem::path file; std::uint64_t key = 0; };

    std::vector<std::unique_ptr<Job>> read_folder(const std::filesystem::path& folder, int& count);
    void start_workers(int threads);
    void work();
    void take(Job& job, AudioServer* server);
    void install_aliases(AudioServer& server) const;
    std::shared_ptr<const AudioSample> read_stored(const std::string& name) const;

    std::map<std::string, std::shared_ptr<const AudioSample>, std::less<>> sounds_;
    std::map<std::string, std::shared_ptr<const AudioSample>, std::less<>> music_;
    std::map<std::string, Pending, std::less<>> sound_aliases_;
    std::map<std::string, Pending, std::less<>> music_aliases_;
    std::map<std::string, Stored, std::less<>> stored_music_; // clips whose render the cache holds
    std::set<std::string, std::less<>> released_music_;
    std::shared_ptr<SoundCache> cache_;
    double render_seconds_ = 0.0;
    int cache_hits_ = 0;

    // Background renders: the jobs are fixed before the workers start; the
    // workers take them by index and report finished ones under the lock.
    std::vector<std::unique_ptr<Job>> jobs_;
    std::atomic<std::size_t> next_job_{0};
    std::atomic<bool> stopping_{false};
    mutable std::mutex done_mutex_;
    std::vector<std::size_t> done_;
    std::size_t delivered_ = 0;
    std::vector<std::thread> workers_;
};

} // namespace engine
