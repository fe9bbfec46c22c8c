/*
 * Draws a frame's passes with OpenGL, into textures for later sampling or into an offscreen scene
 * that is then copied to the window. The constructor links the built-in programs and sets up
 * vertex arrays; render() brings GL textures in line with the store, streams the frame's vertices
 * and indices once, and walks the passes in order. A screen pass draws its first batches,
 * multiplies by a light map, adds glow, draws the remaining batches on top and resolves
 * multisampling. Programs, targets and fallback formats live in Impl and are kept between frames.
 * The GL context must be current from construction to destruction.
 */
#include "engine/platform/gl_backend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_map>
#include <vector>
#include "engine/core/log.h"
#include "engine/platform/gl_shaders.h"
#include "engine/render/triangulator.h"

namespace engine {

namespace {

// Returns a shader the caller must delete, or 0 with the driver's log in error. The failed shader
// is deleted here, so callers have nothing to free after a 0.
GLuint compile_stage(GLenum stage, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(stage);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof(log) - 1, nullptr, log);
        error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// The dialect's prelude goes in front of both stages, so the same shader bodies serve desktop GL
// and GLES. Returns 0 with the log of whichever step failed in error; error is left as it was on
// success.
GLuint link_program(GlslDialect dialect, std::string_view vs, const std::string& fs, std::string& error) {
    std::string pre = GlShaders::prelude(dialect);
    GLuint v = compile_stage(GL_VERTEX_SHADER, pre + std::string(vs), error);
    if (!v) return 0;
    GLuint f = compile_stage(GL_FRAGMENT_SHADER, pre + fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Detached, the compiled stages are freed now rather than with the program
    // (the linked program keeps what it needs).
    glDetachShader(p, v);
    glDetachShader(p, f);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof(log) - 1, nullptr, log);
        error = log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// A linked program with a cache of its uniform locations. The cache belongs to one id and must be
// cleared whenever the id is replaced.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;
    // A name the program lacks is cached as -1 too, so the driver is asked once per name. GL
    // ignores uniform calls at location -1, which lets callers set a uniform without checking for
    // it.
    GLint location(const std::string& name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        GLint l = glGetUniformLocation(id, name.c_str());
        locations[name] = l;
        return l;
    }
};

// A colour texture with its framebuffer; optional multisampled storage and stencil.
struct Target {
    // With samples at 0 the colour lives in texture and can be sampled; above 0 it lives in
    // color_rb and must be blitted to another target before it can be read as a texture.
    GLuint fbo = 0;
    GLuint texture = 0;
    GLuint color_rb = 0;   // multisampled colour
    GLuint stencil_rb = 0;
    int width = 0, height = 0, samples = 0;
    GLenum stencil = 0; // format of the stencil storage, 0 for none
    GLenum color_format = 0;

    // Resets the fields as well as freeing the objects, so the size and format of the old target
    // cannot match in the next ensure() call.
    void release() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (texture) glDeleteTextures(1, &texture);
        if (color_rb) glDeleteRenderbuffers(1, &color_rb);
        if (stencil_rb) glDeleteRenderbuffers(1, &stencil_rb);
        *this = Target{};
    }
    // Keeps the target and its contents when size, format, samples and stencil all match; a change
    // in one of them, such as 1280 to 1281 pixels wide, rebuilds it with undefined contents. A
    // rebuild leaves the new framebuffer bound, while an early return binds nothing, so callers
    // bind fbo themselves.
    bool ensure(int w, int h, GLenum format, int want_samples, GLenum want_stencil = 0) {
        if (fbo && w == width && h == height && want_samples == samples && want_stencil == stencil &&
            format == color_format)
            return true;
        release();
        width = w;
        height = h;
        samples = want_samples;
        stencil = want_stencil;
        color_format = format;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        if (samples > 0) {
            glGenRenderbuffers(1, &color_rb);
            glBindRenderbuffer(GL_RENDERBUFFER, color_rb);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_rb);
        } else {
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            // No pixels are passed, but GL still wants a transfer format and type that suit the
            // internal format: three channels for the packed float format, bytes for the 8-bit
            // one, half floats otherwise.
            glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), w, h, 0, format == GL_R11F_G11F_B10F ? GL_RGB : GL_RGBA,
                         format == GL_RGBA8 ? GL_UNSIGNED_BYTE : GL_HALF_FLOAT, nullptr);
            // The default minifying filter expects mipmaps, and without them this texture would
            // count as incomplete and could not be sampled properly.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        }
        if (stencil) {
            glGenRenderbuffers(1, &stencil_rb);
            glBindRenderbuffer(GL_RENDERBUFFER, stencil_rb);
            if (samples > 0)
                glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, stencil, w, h);
            else
                glRenderbufferStorage(GL_RENDERBUFFER, stencil, w, h);
            // A stencil-only format goes to the stencil attachment; a packed depth and stencil
            // format has to go to the combined one.
            glFramebufferRenderbuffer(GL_FRAMEBUFFER,
                                      stencil == GL_STENCIL_INDEX8 ? GL_STENCIL_ATTACHMENT : GL_DEPTH_STENCIL_ATTACHMENT,
                                      GL_RENDERBUFFER, stencil_rb);
        }
        bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // Releasing here leaves fbo at 0, so a refused target is never mistaken for a usable one
        // and the next call tries again.
        if (!complete) release();
        return complete;
    }
};

