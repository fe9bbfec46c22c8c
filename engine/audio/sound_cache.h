#pragma once
// Renders of sound recipes kept in the user data folder, so a start with
// unchanged recipes reads them instead of synthesizing again. Each file is
// keyed by a hash of its recipe text and the synthesizer's version: a changed
// recipe (or synthesizer) misses and is rendered anew. A file that cannot be
// read back whole (cut short, wrong form, checksum mismatch) counts as broken;
// the caller warns once and renders.
//
// The file: a fixed header (magic, key, rate, channels, loop, frame count,
// checksum of the frames) followed by the 16-bit frames in host byte order; a
// machine of the other byte order reads the magic as wrong and renders anew.

#include "engine/audio/audio_sample.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class SoundCache {
public:
    enum class Lookup {
        HIT,     ///< the stored render of this very recipe
        MISSING, ///< no file
        STALE,   ///< a render of another recipe or synthesizer version
        BROKEN,  ///< a file that is not a whole render; `why` says what is wrong
    };

    /// Keeps the renders in `folder` inside the user data folder, creating it
    /// now. When it cannot be made the cache is off (one warning) and every
    /// look-up misses. Call on the main thread: this may log.
    explicit SoundCache(std::string_view folder = "audio_cache");

    bool enabled() const { return !root_.empty(); }
    /// File of a render named `kind` and `name` ("sfx", "DAMAGE"); empty when
    /// the cache is off or the name is not a plain file name.
    std::filesystem::path path_for(std::string_view kind, std::string_view name) const;

    /// Key of a recipe text of a kind, for this synthesizer version.
    static std::uint64_t key_of(std::string_view kind, std::string_view recipe_text);

    // Reading and writing never log, so worker threads may call them; what
    // went wrong is put into `why`.

    /// Reads the render at `path` into `out` (16-bit form) when its key is `key`.
    static Lookup load(const std::filesystem::path& path, std::uint64_t key, AudioSample& out, std::string& why);
    /// Checks the render at `path` without reading its frames: HIT when its
    /// header has this key and the file holds as many frames as it says (the
    /// frames' checksum is checked only when `load` reads them).
    static Lookup probe(const std::filesystem::path& path, std::uint64_t key, std::string& why);
    /// Writes a render atomically (replacing the old file); the sample must be
    /// in its 16-bit form. False when it could not be written.
    static bool store(const std::filesystem::path& path, std::uint64_t key, const AudioSample& sample, std::string& why);

    /// The file's bytes for a render, and the way back; exposed for tests.
    static std::string encode(std::uint64_t key, const AudioSample& sample);
    static Lookup decode(std::string_view bytes, std::uint64_t key, AudioSample& out, std::string& why);

private:
    std::filesystem::path root_;
};

} // namespace engine
