/*
 * Starting a sound only appends a record here, while update moves playback on by passing time to
 * the opened server.
 */
#include "engine/audio/recording_audio_backend.h"

namespace engine {

bool RecordingAudioBackend::open(AudioServer& server) {
    server_ = &server;
    return true;
}

void RecordingAudioBackend::close() { server_ = nullptr; }

void RecordingAudioBackend::update(double dt) {
    if (server_) server_->advance(dt);
}

void RecordingAudioBackend::on_play(const PlayRecord& record) {
    // With a limit of 0 the erase below would hit an empty vector.
    if (max_records_ == 0) return;
    if (records_.size() >= max_records_) records_.erase(records_.begin());
    records_.push_back(record);
}

} // namespace engine
