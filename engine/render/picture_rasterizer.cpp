#include "engine/render/picture_rasterizer.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/canvas.h"

namespace engine {

namespace {

// A premultiplied colour.
struct Rgba {
    float r, g, b, a;
};

float unit(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The premultiplied colour of a texture at uv, nearest texel; white for a texture
// without pixels (a render target) or an unknown id.
Rgba sample(const TextureStore::Texture* texture, Vec2 uv) {
    if (!texture || texture->pixels.empty() || texture->width <= 0 || texture->height <= 0) return {1, 1, 1, 1};
    const int x = std::clamp(int(std::floor(uv.x * float(texture->width))), 0, texture->width - 1);
    const int y = std::clamp(int(std::floor(uv.y * float(texture->height))), 0, texture->height - 1);
    const std::uint8_t* p = &texture->pixels[(size_t(y) * size_t(texture->width) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Points are snapped to a sixteenth of a sample, so that the side of an edge a
// sample lies on is worked out exactly: two triangles that share an edge then
// never both cover, nor both miss, a sample on it.
constexpr std::int64_t SUB = 16;

struct FixedPoint {
    std::int64_t x, y;
};

FixedPoint snap(Vec2 p, float scale) {
    return {std::int64_t(std::llround(double(p.x) * scale * SUB)), std::int64_t(std::llround(double(p.y) * scale * SUB))};
}

// e(p) = a·x + b·y + c: positive inside, for the edge from p to q of a triangle
// wound one way. The edge run the other way has exactly the opposite values.
struct Edge {
    std::int64_t a, b, c;
    bool owns_ties; // of the two runs of a shared edge, exactly one owns the samples on it

    Edge(FixedPoint p, FixedPoint q)
        : a(-(q.y - p.y)), b(q.x - p.x), c((q.y - p.y) * p.x - (q.x - p.x) * p.y),
          owns_ties(q.y - p.y > 0 || (q.y == p.y && q.x < p.x)) {}
    std::int64_t at(std::int64_t x, std::int64_t y) const { return a * x + b * y + c; }
    bool covers(std::int64_t e) const { return e > 0 || (e == 0 && owns_ties); }
};

struct Target {
    int width; // in samples
    int height;
    std::vector<Rgba> samples;

    void blend(int x, int y, const Rgba& src, BlendMode mode) {
        Rgba& dst = samples[size_t(y) * size_t(width) + size_t(x)];
        switch (mode) {
            case BlendMode::ADD:
                dst = {unit(dst.r + src.r), unit(dst.g + src.g), unit(dst.b + src.b), unit(dst.a + src.a)};
                break;
            case BlendMode::MULTIPLY:
                dst = {dst.r * src.r, dst.g * src.g, dst.b * src.b, dst.a * src.a};
                break;
            case BlendMode::MIX: {
                const float keep = 1.0f - src.a;
                dst = {src.r + dst.r * keep, src.g + dst.g * keep, src.b + dst.b * keep, src.a + dst.a * keep};
                break;
            }
        }
    }
};

void fill_triangle(Target& target, float scale, const Vertex& v0, const Vertex& v1, const Vertex& v2,
                   const TextureStore::Texture* texture, BlendMode mode, const Rect2* clip) {
    const Vertex* vs[3] = {&v0, &v1, &v2};
    FixedPoint p[3] = {snap(v0.position, scale), snap(v1.position, scale), snap(v2.position, scale)};
    std::int64_t area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
    if (area == 0) return;
    // One winding for all, so that an edge two triangles share runs opposite ways in them.
    if (area < 0) {
        std::swap(p[1], p[2]);
        std::swap(vs[1], vs[2]);
        area = -area;
    }
    // Edge i is the one facing vertex i; its value over the area is vertex i's weight.
    const Edge edges[3] = {Edge(p[1], p[2]), Edge(p[2], p[0]), Edge(p[0], p[1])};

    // Samples whose centre lies in the triangle's box (and the clip), in sample units.
    auto lowest = [](std::int64_t a, std::int64_t b, std::int64_t c) { return std::min(a, std::min(b, c)); };
    auto highest = [](std::int64_t a, std::int64_t b, std::int64_t c) { return std::max(a, std::max(b, c)); };
    double x0 = double(lowest(p[0].x, p[1].x, p[2].x)) / SUB, x1 = double(highest(p[0].x, p[1].x, p[2].x)) / SUB;
    double y0 = double(lowest(p[0].y, p[1].y, p[2].y)) / SUB, y1 = double(highest(p[0].y, p[1].y, p[2].y)) / SUB;
    if (clip) {
        x0 = std::max(x0, double(clip->position.x) * scale);
        y0 = std::max(y0, double(clip->position.y) * scale);
        x1 = std::min(x1, double(clip->end().x) * scale);
        y1 = std::min(y1, double(clip->end().y) * scale);
    }
    const int ix0 = std::max(0, int(std::ceil(x0 - 0.5))), ix1 = std::min(target.width - 1, int(std::floor(x1 - 0.5)));
    const int iy0 = std::max(0, int(std::ceil(y0 - 0.5))), iy1 = std::min(target.height - 1, int(std::floor(y1 - 0.5)));
    if (ix0 > ix1 || iy0 > iy1) return;

    // Shapes give all three corners one colour and one texel: one colour for the whole triangle.
    const bool flat = v0.color == v1.color && v1.color == v2.color && v0.uv == v1.uv && v1.uv == v2.uv;
    auto shade = [texture](Color col, Vec2 uv) {
        const Rgba tex = sample(texture, uv);
        const float alpha = unit(col.a);
            return Rgba{tex.r * unit(col.r) * alpha, tex.g * unit(col.g) * alpha, tex.b * unit(col.b) * alpha, tex.a * alpha};
    };
    const Rgba flat_colour = flat ? shade(v0.color, v0.uv) : Rgba{};
    const double inv_area = 1.0 / double(area);

    for (int y = iy0; y <= iy1; ++y) {
        const std::int64_t py = std::int64_t(y) * SUB + SUB / 2;
        const std::int64_t px0 = std::int64_t(ix0) * SUB + SUB / 2;
        std::int64_t e[3] = {edges[0].at(px0, py), edges[1].at(px0, py), edges[2].at(px0, py)};
        const std::int64_t step[3] = {edges[0].a * SUB, edges[1].a * SUB, edges[2].a * SUB};
        for (int x = ix0; x <= ix1; ++x, e[0] += step[0], e[1] += step[1], e[2] += step[2]) {
            if (!edges[0].covers(e[0]) || !edges[1].covers(e[1]) || !edges[2].covers(e[2])) continue;
            if (flat) {
                target.blend(x, y, flat_colour, mode);
                continue;
            }
            const float w0 = float(double(e[0]) * inv_area), w1 = float(double(e[1]) * inv_area),
                        w2 = float(double(e[2]) * inv_area);
            const Vertex& a = *vs[0];
            const Vertex& b = *vs[1];
            const Vertex& c = *vs[2];
            const Color col{a.color.r * w0 + b.color.r * w1 + c.color.r * w2, a.color.g * w0 + b.color.g * w1 + c.color.g * w2,
                            a.color.b * w0 + b.color.b * w1 + c.color.b * w2, a.color.a * w0 + b.color.a * w1 + c.color.a * w2};
            target.blend(x, y, shade(col, a.uv * w0 + b.uv * w1 + c.uv * w2), mode);
        }
    }
}

} // namespace

Image PictureRasterizer::rasterize(const DrawData& frame, const TextureStore& textures, Vec2i size, int samples) {
    Image out;
    if (size.x <= 0 || size.y <= 0 || size.x > 4096 || size.y > 4096) {
        log_warning("PictureRasterizer: picture size out of range");
        return out;
    }
    samples = std::clamp(samples, 1, 8);
    Target target{size.x * samples, size.y * samples, {}};
    target.samples.assign(size_t(target.width) * size_t(target.height), Rgba{0, 0, 0, 0});
    const DrawPass* screen = nullptr;
    for (const DrawPass& pass : frame.passes)
        if (pass.target == SCREEN_TARGET) screen = &pass;
    if (screen) {
        bool warned = false;
        for (const DrawBatch& batch : screen->batches) {
            if (batch.material != NO_MATERIAL && !warned) {
                log_warning("PictureRasterizer: materials are not run; their shapes draw plain");
                warned = true;
            }
            const TextureStore::Texture* texture = textures.get(batch.texture);
            const Rect2* clip = batch.clip >= 0 && size_t(batch.clip) < frame.clips.size() ? &frame.clips[size_t(batch.clip)]
                                                                                            : nullptr;
            const std::uint32_t end = std::min<std::uint32_t>(batch.first_index + batch.index_count,
                                                              std::uint32_t(frame.indices.size()));
            for (std::uint32_t i = batch.first_index; i + 3 <= end; i += 3) {
                const std::uint32_t i0 = frame.indices[i], i1 = frame.indices[i + 1], i2 = frame.indices[i + 2];
                if (i0 >= frame.vertices.size() || i1 >= frame.vertices.size() || i2 >= frame.vertices.size()) continue;
                fill_triangle(target, float(samples), frame.vertices[i0], frame.vertices[i1], frame.vertices[i2], texture,
                              batch.blend, clip);
            }
        }
    }
    // Each pixel is the mean of its samples, back to straight colour.
    out = Image(size.x, size.y);
    const float n = float(samples * samples);
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            Rgba sum{0, 0, 0, 0};
            for (int sy = 0; sy < samples; ++sy) {
                const Rgba* row = &target.samples[size_t(y * samples + sy) * size_t(target.width) + size_t(x * samples)];
                for (int sx = 0; sx < samples; ++sx) {
                    sum.r += row[sx].r;
                    sum.g += row[sx].g;
                    sum.b += row[sx].b;
                    sum.a += row[sx].a;
                }
            }
            const float a = sum.a / n;
            std::uint8_t* p = out.pixel(x, y);
            const float straight[3] = {sum.r, sum.g, sum.b};
            for (int c = 0; c < 3; ++c) p[c] = std::uint8_t(std::lround(a > 0.0f ? unit(straight[c] / n / a) * 255.0f : 0.0f));
            p[3] = std::uint8_t(std::lround(unit(a) * 255.0f));
        }
    }
    return out;
}

Image PictureRasterizer::draw(Vec2i size, const std::function<void(Canvas&)>& paint, int samples) {
    TextureStore textures;
    Canvas canvas(textures);
    canvas.begin_frame(size.to_vec2());
    if (paint) paint(canvas);
    return rasterize(canvas.finish(), textures, size, samples);
}

} // namespace engine
