// Draws labels in the languages that need fonts beyond Inter (Japanese,
// Chinese, Korean) and in Russian, through the font fallback chain, into one
// picture: tools/language_pictures [out.png]. Run by hand after a font change
// and look for missing-glyph boxes.

#include <SDL2/SDL.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/platform/freetype_shaper.h"
#include "engine/platform/gl_backend.h"
#include "engine/platform/png_file.h"
#include "engine/platform/window.h"
#include "engine/render/canvas.h"
#include "engine/render/texture_store.h"
#include "engine/text/text_system.h"
#include "engine/widgets/widget_draw.h"

using namespace engine;

namespace {

struct Sample {
    const char* language;
    const char* text;
};

const Sample SAMPLES[] = {
    {"ja", "ja: ウェーブ 12 を開始 — 矢の塔を強化する"},
    {"zh_CN", "zh_CN: 开始第 12 波 — 升级箭塔，获得宝石"},
    {"zh_TW", "zh_TW: 開始第 12 波 — 升級箭塔，獲得寶石"},
    {"ko", "ko: 웨이브 12 시작 — 화살 탑 업그레이드"},
    {"ru", "ru: Начать волну 12 — улучшить башню лучников"},
    {"en", "en: Start wave 12 — upgrade the Arrow Tower ★"},
};

} // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "language_pictures.png";
    const Vec2 design{1280, 780};
    SDL_Init(SDL_INIT_VIDEO);
    WindowOptions options;
    options.size = {1280, 780};
    options.hidden = true;
    options.vsync = false;
    options.design_size = design;
    std::string error;
    auto window = Window::create(options, error);
    if (!window) {
        std::fprintf(stderr, "language_pictures: %s\n", error.c_str());
        return 1;
    }
    bool ok = false;
    {
        GlBackend gl;
        if (!gl.ok()) {
            std::fprintf(stderr, "language_pictures: %s\n", gl.error().c_str());
            return 1;
        }
        gl.set_shader_time(0.0f);
        FreeTypeShaper shaper;
        TextureStore textures;
        TextSystem text(shaper, textures);
        Canvas canvas(textures, &text);
        gl.set_output({1280, 780}, Rect2(0, 0, 1280, 780), false);
        canvas.begin_frame(design);
        canvas.set_clear_color(Color(0.09f, 0.1f, 0.13f));
        // Each line is shaped in its own language, as a label is after a switch,
        // and drawn by the call labels draw with.
        float y = 30.0f;
        for (const Sample& s : SAMPLES) {
            const auto started = std::chrono::steady_clock::now();
            text.set_language(s.language);
            draw_plain_text(canvas, s.text, {40, y}, 44, Color(0.95f, 0.93f, 0.88f));
            std::printf("%-6s shaped and drawn in %.1f ms\n", s.language,
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
            y += 80.0f;
            // The same line in bold, for the bold collections.
            text.set_language(s.language);
            canvas.draw_markup(std::string("[b]") + s.text + "[/b]", {40, y}, [] {
                TextStyle st;
                st.font_size = 32;
                st.color = Color(0.7f, 0.85f, 1.0f);
                return st;
            }());
            y += 38.0f;
        }
        ok = gl.render(canvas.finish(), textures) && PngFile::write(out, gl.read_screen());
        std::printf("%s %s\n", ok ? "wrote" : "could not write", out.c_str());
    }
    window.reset();
    SDL_Quit();
    return ok ? 0 : 1;
}
