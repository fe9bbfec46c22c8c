#pragma once
// SDL2_mixer output for AudioServer. The server does all mixing in float
// (pitch by resampling, panning, buses); this back end only opens the device
// and hands the server's mix to SDL_mixer through its music hook.
// Without a device it stays silent and advances the server by game time, so
// the game runs on unchanged.

#include "engine/audio/audio_backend.h"

#include <atomic>
#include <string>
#include <vector>

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    /// `buffer_frames`: device buffer size; 1024 frames is about 23 ms at 44.1 kHz.
    explicit SdlAudioBackend(int buffer_frames = 1024) : buffer_frames_(buffer_frames) {}
    ~SdlAudioBackend() override;

    bool open(AudioServer& server) override;
    void close() override;
    void update(double dt) override;
    std::string name() const override { return "sdl2_mixer"; }

    /// True while a device (possibly SDL's dummy one) pulls sound.
    bool has_device() const { return device_open_; }
    /// The SDL audio driver in use ("pulseaudio", "dummy"), empty without a device.
    std::string driver_name() const { return driver_; }

private:
    static void hook(void* self, unsigned char* stream, int len);
    void fill(unsigned char* stream, int len);

    // Set between open() and close(); the server owns this back end and
    // closes it before it goes away.
    AudioServer* server_ = nullptr;
    int buffer_frames_;
    bool device_open_ = false;
    bool inited_subsystem_ = false;
    int channels_ = 2;
    bool float_output_ = false;
    std::string driver_;
    std::vector<float> mix_; // audio thread only
};

} // namespace engine
