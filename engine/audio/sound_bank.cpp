/*
 * Turns a folder of text recipes into samples, with one map for sounds and one for music.
 * read_folder makes a job for each recipe that needs its own render, and threads running work
 * render them and put the finished indices in done_ under done_mutex_. Workers never touch the
 * maps: deliver, on its caller's thread, moves each result in through take. Recipes that name
 * another with same_as are resolved only after the last job has been delivered. A music clip held
 * in the cache may be absent from memory until load_music reads it back.
 */
#include "engine/audio/sound_bank.h"

#include "engine/audio/recipe_parser.h"
#include "engine/audio/sound_cache.h"
#include "engine/audio/synthesizer.h"
#include "engine/core/log.h"
#include "engine/io/user_files.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <system_error>

namespace engine {
namespace {

// 1,048,576 bytes; a file of exactly this size is still accepted.
constexpr std::uintmax_t MAX_RECIPE_BYTES = 1 << 20;

// A missing folder gives an empty list, so a content tree with only one of the two kinds still
// loads.
std::vector<std::filesystem::path> recipe_files(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".txt") files.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting makes jobs and warnings come in the same
    // order on each run.
    std::sort(files.begin(), files.end());
    return files;
}

// Leaves `out` untouched on failure. The size is checked before reading, so an oversized file is
// never pulled into memory.
bool read_text(const std::filesystem::path& path, std::string& out) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > MAX_RECIPE_BYTES) {
        log_warning("Audio recipe " + path.string() + " is unreadable or too large, left silent");
        return false;
    }
    std::optional<std::string> text = user_files::read_file_at(path);
    if (!text) {
        log_warning("Audio recipe " + path.string() + " cannot be opened, left silent");
        return false;
    }
    out = std::move(*text);
    return true;
}

std::shared_ptr<AudioSample> silence(bool loops) {
    auto s = std::make_shared<AudioSample>();
    s->channels = 1;
    s->pcm.assign(std::size_t(0.05 * AUDIO_SAMPLE_RATE), 0);
    s->loops = loops;
    return s;
}

// A render above full scale would clip on every play: turn it down and say so
// (in `warning`, as this runs on worker threads).
void guard_level(AudioSample& s, const std::string& source, std::string& warning) {
    float peak = s.peak();
    if (peak > 1.0f) {
        warning = "Audio recipe " + source + " peaks at " + std::to_string(peak) +
                  ", turned down to full scale; lower its volume";
        // Scales to just under full scale: a peak of 1.4 gives k = 0.7, and the loudest value
        // becomes 0.98. This works on the float data, so it has to run before to_pcm16.
        float k = 0.98f / peak;
        for (float& v : s.data) v *= k;
    }
}

