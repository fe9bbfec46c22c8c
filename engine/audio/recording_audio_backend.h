#pragma once
// Device-less back end: records every sound started and advances playback
// by game time, so pools fill and empty as they would on a device. Tests use
// it, and the game falls back to the same behaviour when no device opens.

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_server.h"

#include <cstddef>
#include <vector>

namespace engine {

class RecordingAudioBackend : public AudioBackend {
public:
    /// Keeps at most `max_records` plays (the oldest go first).
    explicit RecordingAudioBackend(std::size_t max_records = 4096) : max_records_(max_records) {}

    bool open(AudioServer& server) override;
    void close() override;
    /// Advances the server by `dt` seconds of mixing.
    void update(double dt) override;
    void on_play(const PlayRecord& record) override;
    std::string name() const override { return "recording"; }

    const std::vector<PlayRecord>& records() const { return records_; }
    void clear_records() { records_.clear(); }

private:
    AudioServer* server_ = nullptr; // valid between open() and close(); the server owns us
    std::size_t max_records_;
    std::vector<PlayRecord> records_;
};

} // namespace engine
