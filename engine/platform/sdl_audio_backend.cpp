/*
 * Connects an AudioServer to the sound device. After open() succeeds, the audio thread enters
 * through hook() and fill(), which pulls stereo floats from the server and converts them to the
 * device's sample format. If open() fails, the server pointer stays set and update() moves the
 * server's time forward instead. close() undoes whatever open() got done and may be called
 * repeatedly.
 */
#include "engine/platform/sdl_audio_backend.h"

#include "engine/audio/audio_server.h"
#include "engine/core/log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

namespace engine {

SdlAudioBackend::~SdlAudioBackend() { close(); }

bool SdlAudioBackend::open(AudioServer& server) {
    close();
    // Set after close(), which clears it, and kept when opening fails, because update() needs it
    // in silent mode.
    server_ = &server;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log_warning(std::string("Audio: no audio device (") + SDL_GetError() + "), the game runs silently");
            return false;
        }
        // Remembers that the subsystem was started here, so that close() leaves one started
        // elsewhere running.
        inited_subsystem_ = true;
    }
    // No format changes allowed: SDL converts if the hardware differs, so the
    // server always mixes at its own rate in stereo.
    if (Mix_OpenAudioDevice(server.output_rate(), AUDIO_S16SYS, 2, buffer_frames_, nullptr, 0) != 0) {
        log_warning(std::string("Audio: cannot open the audio device (") + Mix_GetError() + "), the game runs silently");
        if (inited_subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        inited_subsystem_ = false;
        return false;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    if (freq != server.output_rate())
        log_warning("Audio: device runs at " + std::to_string(freq) + " Hz instead of " +
                    std::to_string(server.output_rate()) + " Hz, pitches will be off");
    channels_ = std::max(channels, 1);
    float_output_ = format == AUDIO_F32SYS;
    const char* driver = SDL_GetCurrentAudioDriver();
    driver_ = driver ? driver : "";
    mix_.assign(std::size_t(buffer_frames_) * 2, 0.0f);
    device_open_ = true;
    // Hooked last: from here on fill() can run on the audio thread, so channels_, float_output_
    // and mix_ must already be set.
    Mix_HookMusic(&SdlAudioBackend::hook, this);
    log_info("Audio: " + driver_ + " at " + std::to_string(freq) + " Hz");
    return true;
}

void SdlAudioBackend::close() {
    if (device_open_) {
        // Unhooking waits for a running callback, so none runs after this.
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
        device_open_ = false;
    }
    if (inited_subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        inited_subsystem_ = false;
    }
    driver_.clear();
    server_ = nullptr;
}

void SdlAudioBackend::update(double dt) {
    // Silent mode: keep time moving so sounds end and pools free up.
    if (!device_open_ && server_) server_->advance(dt);
}

void SdlAudioBackend::hook(void* self, unsigned char* stream, int len) {
    static_cast<SdlAudioBackend*>(self)->fill(stream, len);
}

void SdlAudioBackend::fill(unsigned char* stream, int len) {
    const int sample_bytes = float_output_ ? 4 : 2;
    // A frame is one sample for each channel: 4096 bytes of 16-bit stereo make 4096 / (2 * 2) =
    // 1024 frames.
    const int frames = len / (sample_bytes * channels_);
    if (!server_ || frames <= 0) {
        // Zero bytes are silence in both the float and the signed 16-bit format.
        std::fill(stream, stream + len, 0);
        return;
    }
    // The server mixes two floats per frame whatever channels_ is; this grows the buffer if the
    // device asks for more than buffer_frames_.
    if (mix_.size() < std::size_t(frames) * 2) mix_.resize(std::size_t(frames) * 2);
    server_->mix(mix_.data(), frames);
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels_; ++c) {
            // Channels after the first two stay silent.
            float v = c < 2 ? mix_[std::size_t(i) * 2 + std::size_t(c)] : 0.0f;
            // Summed sounds can exceed 1, and 1.5 * 32767 would not fit into a Sint16.
            v = std::clamp(v, -1.0f, 1.0f);
            if (float_output_) {
                reinterpret_cast<float*>(stream)[i * channels_ + c] = v;
            } else {
                reinterpret_cast<Sint16*>(stream)[i * channels_ + c] = Sint16(v * 32767.0f);
            }
        }
    }
}

} // namespace engine
