/*
 * Lays a 16-bit render out as one block of header and frames, and takes it apart again with checks
 * at each step. Storing goes through encode() to a file write. Loading and decoding share one
 * path: the header is checked first, then the frames are read, and finish_sample() compares their
 * checksum before the caller's sample is touched. The only state an object holds is its folder; an
 * empty one gives empty paths, which load() and probe() answer with MISSING and store() with
 * false.
 */
#include "engine/audio/sound_cache.h"

#include "engine/audio/synthesizer.h"
#include "engine/core/log.h"
#include "engine/io/user_files.h"
#include "engine/random/stable_hash.h"

#include <cstring>
#include <fstream>
#include <vector>
#include <optional>
#include <system_error>

namespace engine {
namespace {

// Eight characters without a terminating zero, so it is compared by size with memcmp. A copy that
// converts line endings changes the last two bytes and the file then counts as broken.
constexpr char MAGIC[8] = {'C', 'H', 'P', 'C', 'M', '1', '\r', '\n'};
// Larger than any render the synthesizer makes (two minutes of stereo).
constexpr std::uint64_t MAX_FRAMES = std::uint64_t(AUDIO_SAMPLE_RATE) * 600;

// Copied to and from the file byte for byte. The order of the fields leaves no padding: 8 + 8 + 4
// + 2 + 2 + 8 + 8 + 8 = 48. The key does not cover this layout, so a changed layout needs a
// changed MAGIC too.
struct Header {
    char magic[8];
    std::uint64_t key;
    std::uint32_t sample_rate;
    std::uint16_t channels;
    std::uint16_t loops;
    std::uint64_t loop_start;
    std::uint64_t frames;
    // Covers the frames only, not the fields above.
    std::uint64_t checksum;
};
static_assert(sizeof(Header) == 48, "the header is stored as it is laid out");

// FNV-1a over 64-bit words (and the last few bytes): quick enough to check
// tens of megabytes at every start.
std::uint64_t checksum(const std::uint8_t* bytes, std::size_t size) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    std::size_t i = 0;
    // 20 bytes go in as two words here and four single bytes below.
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, bytes + i, 8);
        h ^= w;
        h *= 0x100000001b3ULL;
    }
    for (; i < size; ++i) {
        h ^= bytes[i];
        h *= 0x100000001b3ULL;
    }
    return h;
}

// A separator in a name would put the file in another folder.
bool plain_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

} // namespace

SoundCache::SoundCache(std::string_view folder) {
    std::optional<std::filesystem::path> dir = user_files::resolve(folder);
    if (!dir || !user_files::ensure_user_data_root()) return; // both warned
    std::error_code ec;
    std::filesystem::create_directories(*dir, ec);
    // create_directories() also returns false for a folder that already exists, so success is
    // judged by the error code and by what is there now.
    if (ec || !std::filesystem::is_directory(*dir, ec)) {
        log_warning("Sound cache folder '" + dir->string() + "' cannot be made; sounds are rendered at every start");
        return;
    }
    root_ = *dir;
}

std::filesystem::path SoundCache::path_for(std::string_view kind, std::string_view name) const {
    if (root_.empty() || !plain_name(kind) || !plain_name(name)) return {};
    // The kind keeps a sound and a clip of the same name apart in the one folder.
    return root_ / (std::string(kind) + "-" + std::string(name) + ".pcm");
}

std::uint64_t SoundCache::key_of(std::string_view kind, std::string_view recipe_text) {
    // The line breaks keep the parts from running together: version 1 with kind "2a" would
    // otherwise hash like version 12 with kind "a".
    std::string keyed = "synthesizer " + std::to_string(Synthesizer::VERSION) + "\n" + std::string(kind) + "\n";
    keyed.append(recipe_text);
    return stable_hash(keyed);
}

std::string SoundCache::encode(std::uint64_t key, const AudioSample& sample) {
    Header h{};
    std::memcpy(h.magic, MAGIC, sizeof(MAGIC));
    h.key = key;
    h.sample_rate = std::uint32_t(sample.sample_rate);
    h.channels = std::uint16_t(sample.channels);
    h.loops = sample.loops ? 1 : 0;
    h.loop_start = sample.loop_start;
    h.frames = sample.frame_count();
    const auto* frames = reinterpret_cast<const std::uint8_t*>(sample.pcm.data());
    const std::size_t bytes = sample.pcm.size() * sizeof(std::int16_t);
    h.checksum = checksum(frames, bytes);
    std::string out(sizeof(Header) + bytes, '\0');
    std::memcpy(out.data(), &h, sizeof(Header));
    // An empty vector may give a null pointer, which memcpy does not accept even for zero bytes.
    if (bytes) std::memcpy(out.data() + sizeof(Header), frames, bytes);
    return out;
}

