#pragma once
// Output device behind AudioServer. A back end pulls mixed frames from the
// server (AudioServer::mix) on its own clock, or, when it has no device,
// advances the server by game time in update() so playback still ends.

#include <string>

namespace engine {

class AudioServer;
struct PlayRecord;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// Starts pulling from `server`. False means no device: the back end must
    /// then stay usable and silent. The server outlives the back end's use of it.
    virtual bool open(AudioServer& server) = 0;
    /// Stops pulling; after it returns the back end never touches the server again.
    virtual void close() = 0;
    /// Called once per frame with the frame's real seconds; back ends that have
    /// no device of their own advance the server here.
    virtual void update(double dt) { (void)dt; }
    /// Called by the server for every sound started, under the server's lock.
    virtual void on_play(const PlayRecord& record) { (void)record; }
    /// Short name for logs ("sdl2_mixer", "recording").
    virtual std::string name() const = 0;
};

} // namespace engine