// Target::ensure, saying so when the driver refuses the target.
bool ensure_or_say(Target& t, int w, int h, GLenum format, int samples) {
    if (t.ensure(w, h, format, samples)) return true;
    log_error("GL: framebuffer incomplete");
    return false;
}

} // namespace

struct GlBackend::Impl {
    std::string error;
    RenderSettings settings;
    float time = 0.0f;
    // Set by set_shader_time() and not cleared again: from then on time stands still until the
    // next such call.
    bool time_fixed = false;
    Vec2i framebuffer{1280, 720};
    Rect2 viewport{0, 0, 1280, 720};
    bool present = true;
    // Counts work within one render(), including full-screen steps, light geometry and blits as
    // well as batches.
    size_t draw_calls = 0;

    // vao, vbo and ibo hold the frame's geometry for all passes; the imm_ pair holds light
    // geometry, so streaming a light does not overwrite batches still to be drawn. empty_vao has
    // no attributes and exists because the core profile refuses to draw without a vertex array
    // bound.
    GLuint vao = 0, vbo = 0, ibo = 0, empty_vao = 0, imm_vao = 0, imm_vbo = 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    Program batch, copy, bright, blur, light;
    std::vector<Program> materials;
    std::vector<bool> material_tried; // compiled, or failed and logged
    unsigned materials_version = ~0u;
    // Not owned. It is read again in later render() and check_es_dialect() calls, so the registry
    // must outlive its use here.
    const ShaderRegistry* registry = nullptr;

    // The GL side of one store texture: id holds uploaded pixels, target is used instead when the
    // texture is drawn into. version is that of the last upload.
    struct GlTexture {
        GLuint id = 0;
        std::uint32_t version = 0;
        int width = 0, height = 0;
        Target target; // render targets
    };
    std::unordered_map<TextureId, GlTexture> textures;

    // Batches go to scene_ms when multisampling is on and are resolved into scene, which the glow
    // and read_screen() read. The two bloom targets take turns as source and destination of the
    // blur.
    Target scene_ms, scene, lightmap, bloom_a, bloom_b;
    GLenum hdr_format = GL_RGBA16F;
    // The light map and the glow's blur need no alpha and no exact palette
    // (the light map only scales the scene, the glow is blurred): three float
    // channels in 4 bytes, half the scene's format.
    GLenum light_format = GL_R11F_G11F_B10F;
    GLenum stencil_format = GL_STENCIL_INDEX8;

    // Links the built-in programs in order and stops at the first failure, leaving its log in err.
    bool build(GlslDialect dialect, std::string& err) {
        struct Item { Program* p; std::string_view vs; std::string fs; };
        Item items[] = {
            {&batch, GlShaders::batch_vertex(), GlShaders::batch_fragment({})},
            {&copy, GlShaders::fullscreen_vertex(), std::string(GlShaders::copy_fragment())},
            {&bright, GlShaders::fullscreen_vertex(), std::string(GlShaders::bright_fragment())},
            {&blur, GlShaders::fullscreen_vertex(), std::string(GlShaders::blur_fragment())},
            {&light, GlShaders::batch_vertex(), std::string(GlShaders::light_fragment())},
        };
        for (Item& it : items) {
            GLuint id = link_program(dialect, it.vs, it.fs, err);
            if (!id) return false;
            if (it.p->id) glDeleteProgram(it.p->id);
            it.p->id = id;
            // Uniform locations belong to one linked program; numbers kept from the old one could
            // point at the wrong uniforms.
            it.p->locations.clear();
        }
        return true;
    }

    // Takes the registry's materials; none is compiled until it is drawn with
    // or compile_all() runs. A changed registry drops the old programs.
    void adopt_materials(const ShaderRegistry& reg) {
        registry = &reg;
        if (materials_version == reg.version() && materials.size() == reg.size()) return;
        for (Program& p : materials)
            if (p.id) glDeleteProgram(p.id);
        // Slots line up with MaterialId, so an id can be used as an index here. An id of 0 in a
        // slot makes draw_batches fall back to the batch program.
        materials.assign(reg.size(), Program{});
        material_tried.assign(reg.size(), false);
        materials_version = reg.version();
    }

