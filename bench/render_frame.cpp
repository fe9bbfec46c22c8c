// Cost of building a frame of 5,000 polygons and 200 text labels and handing
// it to a back end. Goal: at most 20 draw calls, under 2 ms of CPU.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "engine/platform/freetype_shaper.h"
#include "engine/platform/gl_backend.h"
#include "engine/platform/window.h"
#include "engine/render/canvas.h"
#include "engine/render/recording_backend.h"
#include "engine/text/text_system.h"

using namespace engine;

namespace {

struct Scene {
    FreeTypeShaper shaper;
    TextureStore textures;
    // Members are constructed in the order they are declared, so shaper and textures must stay
    // above text, and text above canvas.
    TextSystem text{shaper, textures};
    Canvas canvas{textures, &text};
    struct Poly { Vec2 at; float rotation; int sides; int z; Color color; };
    std::vector<Poly> polys;
    std::vector<std::vector<Vec2>> shapes;
    std::vector<std::string> labels;

    Scene() {
        // The fixed seed gives each Scene the same content, which keeps the benchmarks comparable.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(0, 2560), y(0, 1440), u(0, 1);
        // The shape with a given number of sides sits at index sides - 3, and both drawing paths
        // rely on that. Above six sides, odd corners are pulled in from radius 16 to 10, which
        // makes the outline concave.
        for (int sides = 3; sides <= 12; ++sides) {
            std::vector<Vec2> s;
            for (int i = 0; i < sides; ++i)
                s.push_back(Vec2::from_angle(6.2831853f * float(i) / float(sides)) * (i % 2 && sides > 6 ? 10.0f : 16.0f));
            shapes.push_back(std::move(s));
        }
        // The factor 9.99 keeps the side count within 3 to 12, the shapes that exist. A draw of
        // 0.5 gives 3 + 4 = 7 sides, or a z of 2 * 10 = 20.
        for (int i = 0; i < 5000; ++i)
            polys.push_back({{x(rng), y(rng)}, u(rng) * 6.28f, 3 + int(u(rng) * 9.99f), int(u(rng) * 5) * 10,
                             Color(u(rng), u(rng), u(rng), 1)});
        for (int i = 0; i < 200; ++i)
            labels.push_back("Tower [b]" + std::to_string(i) + "[/b] [color=#ffac02]" + std::to_string(i * 37 % 1000) +
                             "[/color] gems");
    }

    std::vector<DrawRecording> recordings;

    // Items that did not ask for a redraw replay what they drew before.
    const DrawData& replay() {
        if (recordings.empty()) {
            canvas.begin_frame({2560, 1440});
            // Sized in full before recording starts, so the references handed to begin_recording
            // are not moved by a growing vector.
            recordings.resize(shapes.size());
            for (size_t i = 0; i < shapes.size(); ++i) {
                canvas.begin_recording(recordings[i]);
                // Recorded in the default colour; each polygon's own colour arrives through
                // modulate, so one recording serves them all.
                canvas.draw_polygon(shapes[i], Color());
                canvas.end_recording();
            }
        }
        canvas.begin_frame({2560, 1440});
        std::uint32_t tree = 0;
        for (const Poly& p : polys) {
            ItemState s;
            s.z = p.z;
            s.tree_order = tree++;
            s.transform = Transform2D::make(p.at, p.rotation);
            s.modulate = p.color;
            canvas.set_item(s);
            canvas.draw_recording(recordings[size_t(p.sides - 3)]);
        }
        draw_labels(tree);
        const DrawData& d = canvas.finish();
        text.end_frame();
        return d;
    }

    // Takes over the tree order where the polygons stopped. Labels stand in ten columns: number 57
    // goes to column 7, row 5, at (1750, 350).
    void draw_labels(std::uint32_t tree) {
        TextStyle style;
        style.font_size = 24;
        for (size_t i = 0; i < labels.size(); ++i) {
            ItemState s;
            s.layer = 1;
            s.tree_order = tree++;
            s.transform = Transform2D::make({float(i % 10) * 250.0f, float(i / 10) * 70.0f}, 0.0f);
            canvas.set_item(s);
            canvas.draw_markup(labels[i], {0, 0}, style);
        }
    }

    const DrawData& build() {
        canvas.begin_frame({2560, 1440});
        std::uint32_t tree = 0;
        for (const Poly& p : polys) {
            ItemState s;
            s.z = p.z;
            s.tree_order = tree++;
            s.transform = Transform2D::make(p.at, p.rotation);
            canvas.set_item(s);
            canvas.draw_polygon(shapes[size_t(p.sides - 3)], p.color);
        }
        draw_labels(tree);
        const DrawData& d = canvas.finish();
        text.end_frame();
        return d;
    }
};

void BM_BuildFrame(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) benchmark::DoNotOptimize(scene.build().indices.size());
    state.counters["draw_calls"] = double(scene.canvas.finish().draw_calls());
    state.counters["commands"] = double(scene.canvas.finish().command_count);
}
BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMillisecond);

void BM_ReplayFrame(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) benchmark::DoNotOptimize(scene.replay().indices.size());
    state.counters["draw_calls"] = double(scene.canvas.finish().draw_calls());
}
BENCHMARK(BM_ReplayFrame)->Unit(benchmark::kMillisecond);

void BM_BuildAndSubmitRecording(benchmark::State& state) {
    Scene scene;
    RecordingBackend rec;
    for (auto _ : state) rec.render(scene.build(), scene.textures);
    state.counters["draw_calls"] = double(rec.last_draw_calls());
}
BENCHMARK(BM_BuildAndSubmitRecording)->Unit(benchmark::kMillisecond);

void BM_BuildAndSubmitGl(benchmark::State& state) {
    // The final 0 leaves a driver already set in the environment alone. This has to come before
    // SDL_Init, which picks the video driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_Init(SDL_INIT_VIDEO);
    WindowOptions o;
    o.size = {1280, 720};
    o.hidden = true;
    o.vsync = false;
    std::string error;
    std::unique_ptr<Window> window = Window::create(o, error);
    if (!window) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    {
        Scene scene;
        GlBackend gl;
        RenderSettings settings;
        // Argument 0 runs with bloom and msaa off, 1 with both on.
        settings.bloom = settings.msaa = state.range(0) != 0;
        gl.set_settings(settings);
        gl.set_output({1280, 720}, Rect2(0, 0, 1280, 720), false);
        for (auto _ : state) gl.render(scene.build(), scene.textures);
        state.counters["draw_calls"] = double(gl.last_draw_calls());
    }
    window.reset();
    SDL_Quit();
}
BENCHMARK(BM_BuildAndSubmitGl)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
