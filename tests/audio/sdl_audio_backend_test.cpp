// The SDL2_mixer back end opens on the dummy driver (set by ctest) and plays.

#include "engine/audio/audio_server.h"
#include "engine/core/log.h"
#include "engine/platform/sdl_audio_backend.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

using namespace engine;

namespace {

// A constant level, not a wave: these tests need only a known length. The cast to whole frames
// comes before the doubling for stereo, so a frame is never split.
std::shared_ptr<AudioSample> tone(double seconds) {
    auto s = std::make_shared<AudioSample>();
    s->data.assign(std::size_t(seconds * AUDIO_SAMPLE_RATE) * 2, 0.25f);
    return s;
}

bool wait_until(const std::function<bool()>& done, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last check after the deadline catches a condition that came true during the final sleep.
    return done();
}

} // namespace

TEST(SdlAudioBackend, OpensOnDummyDriverAndPlays) {
    // The last argument 0 keeps a driver that is already set. This must run before start() opens
    // the device.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    AudioServer server;
    auto backend = std::make_unique<SdlAudioBackend>(512);
    // Taken before the move, because the server owns the backend from then on. It is not used
    // after shutdown(), when the server holds no backend.
    SdlAudioBackend* sdl = backend.get();
    LogCapture log;
    ASSERT_TRUE(server.start(std::move(backend)));
    EXPECT_EQ(log.count(LogLevel::WARNING), 0);
    EXPECT_TRUE(sdl->has_device());
    EXPECT_EQ(sdl->driver_name(), "dummy");

    PoolDef def;
    def.sample = server.add_sample("blip", tone(0.05));
    PoolId pool = server.add_pool(def);
    EXPECT_TRUE(server.play(pool, {.volume_db = -6.0f, .pitch_scale = 1.5f, .position = Vec2{100, 0}}).played());
    // The device pulls on its own thread: the sound plays out without update().
    EXPECT_TRUE(wait_until([&] { return server.playing_count(pool) == 0; }, 5.0));
    // At pitch 1.5 the 0.05 s sample lasts about 0.033 s, so the threshold sits just below that.
    EXPECT_GT(server.mixed_seconds(), 0.03);
    server.shutdown();
    EXPECT_EQ(server.backend(), nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST(SdlAudioBackend, NoDeviceRunsSilentlyOnGameTime) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer getenv returned. Afterwards old only tells
    // whether the variable was set at all.
    std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    AudioServer server;
    LogCapture log;
    // A false return does not make the server unusable: pools, play() and update() must still work
    // below.
    EXPECT_FALSE(server.start(std::make_unique<SdlAudioBackend>()));
    EXPECT_EQ(log.count(LogLevel::WARNING), 1);
    EXPECT_TRUE(log.contains("silently"));

    PoolDef def;
    def.sample = server.add_sample("blip", tone(0.05));
    PoolId pool = server.add_pool(def);
    EXPECT_TRUE(server.play(pool).played());
    // One step of 0.1 s outlasts the 0.05 s sample, so a single update must finish it.
    server.update(0.1); // game time moves the silent mixer on
    EXPECT_EQ(server.playing_count(pool), 0);
    server.shutdown();
    // The environment belongs to the whole process, so later tests need the old value back, or the
    // variable removed if there was none.
    if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}