    // Compiles one material once; a failure is logged once and the material
    // then draws with the plain shader.
    void compile_material(size_t i) {
        if (!registry || i >= materials.size() || material_tried[i]) return;
        // Marked before compiling, so a broken material costs one attempt and one log line rather
        // than one for each batch that uses it.
        material_tried[i] = true;
        const ShaderRegistry::Shader* s = registry->get(MaterialId(i));
        if (!s) return;
        std::string err;
        // Materials share the batch vertex shader, so they read the same vertex layout and take
        // the same view uniforms as plain batches.
        materials[i].id = link_program(GlslDialect::CORE_330, GlShaders::batch_vertex(),
                                       GlShaders::batch_fragment(s->source), err);
        if (!materials[i].id) log_warning("GL: material '" + s->name + "' failed to compile: " + err);
    }

    void compile_all() {
        for (size_t i = 0; i < materials.size(); ++i) compile_material(i);
    }

    // The texture to sample for a store id: the colour texture of a render target, the uploaded
    // one otherwise, and 0 for an id that has no entry.
    GLuint texture_for(TextureId id) {
        auto it = textures.find(id);
        if (it == textures.end()) return 0;
        return it->second.target.fbo ? it->second.target.texture : it->second.id;
    }

    // Makes the GL textures mirror the store: frees those whose entry is gone, sizes render
    // targets and copies changed pixels. It runs before the passes, since they look up both their
    // targets and their sources in this map.
    void upload(TextureStore& store) {
        for (TextureId id = 1; id <= store.last_id(); ++id) {
            const TextureStore::Texture* t = store.get(id);
            auto it = textures.find(id);
            if (!t) {
                if (it != textures.end()) {
                    if (it->second.id) glDeleteTextures(1, &it->second.id);
                    it->second.target.release();
                    textures.erase(it);
                }
                continue;
            }
            GlTexture& g = textures[id];
            if (t->render_target) {
                // Render targets get storage but no pixels from the store. As long as the size
                // stays the same, ensure() leaves what was drawn in them untouched.
                ensure_or_say(g.target, t->width, t->height, GL_RGBA8, 0);
                continue;
            }
            if (g.id && g.version == t->version) continue;
            // New storage is needed for a first upload or a changed size; otherwise just the
            // changed rows are sent.
            bool fresh = !g.id || g.width != t->width || g.height != t->height;
            if (!g.id) glGenTextures(1, &g.id);
            glBindTexture(GL_TEXTURE_2D, g.id);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            if (fresh) {
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                             t->pixels.data());
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            } else if (t->dirty_bottom > t->dirty_top) {
                // The dirty rows run from dirty_top up to but not including dirty_bottom. For a
                // texture 256 wide with rows 10 to 14 dirty, 4 rows are sent, starting at byte 10
                // * 256 * 4 = 10240.
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, t->dirty_top, t->width, t->dirty_bottom - t->dirty_top, GL_RGBA,
                                GL_UNSIGNED_BYTE, t->pixels.data() + size_t(t->dirty_top) * size_t(t->width) * 4);
            }
            g.version = t->version;
            g.width = t->width;
            g.height = t->height;
            store.mark_uploaded(id);
        }
    }

    // Colours are expected premultiplied by alpha, hence GL_ONE as the source factor in MIX.
    // MULTIPLY gives source * target + target * (1 - alpha): a premultiplied 0.4 at alpha 0.5
    // leaves 0.4 + 0.5 = 0.9 of the target, and a fully transparent source leaves it unchanged.
    void set_blend(BlendMode b) {
        glEnable(GL_BLEND);
        switch (b) {
        case BlendMode::MIX: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
        case BlendMode::ADD: glBlendFunc(GL_ONE, GL_ONE); break;
        case BlendMode::MULTIPLY: glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA); break;
        }
    }

    // flip is set for the scene and the light map, which keep GL's bottom-up rows, and clear for
    // textures drawn into, whose first row is then the top one as in uploaded pixels.
    void use_view(Program& p, Vec2 view, bool flip) {
        glUseProgram(p.id);
        glUniform2f(p.location("u_view_size"), view.x, view.y);
        glUniform1f(p.location("u_flip_y"), flip ? -1.0f : 1.0f);
    }

    // Draws batches from up to but not including to, clamped to the pass. The caller binds the
    // framebuffer and viewport first, and the frame's vertices and indices must already be in the
    // buffers. px_size is the target's size in pixels, while pass.size is in the units of the
    // vertices.
    void draw_batches(const DrawData& frame, const DrawPass& pass, size_t from, size_t to, Vec2 px_size, bool flip) {
        // Pixels per view unit, used for clips: 1920 pixels across a view 1280 wide give 1.5. The
        // lower bound of 1 keeps an empty view from dividing by zero.
        const float sx = px_size.x / std::max(pass.size.x, 1.0f);
        const float sy = px_size.y / std::max(pass.size.y, 1.0f);
        // Light and full-screen draws leave other vertex arrays bound. This one also brings back
        // the index buffer, whose binding is stored in it.
        glBindVertexArray(vao);
        for (size_t i = from; i < to && i < pass.batches.size(); ++i) {
            const DrawBatch& b = pass.batches[i];
            Program* prog = &batch;
            if (b.material >= 0 && size_t(b.material) < materials.size()) {
                compile_material(size_t(b.material)); // first use of a material not warmed up
                if (materials[size_t(b.material)].id) prog = &materials[size_t(b.material)];
            }
            use_view(*prog, pass.size, flip);
            glUniform1i(prog->location("u_texture"), 0);
            if (prog != &batch) {
                glUniform1f(prog->location("u_time"), time);
                if (b.params >= 0 && size_t(b.params) < frame.params.size())
                    for (const MaterialParam& mp : frame.params[size_t(b.params)].values) {
                        GLint l = prog->location(mp.name);
                        // The program has no such uniform, or the compiler dropped it as unused.
                        if (l < 0) continue;
                        if (mp.components == 1) glUniform1f(l, mp.value[0]);
                        else if (mp.components == 2) glUniform2f(l, mp.value[0], mp.value[1]);
                        else glUniform4f(l, mp.value[0], mp.value[1], mp.value[2], mp.value[3]);
                    }
            }
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, texture_for(b.texture));
            set_blend(b.blend);
            if (b.clip >= 0 && size_t(b.clip) < frame.clips.size()) {
                const Rect2& c = frame.clips[size_t(b.clip)];
                int x = int(std::floor(c.position.x * sx)), w = int(std::ceil(c.size.x * sx));
                int h = int(std::ceil(c.size.y * sy));
                // Scissor boxes count from the bottom row, clips from the top. In a flipped target
                // 1080 pixels high at scale 1.5, a clip at y 100 and 200 high becomes 1080 - 150 -
                // 300 = 630.
                int y = flip ? int(px_size.y) - int(std::floor(c.position.y * sy)) - h : int(std::floor(c.position.y * sy));
                glEnable(GL_SCISSOR_TEST);
                // A negative width or height would be a GL error and leave the previous batch's
                // box in force, so such a clip becomes an empty box instead.
                glScissor(x, y, std::max(w, 0), std::max(h, 0));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            // With an index buffer bound the last argument is a byte offset into it: first_index 6
            // means byte 24.
            glDrawElements(GL_TRIANGLES, GLsizei(b.index_count), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(uintptr_t(b.first_index) * sizeof(std::uint32_t)));
            ++draw_calls;
        }
        // Scissoring also limits clears and blits, so a clip left over from the last batch would
        // crop the steps that follow.
        glDisable(GL_SCISSOR_TEST);
    }

    // Covers the target with one triangle and no vertex data, so the vertex shader has to place
    // the three corners by itself. Framebuffer, viewport and blending are the caller's. Other
    // uniforms may be set beforehand, because they stay with the program when it is made current
    // again here.
    void fullscreen(Program& p, GLuint source) {
        glUseProgram(p.id);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, source);
        glUniform1i(p.location("u_source"), 0);
        glBindVertexArray(empty_vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++draw_calls;
    }

    // Streams a few vertices through the batch buffers (lights and shadow volumes).
    void draw_immediate(const std::vector<Vertex>& verts) {
        if (verts.empty()) return;
        glBindVertexArray(imm_vao);
        glBindBuffer(GL_ARRAY_BUFFER, imm_vbo);
        // Respecifying the whole buffer lets the driver hand out new storage instead of waiting
        // for the previous light's draw to finish with the old.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(Vertex)), verts.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(verts.size()));
        ++draw_calls;
    }

    // A light-map or glow target. Where the driver cannot draw into the small
    // float format they take the scene's; where it has no stencil-only
    // storage, the shadows' stencil comes with a depth buffer.
    bool ensure_light_target(Target& t, int w, int h, bool with_stencil) {
        // Each retry gives up one format for good, so the loop ends after three attempts at most:
        // the formats as they are, then packed depth and stencil, then the scene's colour format.
        // The choice is kept in the members, so later frames start from what worked.
        for (;;) {
            if (t.ensure(w, h, light_format, 0, with_stencil ? stencil_format : 0)) return true;
            if (with_stencil && stencil_format == GL_STENCIL_INDEX8) {
                log_info("GL: no stencil-only render buffers; the light map's stencil comes with depth");
                stencil_format = GL_DEPTH24_STENCIL8;
            } else if (light_format != hdr_format) {
                log_info("GL: no three-channel float render targets; the light map takes the scene's format");
                light_format = hdr_format;
            } else {
                log_error("GL: framebuffer incomplete");
                return false;
            }
        }
    }

    // Fills the light map for one pass: it starts at the ambient colour, and each light adds its
    // own contribution where its shadows allow. It leaves the light map bound and the viewport set
    // to its size.
    void render_lights(const DrawPass& pass, int w, int h) {
        if (!ensure_light_target(lightmap, w, h, true)) return;
        glBindFramebuffer(GL_FRAMEBUFFER, lightmap.fbo);
        glViewport(0, 0, w, h);
        glClearColor(pass.ambient.r, pass.ambient.g, pass.ambient.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        std::vector<Vertex> verts;
        for (const PointLight2D& l : pass.lights) {
            if (l.radius <= 0.0f) continue;
            const bool shadows = settings.shadows && l.shadows && !pass.occluders.empty();
            if (shadows) {
                // Shadow volumes: every occluder edge pushed away from the light marks the stencil.
                verts.clear();
                // Pushes the far corners well beyond the light's reach: a 1280 by 720 view and a
                // radius of 200 give 2200 * 4 = 8800 units.
                const float far = (pass.size.x + pass.size.y + l.radius) * 4.0f;
                for (const LightOccluder2D& o : pass.occluders) {
                    const size_t n = o.polygon.size();
                    // Only edges with the light on their inner side cast: the occluder itself stays lit.
                    const float winding = Triangulator::signed_area(o.polygon) >= 0.0f ? 1.0f : -1.0f;
                    for (size_t i = 0; i < n; ++i) {
                        Vec2 a = o.polygon[i], b = o.polygon[(i + 1) % n];
                        // winding makes the test independent of the polygon's direction. For the
                        // square (0,0), (10,0), (10,10), (0,10) with winding 1 and a light at
                        // (5,-5), the top edge gives -50 and is skipped, while the far edge gives
                        // 150 and casts. A two-point occluder has no inner side, so it casts from
                        // wherever the light is.
                        if (n > 2 && (b - a).cross(l.position - a) * winding <= 0.0f) continue;
                        Vec2 ea = a + (a - l.position).normalized() * far;
                        Vec2 eb = b + (b - l.position).normalized() * far;
                        // Two triangles that fill the quad between the edge and its pushed-out
                        // copy. Texture coordinates and colour do not matter, since colour writes
                        // are off while they are drawn.
                        for (Vec2 p : {a, b, eb, a, eb, ea}) verts.push_back({p, {}, Color()});
                    }
                }
                glEnable(GL_STENCIL_TEST);
                glClearStencil(0);
                // Cleared for each shadowed light, or the shadows of one light would darken the
                // next.
                glClear(GL_STENCIL_BUFFER_BIT);
                glStencilFunc(GL_ALWAYS, 1, 0xFF);
                // Writes 1 wherever a volume covers a pixel. Overlapping volumes just write 1
                // again, so their number and order make no difference.
                glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
                glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
                use_view(batch, pass.size, true);
                glBindTexture(GL_TEXTURE_2D, 0);
                glDisable(GL_BLEND);
                draw_immediate(verts);
                // The colour mask is global state: left off, it would block the light itself and
                // later clears.
                glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                // The light then reaches just the pixels no volume has marked.
                glStencilFunc(GL_EQUAL, 0, 0xFF);
                glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            }
            use_view(light, pass.size, true);
            glUniform2f(light.location("u_light_position"), l.position.x, l.position.y);
            glUniform1f(light.location("u_light_radius"), l.radius);
            // Energy may lift channels above 1. A float light map keeps such values, so a light
            // can brighten the scene and not merely reveal it.
            Color c(l.color.r * l.energy, l.color.g * l.energy, l.color.b * l.energy, 1.0f);
            // A square around the light limits the pixels touched: position (100,100) with radius
            // 50 spans (50,50) to (150,150).
            Vec2 lo = l.position - Vec2{l.radius, l.radius}, hi = l.position + Vec2{l.radius, l.radius};
            verts.clear();
            for (Vec2 p : {lo, Vec2{hi.x, lo.y}, hi, lo, hi, Vec2{lo.x, hi.y}}) verts.push_back({p, {}, c});
            glEnable(GL_BLEND);
            // Lights add up on top of the ambient colour, so their order does not matter.
            glBlendFunc(GL_ONE, GL_ONE);
            draw_immediate(verts);
            // Otherwise the next light without shadows would still be cut by this one's stencil.
            glDisable(GL_STENCIL_TEST);
        }
    }

    // Adds a blurred copy of the scene's bright parts to the given framebuffer. It reads
    // scene.texture, so a multisampled scene must be resolved first. The source of the final
    // addition is bloom_a, so the scene is not sampled while it is being written.
    void bloom(GLuint scene_fbo_target, int w, int h) {
        const int bw = std::max(w / 2, 1), bh = std::max(h / 2, 1);
        if (!ensure_light_target(bloom_a, bw, bh, false) || !ensure_light_target(bloom_b, bw, bh, false)) return;
        // The bloom targets are not cleared, so these draws have to replace the old contents
        // rather than blend with them.
        glDisable(GL_BLEND);
        glBindFramebuffer(GL_FRAMEBUFFER, bloom_a.fbo);
        glViewport(0, 0, bw, bh);
        glUseProgram(bright.id);
        glUniform1f(bright.location("u_threshold"), settings.bloom_threshold);
        fullscreen(bright, scene.texture);
        // Each round blurs sideways from bloom_a to bloom_b and then vertically back, so the
        // result ends in bloom_a. The second round steps twice as far: at a width of 640 the
        // offsets are 1/640 and then 2/640.
        for (int pass = 0; pass < 2; ++pass) {
            float spread = float(pass + 1);
            glBindFramebuffer(GL_FRAMEBUFFER, bloom_b.fbo);
            glUseProgram(blur.id);
            glUniform2f(blur.location("u_direction"), spread / float(bw), 0.0f);
            fullscreen(blur, bloom_a.texture);
            glBindFramebuffer(GL_FRAMEBUFFER, bloom_a.fbo);
            glUseProgram(blur.id);
            glUniform2f(blur.location("u_direction"), 0.0f, spread / float(bh));
            fullscreen(blur, bloom_b.texture);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, scene_fbo_target);
        glViewport(0, 0, w, h);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glUseProgram(copy.id);
        float k = std::max(settings.bloom_intensity, 0.0f);
        glUniform4f(copy.location("u_scale"), k, k, k, 0.0f);
        fullscreen(copy, bloom_a.texture);
    }

    // Averages the multisampled scene into the one that can be sampled, and does nothing when
    // multisampling is off. A multisample blit cannot scale, so both targets must have the size w
    // by h. scene_ms keeps its contents, so drawing may go on and be resolved again.
    void resolve(int w, int h) {
        if (!scene_ms.fbo) return;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_ms.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene.fbo);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        ++draw_calls;
    }
};

