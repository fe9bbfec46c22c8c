// Platform back ends (SDL2 window and input, OpenGL renderer, FreeType text,
// SDL2_mixer audio) live in this folder; only the program entry and tests
// that need real devices link them.
namespace engine::platform {
const char* backend_name() { return "sdl2-gl33"; }
} // namespace engine::platform