namespace {

// Checks a header against the key and the number of bytes that follow it.
SoundCache::Lookup check_header(const Header& h, std::uint64_t key, std::uintmax_t data_bytes, std::string& why) {
    if (std::memcmp(h.magic, MAGIC, sizeof(MAGIC)) != 0) {
        why = "not a stored render";
        return SoundCache::Lookup::BROKEN;
    }
    // Tested before the ranges, so a render of an older recipe is STALE and leaves `why` alone.
    if (h.key != key) return SoundCache::Lookup::STALE;
    // The callers size their buffer from these fields, so they are bounded before anything is
    // allocated.
    if ((h.channels != 1 && h.channels != 2) || h.sample_rate < 8000 || h.sample_rate > 192000 ||
        h.frames == 0 || h.frames > MAX_FRAMES || h.loop_start >= h.frames) {
        why = "its header is out of range";
        return SoundCache::Lookup::BROKEN;
    }
    // 1000 stereo frames need exactly 1000 * 2 * 2 = 4000 bytes; surplus bytes are refused as well
    // as missing ones.
    const std::uintmax_t expected = std::uintmax_t(h.frames) * h.channels * sizeof(std::int16_t);
    if (data_bytes != expected) {
        why = "it holds " + std::to_string(data_bytes) + " bytes of frames instead of " + std::to_string(expected);
        return SoundCache::Lookup::BROKEN;
    }
    return SoundCache::Lookup::HIT;
}

// Takes over the frames and fills `out` only once the checksum agrees; on failure `out` keeps what
// it had.
SoundCache::Lookup finish_sample(const Header& h, std::vector<std::int16_t>&& pcm, AudioSample& out, std::string& why) {
    if (checksum(reinterpret_cast<const std::uint8_t*>(pcm.data()), pcm.size() * sizeof(std::int16_t)) != h.checksum) {
        why = "its frames do not match their checksum";
        return SoundCache::Lookup::BROKEN;
    }
    AudioSample s;
    s.channels = h.channels;
    s.sample_rate = int(h.sample_rate);
    s.loops = h.loops != 0;
    s.loop_start = std::size_t(h.loop_start);
    s.pcm = std::move(pcm);
    out = std::move(s);
    return SoundCache::Lookup::HIT;
}

} // namespace

SoundCache::Lookup SoundCache::decode(std::string_view bytes, std::uint64_t key, AudioSample& out, std::string& why) {
    Header h{};
    // Must come before the subtraction below, which would wrap around for a shorter input.
    if (bytes.size() < sizeof(Header)) {
        why = "shorter than its header";
        return Lookup::BROKEN;
    }
    std::memcpy(&h, bytes.data(), sizeof(Header));
    Lookup found = check_header(h, key, bytes.size() - sizeof(Header), why);
    if (found != Lookup::HIT) return found;
    std::vector<std::int16_t> pcm(std::size_t(h.frames) * h.channels);
    std::memcpy(pcm.data(), bytes.data() + sizeof(Header), pcm.size() * sizeof(std::int16_t));
    return finish_sample(h, std::move(pcm), out, why);
}

namespace {

// Opens a stored render and reads and checks its header, leaving `in` at the frames.
SoundCache::Lookup open_render(const std::filesystem::path& path, std::uint64_t key, std::ifstream& in, Header& h,
                               std::string& why) {
    if (path.empty()) return SoundCache::Lookup::MISSING;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return SoundCache::Lookup::MISSING;
    // A failure here shows in `ec`, tested after the open; `size` means nothing until then.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    in.open(path, std::ios::binary);
    if (ec || !in) {
        why = "it cannot be opened";
        return SoundCache::Lookup::BROKEN;
    }
    if (size < sizeof(Header) || !in.read(reinterpret_cast<char*>(&h), sizeof(Header))) {
        why = "shorter than its header";
        return SoundCache::Lookup::BROKEN;
    }
    return check_header(h, key, size - sizeof(Header), why);
}

} // namespace

SoundCache::Lookup SoundCache::load(const std::filesystem::path& path, std::uint64_t key, AudioSample& out,
                                    std::string& why) {
    // Read straight into the frames: no second copy of a clip in memory.
    std::ifstream in;
    Header h{};
    Lookup found = open_render(path, key, in, h, why);
    if (found != Lookup::HIT) return found;
    std::vector<std::int16_t> pcm(std::size_t(h.frames) * h.channels);
    // The size was right when the header was checked, but the read itself can still fail or the
    // file may have shrunk since.
    if (!in.read(reinterpret_cast<char*>(pcm.data()), std::streamsize(pcm.size() * sizeof(std::int16_t)))) {
        why = "it could not be read to its end";
        return Lookup::BROKEN;
    }
    return finish_sample(h, std::move(pcm), out, why);
}

SoundCache::Lookup SoundCache::probe(const std::filesystem::path& path, std::uint64_t key, std::string& why) {
    std::ifstream in;
    Header h{};
    return open_render(path, key, in, h, why);
}

bool SoundCache::store(const std::filesystem::path& path, std::uint64_t key, const AudioSample& sample,
                       std::string& why) {
    if (path.empty()) return false;
    // encode() takes its frames from `pcm` alone, so a render in another form would lose its
    // sound.
    if (!sample.is_pcm()) {
        why = "only 16-bit renders are stored";
        return false;
    }
    // The whole file is built in memory first, so a second copy of the frames exists while it is
    // written.
    return user_files::write_file_at(path, encode(key, sample), &why);
}

} // namespace engine