GlBackend::GlBackend() : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    if (!s.build(GlslDialect::CORE_330, s.error)) {
        log_error("GL: built-in shaders failed: " + s.error);
        return;
    }
    glGenVertexArrays(1, &s.vao);
    glGenVertexArrays(1, &s.imm_vao);
    glGenVertexArrays(1, &s.empty_vao);
    glGenBuffers(1, &s.vbo);
    glGenBuffers(1, &s.imm_vbo);
    glGenBuffers(1, &s.ibo);
    // Both vertex arrays describe the same Vertex layout over different buffers. Attributes 0, 1
    // and 2 are position, texture coordinate and colour, and have to match the inputs of the batch
    // vertex shader.
    for (auto [vao, vbo] : {std::pair{s.vao, s.vbo}, std::pair{s.imm_vao, s.imm_vbo}}) {
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // The index buffer binding is recorded in the bound vertex array, so it must be made while
        // that one is bound. Immediate draws use no indices.
        if (vao == s.vao) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        // Each of these calls also records the array buffer bound at that moment, which is why
        // later uploads need not repeat the layout.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    }
    glBindVertexArray(0);
}

GlBackend::~GlBackend() {
    Impl& s = *impl_;
    for (auto& [id, t] : s.textures) {
        if (t.id) glDeleteTextures(1, &t.id);
        t.target.release();
    }
    for (Target* t : {&s.scene_ms, &s.scene, &s.lightmap, &s.bloom_a, &s.bloom_b}) t->release();
    for (Program* p : {&s.batch, &s.copy, &s.bright, &s.blur, &s.light})
        if (p->id) glDeleteProgram(p->id);
    for (Program& p : s.materials)
        if (p.id) glDeleteProgram(p.id);
    // These are still 0 if the constructor stopped at a shader failure.
    if (s.vbo) glDeleteBuffers(1, &s.vbo);
    if (s.imm_vbo) glDeleteBuffers(1, &s.imm_vbo);
    if (s.imm_vao) glDeleteVertexArrays(1, &s.imm_vao);
    if (s.ibo) glDeleteBuffers(1, &s.ibo);
    if (s.vao) glDeleteVertexArrays(1, &s.vao);
    if (s.empty_vao) glDeleteVertexArrays(1, &s.empty_vao);
}