// The clip a same_as recipe names: the target itself, or with `loop_only` the
// target without its intro (the frames from its loop start on).
std::shared_ptr<const AudioSample> alias_render(const std::shared_ptr<const AudioSample>& target, bool loop_only) {
    const AudioSample& src = *target;
    // With no intro to cut, the alias shares the target's sample instead of copying it.
    if (!loop_only || src.loop_start == 0) return target;
    auto body = std::make_shared<AudioSample>();
    body->sample_rate = src.sample_rate;
    body->loops = true;
    body->channels = src.channels;
    // loop_start counts frames while the vectors hold interleaved values, so the offset is
    // multiplied by the channel count. A loop start of 1000 in a stereo clip skips 2000 values.
    // The float data is always cut as two channels.
    if (src.is_pcm())
        body->pcm.assign(src.pcm.begin() + std::ptrdiff_t(src.loop_start * std::size_t(src.channels)), src.pcm.end());
    else
        body->data.assign(src.data.begin() + std::ptrdiff_t(src.loop_start * 2), src.data.end());
    return body;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

// One recipe to render or fetch from the cache. The upper fields are set by read_folder before any
// worker starts; the results are written by a single thread and become visible to the delivering
// thread through done_mutex_.
struct SoundBank::Job {
    std::string name;
    std::string source;
    bool music = false;
    SoundRecipe sound;
    MusicRecipe clip;
    // Made from the kind and the recipe text, so an edited recipe does not match the render stored
    // for its old text.
    std::uint64_t key = 0;
    std::filesystem::path cache_file; // empty: no cache
    // Filled by whichever thread runs the job; read after it is reported done.
    std::shared_ptr<AudioSample> out;
    std::vector<std::string> warnings;
    bool from_cache = false;
    bool stored = false; // the cache holds this render (read from it or written to it)
    double seconds = 0.0;

    // Reads the stored render or synthesizes (and stores) a new one. Never
    // logs: the log is not thread-safe, so warnings wait in the job.
    void run() {
        const auto t0 = std::chrono::steady_clock::now();
        auto sample = std::make_shared<AudioSample>();
        std::string why;
        // A stored music clip is only checked here and read when it is first
        // played: only the playing clip is kept, so reading them all now would
        // hold every clip at once for nothing.
        SoundCache::Lookup found =
            music ? SoundCache::probe(cache_file, key, why) : SoundCache::load(cache_file, key, *sample, why);
        if (found == SoundCache::Lookup::HIT) {
            from_cache = stored = true;
            // A null result with from_cache set tells take that the clip exists in the cache but
            // is not in memory.
            if (music) sample = nullptr;
        } else {
            if (found == SoundCache::Lookup::BROKEN)
                warnings.push_back("Sound cache file " + cache_file.string() + " is broken (" + why +
                                   "); ignored, the sound is rendered anew");
            const Synthesizer synth;
            *sample = music ? synth.render_music(clip) : synth.render_sound(sound);
            std::string loud;
            guard_level(*sample, source, loud);
            if (!loud.empty()) warnings.push_back(std::move(loud));
            sample->to_pcm16();
            // Drops what the lookup reported, so a store failure is not logged with the wrong
            // reason.
            why.clear();
            if (!cache_file.empty()) {
                // A failed store costs only the warning: the render is still delivered, but with
                // `stored` false its clip can't be released from memory later.
                stored = SoundCache::store(cache_file, key, *sample, why);
                if (!stored) warnings.push_back("Sound cache: " + source + " not stored (" + why + ")");
            }
        }
        out = std::move(sample);
        seconds = seconds_since(t0);
    }
};

SoundBank::SoundBank() = default;

// Each worker finishes the job it is on and takes no other. The join is required, as destroying a
// joinable std::thread ends the program.
SoundBank::~SoundBank() {
    stopping_ = true;
    for (std::thread& t : workers_) t.join();
}

void SoundBank::set_cache(std::shared_ptr<SoundCache> cache) { cache_ = std::move(cache); }

// Fills the maps and alias tables and returns the jobs still to run. `count` covers every recipe
// file found, including aliases and unreadable ones, so it can be larger than the number of jobs.
std::vector<std::unique_ptr<SoundBank::Job>> SoundBank::read_folder(const std::filesystem::path& folder, int& count) {
    std::vector<std::unique_ptr<Job>> jobs;
    std::error_code ec;
    count = 0;
    if (!std::filesystem::is_directory(folder, ec)) {
        log_warning("Audio content folder " + folder.string() + " not found, no sounds");
        return jobs;
    }
    for (const bool music : {true, false}) {
        auto& samples = music ? music_ : sounds_;
        auto& aliases = music ? music_aliases_ : sound_aliases_;
        // Serves as subfolder name, prefix in warnings, and part of the cache key and path, so a
        // sound and a clip with the same name stay apart.
        const char* kind = music ? "music" : "sfx";
        for (const auto& path : recipe_files(folder / kind)) {
            const std::string name = path.stem().string();
            ++count;
            auto job = std::make_unique<Job>();
            job->source = std::string(kind) + "/" + path.filename().string();
            std::string text;
            if (!read_text(path, text)) {
                samples[name] = silence(music);
                continue;
            }
            if (music) job->clip = RecipeParser::parse_music(text, job->source);
            else job->sound = RecipeParser::parse_sound(text, job->source);
            const std::string& same_as = music ? job->clip.same_as : job->sound.same_as;
            if (!same_as.empty()) {
                aliases[name] = {same_as, music && job->clip.loop_only, job->source};
                samples[name] = nullptr; // resolved once every render is in
                continue;
            }
            job->name = name;
            job->music = music;
            job->key = SoundCache::key_of(kind, text);
            if (cache_) job->cache_file = cache_->path_for(kind, name);
            samples[name] = nullptr; // until the render arrives
            jobs.push_back(std::move(job));
        }
    }
    // The clip the stream starts on comes first, then the short sounds, then
    // the other clips: what the first seconds need arrives first.
    const std::string first_clip = music_.empty() ? std::string() : music_.begin()->first;
    // The first clip is the first name in the map. Jobs for clips A and B and sound S start as A,
    // B, S; this keeps A in front, and the second partition gives A, S, B.
    std::stable_partition(jobs.begin(), jobs.end(), [&](const std::unique_ptr<Job>& j) {
        return j->music && j->name == first_clip;
    });
    // The first clip has no job when it is an alias or could not be read; then the sounds start at
    // the very front.
    const bool clip_first = !jobs.empty() && jobs.front()->music && jobs.front()->name == first_clip;
    std::stable_partition(jobs.begin() + (clip_first ? 1 : 0), jobs.end(),
                          [](const std::unique_ptr<Job>& j) { return !j->music; });
    return jobs;
}

// Blocks until everything is rendered. finish comes first because jobs_ and the counters are
// reused, and replacing jobs_ under running workers would pull the jobs away from them.
int SoundBank::load_folder(const std::filesystem::path& folder) {
    finish();
    int count = 0;
    jobs_ = read_folder(folder, count);
    if (jobs_.empty()) {
        resolve_aliases();
        return count;
    }
    start_workers(7);
    work(); // this thread helps
    finish(); // delivers, and resolves the aliases once everything is in
    return count;
}

// Returns while workers are still rendering. Until deliver has handed over a result, its name maps
// to null; the caller has to keep calling deliver, or call finish, to complete the load.
int SoundBank::load_folder_in_background(const std::filesystem::path& folder, int threads) {
    finish();
    int count = 0;
    jobs_ = read_folder(folder, count);
    if (jobs_.empty()) {
        resolve_aliases();
        return count;
    }
    start_workers(std::max(threads, 1));
    if (workers_.empty()) finish(); // no threads to be had: render here and now
    return count;
}

// Resets the shared counters before the first thread exists, so no worker sees values from an
// earlier load.
void SoundBank::start_workers(int threads) {
    next_job_ = 0;
    stopping_ = false;
    {
        std::lock_guard lock(done_mutex_);
        done_.clear();
    }
    delivered_ = 0;
    // hardware_concurrency may return 0, hence the floor of 1. With 4 hardware threads, 7 asked
    // for and 2 jobs, two workers start.
    const unsigned wanted = std::min<unsigned>(std::max(1u, std::thread::hardware_concurrency()), unsigned(threads));
    for (unsigned t = 0; t < wanted && t < jobs_.size(); ++t) {
        try {
            workers_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // Threads already started carry on; with none at all, the callers render on their own
            // thread.
            break;
        }
    }
}

// Run by the workers and by the loading thread alike. The shared counter next_job_ gives each
// index to one thread only, so a job needs no lock while it runs; only done_ does.
void SoundBank::work() {
    for (std::size_t i = next_job_++; i < jobs_.size() && !stopping_; i = next_job_++) {
        jobs_[i]->run();
        std::lock_guard lock(done_mutex_);
        done_.push_back(i);
    }
}

// Logs here what the job gathered, on the delivering thread. `server` may be null, in which case
// the sample only goes into the map.
void SoundBank::take(Job& job, AudioServer* server) {
    for (const std::string& w : job.warnings) log_warning(w);
    render_seconds_ += job.seconds;
    if (job.from_cache) ++cache_hits_;
    std::shared_ptr<const AudioSample> sample = std::move(job.out);
    (job.music ? music_ : sounds_)[job.name] = sample;
    // Remembered even when the render is in memory now: release_music drops only clips it can find
    // here.
    if (job.music && job.stored) stored_music_[job.name] = {job.cache_file, job.key};
    if (job.music && !sample) {
        released_music_.insert(job.name); // in the cache, not read yet (load_music reads it)
        return;
    }
    if (server) server->add_sample(job.music ? "music/" + job.name : job.name, std::move(sample));
}

// Hands over what has finished since the last call and returns how many that was. Meant to be
// called repeatedly; it does not wait for jobs still rendering.
int SoundBank::deliver(AudioServer* server) {
    if (jobs_.empty()) return 0;
    std::vector<std::size_t> ready;
    {
        std::lock_guard lock(done_mutex_);
        // done_ only grows during a load, so the entries from delivered_ on are the new ones. They
        // are copied so that the lock is not held while take logs and fills the maps.
        ready.assign(done_.begin() + std::ptrdiff_t(delivered_), done_.end());
    }
    for (std::size_t i : ready) take(*jobs_[i], server);
    delivered_ += ready.size();
    if (delivered_ == jobs_.size()) {
        // Everything is in: the workers are done, the aliases can point at their renders.
        for (std::thread& t : workers_) t.join();
        workers_.clear();
        // Only after the join, since a worker still reads jobs_.size() once more on its way out of
        // the loop.
        jobs_.clear();
        resolve_aliases();
        if (server) install_aliases(*server);
    }
    return int(ready.size());
}

void SoundBank::finish(AudioServer* server) {
    if (jobs_.empty()) return;
    for (std::thread& t : workers_) t.join();
    workers_.clear();
    // When workers ran, they have used up all indices and this returns at once.
    work(); // whatever no worker took (none could be started)
    deliver(server);
}

// True only once the last result is delivered and the aliases are resolved, not as soon as
// rendering ends.
bool SoundBank::is_complete() const { return jobs_.empty(); }

// Renders at once on the calling thread, without the cache. A same_as recipe stays silent until
// resolve_aliases runs again.
void SoundBank::add_sound_recipe(const std::string& name, std::string_view text, std::string_view source) {
    const auto t0 = std::chrono::steady_clock::now();
    SoundRecipe recipe = RecipeParser::parse_sound(text, source);
    recipe.name = name;
    if (!recipe.same_as.empty()) {
        sound_aliases_[name] = {recipe.same_as, false, std::string(source)};
        sounds_[name] = silence(false); // until the alias resolves
    } else {
        auto sample = std::make_shared<AudioSample>(Synthesizer().render_sound(recipe));
        std::string loud;
        guard_level(*sample, std::string(source), loud);
        if (!loud.empty()) log_warning(loud);
        sample->to_pcm16();
        sounds_[name] = std::move(sample);
    }
    render_seconds_ += seconds_since(t0);
}

// Works like add_sound_recipe. The clip gets no stored_music_ entry, which release_music needs
// before it drops a render.
void SoundBank::add_music_recipe(const std::string& name, std::string_view text, std::string_view source) {
    const auto t0 = std::chrono::steady_clock::now();
    MusicRecipe recipe = RecipeParser::parse_music(text, source);
    recipe.name = name;
    if (!recipe.same_as.empty()) {
        music_aliases_[name] = {recipe.same_as, recipe.loop_only, std::string(source)};
        music_[name] = silence(true);
    } else {
        auto sample = std::make_shared<AudioSample>(Synthesizer().render_music(recipe));
        std::string loud;
        guard_level(*sample, std::string(source), loud);
        if (!loud.empty()) log_warning(loud);
        sample->to_pcm16();
        music_[name] = std::move(sample);
    }
    render_seconds_ += seconds_since(t0);
}

// Needs all renders in place: a target that is still null and not marked as released counts as
// missing. A recipe naming itself is caught too, as its target is an alias.
void SoundBank::resolve_aliases() {
    // One level only: an alias of an alias would hide a loop.
    for (const auto& [name, alias] : sound_aliases_) {
        auto it = sounds_.find(alias.target);
        if (it == sounds_.end() || !it->second || sound_aliases_.count(alias.target)) {
            log_warning("Audio recipe " + alias.source + ": same_as '" + alias.target + "' is no rendered sound, left silent");
            sounds_[name] = silence(false);
        } else {
            sounds_[name] = it->second;
        }
    }
    for (const auto& [name, alias] : music_aliases_) {
        if (released_music_.count(alias.target) && !music_aliases_.count(alias.target)) {
            // Read back with its target when it is wanted.
            music_[name] = nullptr;
            released_music_.insert(name);
            continue;
        }
        auto it = music_.find(alias.target);
        if (it == music_.end() || !it->second || music_aliases_.count(alias.target)) {
            log_warning("Audio recipe " + alias.source + ": same_as '" + alias.target + "' is no rendered clip, left silent");
            music_[name] = silence(true);
            continue;
        }
        music_[name] = alias_render(it->second, alias.loop_only);
    }
}

// Returns false when there is nothing to drop or no stored copy to read back. For an alias, the
// target's stored copy counts. Only the bank's reference goes; a sample held elsewhere stays
// alive.
bool SoundBank::release_music(std::string_view name) {
    auto it = music_.find(name);
    if (it == music_.end() || !it->second || released_music_.count(name)) return false;
    auto alias = music_aliases_.find(name);
    const std::string_view source = alias == music_aliases_.end() ? name : std::string_view(alias->second.target);
    if (!stored_music_.count(source)) return false;
    it->second = nullptr;
    released_music_.insert(std::string(name));
    return true;
}

std::shared_ptr<const AudioSample> SoundBank::read_stored(const std::string& name) const {
    auto stored = stored_music_.find(name);
    if (stored == stored_music_.end()) return nullptr;
    auto sample = std::make_shared<AudioSample>();
    std::string why;
    if (SoundCache::load(stored->second.file, stored->second.key, *sample, why) != SoundCache::Lookup::HIT) {
        log_warning("Music clip '" + name + "' cannot be read back from the sound cache" +
                    (why.empty() ? std::string() : " (" + why + ")") + "; it stays silent until the next start");
        // The next start renders it anew instead of finding the same file.
        std::error_code ec;
        std::filesystem::remove(stored->second.file, ec);
        return nullptr;
    }
    return sample;
}

// Null means an unknown name or a render not delivered yet. A released clip is read from the cache
// on the calling thread and then kept in the map until it is released again.
std::shared_ptr<const AudioSample> SoundBank::load_music(std::string_view name) {
    auto it = music_.find(name);
    if (it == music_.end()) return nullptr;
    auto released = released_music_.find(name);
    if (released == released_music_.end()) return it->second;
    // Cleared before reading, so a failed read is not tried again on the next call.
    released_music_.erase(released);
    std::shared_ptr<const AudioSample> sample;
    auto alias = music_aliases_.find(name);
    if (alias == music_aliases_.end()) {
        sample = read_stored(it->first);
    } else {
        auto target = music_.find(alias->second.target);
        // Uses the target's render if it is in memory. Otherwise the file is read for this alias
        // alone, and the target itself stays released.
        std::shared_ptr<const AudioSample> source =
            target != music_.end() && target->second ? target->second : read_stored(alias->second.target);
        if (source) sample = alias_render(source, alias->second.loop_only);
    }
    if (!sample) {
        // Gone from the cache: silence from now on, never read again.
        stored_music_.erase(alias == music_aliases_.end() ? it->first : alias->second.target);
        sample = silence(true);
    }
    it->second = sample;
    return sample;
}

// Aliases never pass through take, so their samples reach the server here, after resolve_aliases.
void SoundBank::install_aliases(AudioServer& server) const {
    for (const auto& [name, alias] : sound_aliases_) server.add_sample(name, sound(name));
    for (const auto& [name, alias] : music_aliases_) server.add_sample("music/" + name, music(name));
}

std::shared_ptr<const AudioSample> SoundBank::sound(std::string_view name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? nullptr : it->second;
}

std::shared_ptr<const AudioSample> SoundBank::music(std::string_view name) const {
    auto it = music_.find(name);
    return it == music_.end() ? nullptr : it->second;
}

std::vector<std::string> SoundBank::sound_names() const {
    std::vector<std::string> names;
    for (const auto& [name, s] : sounds_) names.push_back(name);
    return names;
}

std::vector<std::string> SoundBank::music_names() const {
    std::vector<std::string> names;
    for (const auto& [name, s] : music_) names.push_back(name);
    return names;
}

// Registers the whole bank as it stands. Clips get the prefix "music/" so a sound of the same name
// keeps its own entry; the returned ids cover sounds only.
std::map<std::string, SampleId, std::less<>> SoundBank::install(AudioServer& server) const {
    std::map<std::string, SampleId, std::less<>> ids;
    for (const auto& [name, s] : sounds_) ids[name] = server.add_sample(name, s);
    for (const auto& [name, s] : music_) server.add_music_clip(name, server.add_sample("music/" + name, s));
    return ids;
}

} // namespace engine
