#pragma once
// The game's synthesized sounds and music, rendered from the recipes of a
// content folder at start-up and handed to the AudioServer.

#include "engine/audio/audio_sample.h"
#include "engine/audio/audio_server.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SoundBank {
public:
    /// Renders every `sfx/<NAME>.txt` and `music/<Clip>.txt` below `folder`
    /// (named by the file stem). Bad files warn and give silence; a missing
    /// folder warns and leaves the bank empty. Returns the number of renders.
    int load_folder(const std::filesystem::path& folder);
    /// Renders one recipe text at once (load_folder renders its files in parallel).
    /// Aliases (same_as) resolve at the end of the next load_folder, or with resolve_aliases().
    void add_sound_recipe(const std::string& name, std::string_view text, std::string_view source);
    void add_music_recipe(const std::string& name, std::string_view text, std::string_view source);

    /// The rendered sound, or null when there is none of that name.
    std::shared_ptr<const AudioSample> sound(std::string_view name) const;
    std::shared_ptr<const AudioSample> music(std::string_view name) const;
    std::vector<std::string> sound_names() const;
    std::vector<std::string> music_names() const;
    /// Wall-clock seconds spent reading and rendering so far.
    double render_seconds() const { return render_seconds_; }

    /// Adds every sound to the server as a sample of the same name, and every
    /// clip as a music clip (samples named "music/<Clip>"). Returns the sample
    /// id of each sound by name, for making pools.
    std::map<std::string, SampleId, std::less<>> install(AudioServer& server) const;

    /// Points every same_as recipe at its target's render.
    void resolve_aliases();

private:
    struct Pending { std::string target; bool loop_only = false; std::string source; };
    std::map<std::string, std::shared_ptr<const AudioSample>, std::less<>> sounds_;
    std::map<std::string, std::shared_ptr<const AudioSample>, std::less<>> music_;
    std::map<std::string, Pending, std::less<>> sound_aliases_;
    std::map<std::string, Pending, std::less<>> music_aliases_;
    double render_seconds_ = 0.0;
};

} // namespace engine