bool GlBackend::ok() const { return impl_->batch.id != 0; }
const std::string& GlBackend::error() const { return impl_->error; }

// Takes effect at the next render(). The viewport's size sets the resolution of the scene, and its
// position, counted from the window's top left, matters just when the scene is presented.
void GlBackend::set_output(Vec2i framebuffer_size, const Rect2& viewport, bool present) {
    impl_->framebuffer = framebuffer_size;
    impl_->viewport = viewport;
    impl_->present = present;
}

void GlBackend::set_shader_time(float seconds) {
    impl_->time = seconds;
    impl_->time_fixed = true;
}

// Links the shaders as GLES ones on the current context to find errors there, then deletes them,
// so the programs used for drawing are untouched. It returns true when skipped as well, so callers
// must look at skipped to know whether anything was tested. The first failure ends the run, with
// its log in error.
bool GlBackend::check_es_dialect(std::string& error, bool& skipped) {
    skipped = !epoxy_has_gl_extension("GL_ARB_ES3_compatibility");
    if (skipped) return true;
    std::vector<std::pair<std::string_view, std::string>> all = {
        {GlShaders::batch_vertex(), GlShaders::batch_fragment({})},
        {GlShaders::fullscreen_vertex(), std::string(GlShaders::copy_fragment())},
        {GlShaders::fullscreen_vertex(), std::string(GlShaders::bright_fragment())},
        {GlShaders::fullscreen_vertex(), std::string(GlShaders::blur_fragment())},
        {GlShaders::batch_vertex(), std::string(GlShaders::light_fragment())},
    };
    if (impl_->registry)
        for (size_t i = 0; i < impl_->registry->size(); ++i)
            all.push_back({GlShaders::batch_vertex(), GlShaders::batch_fragment(impl_->registry->get(MaterialId(i))->source)});
    for (auto& [vs, fs] : all) {
        GLuint p = link_program(GlslDialect::ES_300, vs, fs, error);
        if (!p) return false;
        glDeleteProgram(p);
    }
    return true;
}

