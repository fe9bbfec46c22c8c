#include "engine/render/picture_rasterizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/canvas.h"

namespace engine {

namespace {

using Rgba = std::array<float, 4>; // premultiplied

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

float raw_edge(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Which side of a→b the point p lies on (times twice the area). Worked out from
// the same end of the edge whichever way it runs, so that two triangles that
// share an edge get exactly opposite values and no point falls between them.
float edge(Vec2 a, Vec2 b, Vec2 p) {
    const bool forward = a.x < b.x || (a.x == b.x && a.y < b.y);
    return forward ? raw_edge(a, b, p) : -raw_edge(b, a, p);
}

// Of the two opposite runs of one edge, exactly one owns the points on it.
bool owns_edge(Vec2 from, Vec2 to) {
    const Vec2 d = to - from;
    return d.y > 0.0f || (d.y == 0.0f && d.x < 0.0f);
}

struct Target {
    int width; // in samples
    int height;
    std::vector<Rgba> samples;

    void blend(int x, int y, const Rgba& src, BlendMode mode) {
        Rgba& dst = samples[size_t(y) * size_t(width) + size_t(x)];
        switch (mode) {
            case BlendMode::ADD:
                for (int c = 0; c < 4; ++c) dst[c] = unit(dst[c] + src[c]);
                break;
            case BlendMode::MULTIPLY:
                for (int c = 0; c < 4; ++c) dst[c] = dst[c] * src[c];
                break;
            case BlendMode::MIX:
                for (int c = 0; c < 4; ++c) dst[c] = src[c] + dst[c] * (1.0f - src[3]);
                break;
        }
    }
};

void fill_triangle(Target& target, float scale, const Vertex& v0, const Vertex& v1, const Vertex& v2,
                   const TextureStore::Texture* texture, BlendMode mode, const Rect2* clip) {
    const Vertex* vs[3] = {&v0, &v1, &v2};
    Vec2 a = v0.position * scale, b = v1.position * scale, c = v2.position * scale;
    float area = edge(a, b, c);
    if (std::abs(area) < 1e-9f) return;
    // One winding for all, so that an edge two triangles share runs opposite ways in them.
    if (area < 0.0f) {
        std::swap(b, c);
        std::swap(vs[1], vs[2]);
        area = -area;
    }
    float x0 = std::min({a.x, b.x, c.x}), x1 = std::max({a.x, b.x, c.x});
    float y0 = std::min({a.y, b.y, c.y}), y1 = std::max({a.y, b.y, c.y});
    if (clip) {
        x0 = std::max(x0, clip->position.x * scale);
        y0 = std::max(y0, clip->position.y * scale);
        x1 = std::min(x1, clip->end().x * scale);
        y1 = std::min(y1, clip->end().y * scale);
    }
    const int ix0 = std::max(0, int(std::floor(x0))), ix1 = std::min(target.width - 1, int(std::ceil(x1)));
    const int iy0 = std::max(0, int(std::floor(y0))), iy1 = std::min(target.height - 1, int(std::ceil(y1)));
    const Vec2 edges[3][2] = {{b, c}, {c, a}, {a, b}};
    for (int y = iy0; y <= iy1; ++y) {
        // The span of this row inside all three edges, widened by a sample: the
        // test below decides each sample exactly.
        const float py = float(y) + 0.5f;
        float lo = float(ix0), hi = float(ix1) + 1.0f;
        for (const auto& [from, to] : edges) {
            const float d = to.y - from.y;
            const float k = (to.x - from.x) * (py - from.y);
            if (d == 0.0f) {
                if (k < 0.0f) lo = hi + 1.0f;
            } else if (d > 0.0f) {
                hi = std::min(hi, from.x + k / d);
            } else {
                lo = std::max(lo, from.x + k / d);
            }
        }
        if (lo > hi) continue;
        const int sx0 = std::max(ix0, int(std::floor(lo)) - 1), sx1 = std::min(ix1, int(std::ceil(hi)) + 1);
        for (int x = sx0; x <= sx1; ++x) {
            const Vec2 p{float(x) + 0.5f, py};
            if (clip && !(p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1)) continue;
            const float w0 = edge(b, c, p) / area, w1 = edge(c, a, p) / area, w2 = edge(a, b, p) / area;
            if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
            // A point exactly on a shared edge counts for one of its two triangles only.
            if ((w0 == 0.0f && !owns_edge(b, c)) || (w1 == 0.0f && !owns_edge(c, a)) || (w2 == 0.0f && !owns_edge(a, b)))
                continue;
            const Vertex& p0 = *vs[0];
            const Vertex& p1 = *vs[1];
            const Vertex& p2 = *vs[2];
            const Color col{p0.color.r * w0 + p1.color.r * w1 + p2.color.r * w2,
                            p0.color.g * w0 + p1.color.g * w1 + p2.color.g * w2,
                            p0.color.b * w0 + p1.color.b * w1 + p2.color.b * w2,
                            p0.color.a * w0 + p1.color.a * w1 + p2.color.a * w2};
            const Vec2 uv = p0.uv * w0 + p1.uv * w1 + p2.uv * w2;
            const Rgba tex = sample(texture, uv);
            const float alpha = unit(col.a);
            const Rgba src{tex[0] * unit(col.r) * alpha, tex[1] * unit(col.g) * alpha, tex[2] * unit(col.b) * alpha,
                           tex[3] * alpha};
            target.blend(x, y, src, mode);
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
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    const Rgba& s = target.samples[size_t(y * samples + sy) * size_t(target.width) + size_t(x * samples + sx)];
                    for (int c = 0; c < 4; ++c) sum[c] += s[c];
                }
            const float a = sum[3] / n;
            std::uint8_t* p = out.pixel(x, y);
            for (int c = 0; c < 3; ++c) p[c] = std::uint8_t(std::lround(a > 0.0f ? unit(sum[c] / n / a) * 255.0f : 0.0f));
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
