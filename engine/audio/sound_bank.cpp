#include "engine/audio/sound_bank.h"

#include "engine/audio/recipe_parser.h"
#include "engine/audio/synthesizer.h"
#include "engine/core/log.h"
#include "engine/io/user_files.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <system_error>
#include <thread>

namespace engine {
namespace {

constexpr std::uintmax_t MAX_RECIPE_BYTES = 1 << 20;

std::vector<std::filesystem::path> recipe_files(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".txt") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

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
    s->data.assign(std::size_t(0.05 * AUDIO_SAMPLE_RATE) * 2, 0.0f);
    s->loops = loops;
    return s;
}

// A render above full scale would clip on every play: turn it down and say so.
void guard_level(AudioSample& s, const std::string& source) {
    float peak = s.peak();
    if (peak > 1.0f) {
        log_warning("Audio recipe " + source + " peaks at " + std::to_string(peak) +
                    ", turned down to full scale; lower its volume");
        float k = 0.98f / peak;
        for (float& v : s.data) v *= k;
    }
}

struct RenderJob {
    std::string name;
    std::string source;
    bool music = false;
    SoundRecipe sound;
    MusicRecipe clip;
    AudioSample out;
};

// Renders on a few threads; recipes are plain data and the synthesizer never
// logs, so the jobs share nothing. Where threads are unavailable the calling
// thread does the work alone.
void render_all(std::vector<RenderJob>& jobs) {
    std::atomic<std::size_t> next{0};
    auto work = [&jobs, &next] {
        const Synthesizer synth;
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            RenderJob& job = jobs[i];
            job.out = job.music ? synth.render_music(job.clip) : synth.render_sound(job.sound);
        }
    };
    const unsigned wanted = std::min<unsigned>(std::max(1u, std::thread::hardware_concurrency()), 8u);
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < wanted && t < jobs.size(); ++t) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    for (std::thread& t : threads) t.join();
}

} // namespace

int SoundBank::load_folder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        log_warning("Audio content folder " + folder.string() + " not found, no sounds");
        return 0;
    }
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<RenderJob> jobs;
    int count = 0;
    // Music first: the long clips then start rendering before the short sounds.
    for (const bool music : {true, false}) {
        auto& samples = music ? music_ : sounds_;
        auto& aliases = music ? music_aliases_ : sound_aliases_;
        for (const auto& path : recipe_files(folder / (music ? "music" : "sfx"))) {
            const std::string name = path.stem().string();
            std::string text;
            RenderJob job;
            job.source = (music ? "music/" : "sfx/") + path.filename().string();
            ++count;
            if (!read_text(path, text)) {
                samples[name] = silence(music);
                continue;
            }
            if (music) job.clip = RecipeParser::parse_music(text, job.source);
            else job.sound = RecipeParser::parse_sound(text, job.source);
            const std::string& same_as = music ? job.clip.same_as : job.sound.same_as;
            if (!same_as.empty()) {
                aliases[name] = {same_as, music && job.clip.loop_only, job.source};
                samples[name] = silence(music);
                continue;
            }
            job.name = name;
            job.music = music;
            jobs.push_back(std::move(job));
        }
    }
    render_all(jobs);
    for (RenderJob& job : jobs) {
        guard_level(job.out, job.source);
        auto sample = std::make_shared<AudioSample>(std::move(job.out));
        (job.music ? music_ : sounds_)[job.name] = std::move(sample);
    }
    render_seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    resolve_aliases();
    return count;
}

void SoundBank::add_sound_recipe(const std::string& name, std::string_view text, std::string_view source) {
    const auto t0 = std::chrono::steady_clock::now();
    SoundRecipe recipe = RecipeParser::parse_sound(text, source);
    recipe.name = name;
    if (!recipe.same_as.empty()) {
        sound_aliases_[name] = {recipe.same_as, false, std::string(source)};
        sounds_[name] = silence(false); // until the alias resolves
    } else {
        auto sample = std::make_shared<AudioSample>(Synthesizer().render_sound(recipe));
        guard_level(*sample, std::string(source));
        sounds_[name] = std::move(sample);
    }
    render_seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void SoundBank::add_music_recipe(const std::string& name, std::string_view text, std::string_view source) {
    const auto t0 = std::chrono::steady_clock::now();
    MusicRecipe recipe = RecipeParser::parse_music(text, source);
    recipe.name = name;
    if (!recipe.same_as.empty()) {
        music_aliases_[name] = {recipe.same_as, recipe.loop_only, std::string(source)};
        music_[name] = silence(true);
    } else {
        auto sample = std::make_shared<AudioSample>(Synthesizer().render_music(recipe));
        guard_level(*sample, std::string(source));
        music_[name] = std::move(sample);
    }
    render_seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void SoundBank::resolve_aliases() {
    // One level only: an alias of an alias would hide a loop.
    for (const auto& [name, alias] : sound_aliases_) {
        auto it = sounds_.find(alias.target);
        if (it == sounds_.end() || sound_aliases_.count(alias.target))
            log_warning("Audio recipe " + alias.source + ": same_as '" + alias.target + "' is no rendered sound, left silent");
        else
            sounds_[name] = it->second;
    }
    for (const auto& [name, alias] : music_aliases_) {
        auto it = music_.find(alias.target);
        if (it == music_.end() || music_aliases_.count(alias.target)) {
            log_warning("Audio recipe " + alias.source + ": same_as '" + alias.target + "' is no rendered clip, left silent");
            continue;
        }
        if (!alias.loop_only || it->second->loop_start == 0) {
            music_[name] = it->second;
            continue;
        }
        auto body = std::make_shared<AudioSample>();
        const AudioSample& src = *it->second;
        body->sample_rate = src.sample_rate;
        body->loops = true;
        body->data.assign(src.data.begin() + std::ptrdiff_t(src.loop_start * 2), src.data.end());
        music_[name] = body;
    }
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

std::map<std::string, SampleId, std::less<>> SoundBank::install(AudioServer& server) const {
    std::map<std::string, SampleId, std::less<>> ids;
    for (const auto& [name, s] : sounds_) ids[name] = server.add_sample(name, s);
    for (const auto& [name, s] : music_) server.add_music_clip(name, server.add_sample("music/" + name, s));
    return ids;
}

} // namespace engine
