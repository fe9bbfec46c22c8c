// Program entry: starts the game in the edition it was built for and runs
// its main loop at 60 frames a second until the process is asked to stop.
#include <chrono>
#include <csignal>
#include <thread>

#include "effects/engine_audio_output.h"
#include "engine/platform/sdl_audio_backend.h"
#include "utilities/game_main_loop.h"

namespace {
volatile std::sig_atomic_t quit_requested = 0;
void request_quit(int) { quit_requested = 1; }
}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGINT, request_quit);
    std::signal(SIGTERM, request_quit);

    ServicesConfig config;
    config.audio_output = EngineAudioOutput::from_content(std::make_unique<engine::SdlAudioBackend>());
    GameMainLoop loop(BuildFlags::compiled(), std::move(config));
    loop.start();

    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::microseconds(1000000 / 60);
    auto last = Clock::now();
    while (!quit_requested) {
        std::this_thread::sleep_until(last + frame);
        auto now = Clock::now();
        loop.iterate(std::chrono::duration<double>(now - last).count());
        last = now;
    }
    return 0;
}