// Compiles all materials up front, so that none has to be compiled in the middle of a frame;
// set_shaders() leaves each to its first draw.
void GlBackend::warm_up(const ShaderRegistry& shaders) {
    impl_->adopt_materials(shaders);
    impl_->compile_all();
}

void GlBackend::set_shaders(const ShaderRegistry& shaders) { impl_->adopt_materials(shaders); }

void GlBackend::set_settings(const RenderSettings& settings) { impl_->settings = settings; }
const RenderSettings& GlBackend::settings() const { return impl_->settings; }
size_t GlBackend::last_draw_calls() const { return impl_->draw_calls; }

// Returns false when the programs are missing, a scene target cannot be made or GL reports an
// error. Passes run in the frame's order, so a pass that fills a texture has to come before those
// that sample it.
bool GlBackend::render(const DrawData& frame, TextureStore& textures) {
    Impl& s = *impl_;
    if (!ok()) return false;
    s.draw_calls = 0;
    if (!s.time_fixed)
        s.time = std::chrono::duration<float>(std::chrono::steady_clock::now() - s.start).count();
    // Catches materials added or changed since the registry was adopted, before a batch can refer
    // to them.
    if (s.registry && s.registry->version() != s.materials_version) s.adopt_materials(*s.registry);
    s.upload(textures);

    glDisable(GL_DEPTH_TEST);
    // The y flip reverses the winding of triangles, so culling would lose them in one of the two
    // kinds of pass.
    glDisable(GL_CULL_FACE);
    // Bound before the index buffer, because that binding goes into whichever vertex array is
    // current.
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(frame.vertices.size() * sizeof(Vertex)), frame.vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(frame.indices.size() * sizeof(std::uint32_t)),
                 frame.indices.data(), GL_STREAM_DRAW);

    // At least one pixel each way, so an empty viewport still gives valid targets.
    const int w = std::max(int(s.viewport.size.x), 1), h = std::max(int(s.viewport.size.y), 1);
    for (const DrawPass& pass : frame.passes) {
        if (pass.target != SCREEN_TARGET) {
            auto it = s.textures.find(pass.target);
            if (it == s.textures.end() || !it->second.target.fbo) continue;
            Target& t = it->second.target;
            glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
            glViewport(0, 0, t.width, t.height);
            const Color& c = pass.clear_color;
            // Premultiplied like the colours drawn over it: red at alpha 0.5 clears to (0.5, 0, 0,
            // 0.5).
            glClearColor(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
            glClear(GL_COLOR_BUFFER_BIT);
            // Passes into textures draw all their batches at once, without lights, glow or
            // multisampling.
            s.draw_batches(frame, pass, 0, pass.batches.size(), {float(t.width), float(t.height)}, false);
            continue;
        }
        const bool msaa = s.settings.msaa;
        // Needed with multisampling too, as the place the samples are resolved into.
        if (!s.scene.ensure(w, h, s.hdr_format, 0)) {
            // No float targets (some GLES drivers): glow then only sees values up to 1.
            if (s.hdr_format != GL_RGBA8) {
                log_warning("GL: no half-float render targets; using 8-bit ones");
                // Both formats stay lowered, so later frames ask for 8-bit targets straight away
                // and the warning is not repeated.
                s.hdr_format = s.light_format = GL_RGBA8;
            }
            if (!ensure_or_say(s.scene, w, h, s.hdr_format, 0)) return false;
        }
        if (msaa) {
            if (!ensure_or_say(s.scene_ms, w, h, s.hdr_format, 2)) return false;
        } else {
            // Besides freeing memory, this leaves fbo at 0, which is how resolve() knows there is
            // nothing to do.
            s.scene_ms.release();
        }
        const GLuint draw_fbo = msaa ? s.scene_ms.fbo : s.scene.fbo;
        glBindFramebuffer(GL_FRAMEBUFFER, draw_fbo);
        glViewport(0, 0, w, h);
        const Color& c = pass.clear_color;
        glClearColor(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
        glClear(GL_COLOR_BUFFER_BIT);
        const Vec2 px{float(w), float(h)};
        // Batches before effects_end are lit and can glow; the rest are drawn after both effects
        // and keep their own colours.
        s.draw_batches(frame, pass, 0, pass.effects_end, px, true);

        if (s.settings.lights && !pass.lights.empty()) {
            s.render_lights(pass, w, h);
            glBindFramebuffer(GL_FRAMEBUFFER, draw_fbo);
            glViewport(0, 0, w, h);
            glEnable(GL_BLEND);
            // Multiplies what is drawn by the light map: a scene value of 0.8 under light 0.5
            // becomes 0.4, and a light of 1 changes nothing.
            glBlendFunc(GL_DST_COLOR, GL_ZERO);
            glUseProgram(s.copy.id);
            // The glow uses the same program and leaves its intensity in this uniform, so it is
            // set back each time.
            glUniform4f(s.copy.location("u_scale"), 1, 1, 1, 1);
            s.fullscreen(s.copy, s.lightmap.texture);
        }
        if (s.settings.bloom && s.settings.bloom_intensity > 0.0f) {
            // The glow samples the resolved scene, so the batches and lights drawn so far must be
            // in it.
            s.resolve(w, h);
            s.bloom(draw_fbo, w, h);
        }
        // The resolve and the glow change the framebuffer bindings and the viewport, so both are
        // set again for the remaining batches.
        glBindFramebuffer(GL_FRAMEBUFFER, draw_fbo);
        glViewport(0, 0, w, h);
        s.draw_batches(frame, pass, pass.effects_end, pass.batches.size(), px, true);
        // Brings the late batches and the added glow into scene, for presenting and for
        // read_screen().
        s.resolve(w, h);

        if (s.present) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, s.scene.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glViewport(0, 0, s.framebuffer.x, s.framebuffer.y);
            glClearColor(0, 0, 0, 1);
            // Clears the whole window, so the area around a smaller viewport is black instead of
            // showing an old frame.
            glClear(GL_COLOR_BUFFER_BIT);
            const int x0 = int(s.viewport.position.x);
            // The viewport counts from the top and GL from the bottom: in a window 1000 high, a
            // viewport at y 40 and 720 high starts at 1000 - 40 - 720 = 240.
            const int y0 = s.framebuffer.y - int(s.viewport.position.y) - h;
            glBlitFramebuffer(0, 0, w, h, x0, y0, x0 + w, y0 + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            ++s.draw_calls;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Error flags stay set until read, so one raised by earlier GL calls on this context can show
    // up here as well. The number is logged in decimal: GL_INVALID_OPERATION, 0x0502, reads as
    // 1282.
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        log_warning("GL: error " + std::to_string(err) + " while drawing a frame");
        return false;
    }
    return true;
}

// Reads the last screen pass back with the top row first, whether or not it was presented. Before
// a scene target exists the image is empty.
Image GlBackend::read_screen() {
    Impl& s = *impl_;
    if (!s.scene.fbo) return {};
    Image img(s.scene.width, s.scene.height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.scene.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    std::vector<std::uint8_t> rows(img.pixels.size());
    // The conversion to bytes limits values to the range 0 to 1, so parts brighter than 1 read as
    // 255.
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    const size_t stride = size_t(img.width) * 4;
    for (int y = 0; y < img.height; ++y) {
        // GL returns the bottom row first, so the rows are reversed: in an image 720 high, row 0
        // is taken from row 719.
        std::copy_n(rows.data() + size_t(img.height - 1 - y) * stride, stride, img.pixels.data() + size_t(y) * stride);
        // Blending leaves varying alpha in the scene; the picture of the screen is made opaque.
        for (int x = 0; x < img.width; ++x) img.pixel(x, y)[3] = 255;
    }
    return img;
}

} // namespace engine
