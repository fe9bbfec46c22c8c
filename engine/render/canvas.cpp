/*
 * Turns drawing calls into triangles and sorts them into the passes and batches of a DrawData. A
 * shape starts with begin_shape(), which extends the last command or adds one, appends to the mesh
 * behind out_, and ends with end_shape(), which applies transform and tint. out_ is the frame's
 * arena_, or a recording's mesh between begin_recording() and end_recording(). A frame runs from
 * begin_frame() through set_item() and drawing to finish(), which applies layer views, sorts the
 * commands and gives the vertices away. Layer cameras, transforms, tints and clear colours outlast
 * begin_frame().
 */
#include "engine/render/canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include "engine/core/log.h"
#include "engine/render/triangulator.h"
#include "engine/text/text_system.h"

namespace engine {

Canvas::Canvas(TextureStore& textures, TextSystem* text) : textures_(textures), text_(text) {}

void Canvas::begin_frame(Vec2 design_size) {
    // Ending the recording points out_ back at arena_; otherwise the new frame's shapes would
    // still go into the recording's mesh.
    if (recording_) {
        log_warning("Canvas: begin_frame during a recording ends the recording");
        end_recording();
    }
    design_size_ = design_size;
    arena_.clear();
    commands_.clear();
    lights_.clear();
    occluders_.clear();
    used_targets_.clear();
    // finish() returned a reference to this same data_, so the previous frame's result must be
    // consumed before this point.
    data_.vertices.clear();
    data_.indices.clear();
    data_.passes.clear();
    data_.params.clear();
    data_.clips.clear();
    data_.command_count = 0;
    item_ = ItemState{};
    transforms_.clear();
    material_ = NO_MATERIAL;
    params_ = -1;
    blend_ = BlendMode::MIX;
    clip_ = -1;
    state_changed_ = true;
    seq_ = 0;
    finished_ = false;
}

// Each item starts from neutral state: pushed transforms, material, parameters and blend of the
// item before are dropped. Call it before set_material() or push_transform(), not after.
void Canvas::set_item(const ItemState& state) {
    item_ = state;
    transforms_.clear();
    material_ = NO_MATERIAL;
    params_ = -1;
    blend_ = BlendMode::MIX;
    clip_ = -1;
    if (state.clip) {
        // Only the latest clip is compared, so clips A, A, B, A get indexes 0, 0, 1, 2. finish()
        // compares clips by value and can still merge batches whose indexes differ.
        if (data_.clips.empty() || !(data_.clips.back() == *state.clip)) data_.clips.push_back(*state.clip);
        clip_ = int(data_.clips.size()) - 1;
    }
    state_changed_ = true;
}

void Canvas::push_transform(const Transform2D& local) {
    // The stored entry is already the full product, so popping only has to drop it to bring back
    // the outer transform.
    transforms_.push_back(current_transform() * local);
}

void Canvas::pop_transform() {
    if (transforms_.empty()) {
        log_warning("Canvas: pop_transform without push_transform");
        return;
    }
    transforms_.pop_back();
}

void Canvas::set_material(MaterialId material, const MaterialParams& params) {
    material_ = material;
    // An index of -1 means no parameters. Otherwise it points into data_.params, where a set equal
    // to the latest one is reused.
    params_ = -1;
    if (!params.values.empty()) {
        if (data_.params.empty() || !(data_.params.back() == params)) data_.params.push_back(params);
        params_ = int(data_.params.size()) - 1;
    }
    state_changed_ = true;
}

void Canvas::set_blend(BlendMode blend) {
    // Setting the same blend again leaves state_changed_ alone, so the next shape can still extend
    // the current command.
    if (blend == blend_) return;
    blend_ = blend;
    state_changed_ = true;
}

void Canvas::set_clear_color(const Color& color, TextureId target) { clear_colors_[target] = color; }
void Canvas::use_target(TextureId target) {
    // The screen needs no entry because finish() gives it a pass in any case. Other targets are
    // listed once each, so finish() can clear those that received no drawing.
    if (target == SCREEN_TARGET || !textures_.get(target)) return;
    if (std::find(used_targets_.begin(), used_targets_.end(), target) == used_targets_.end())
        used_targets_.push_back(target);
}
void Canvas::set_layer_camera(int layer, const Camera2D& camera) { cameras_[layer] = camera; }
void Canvas::clear_layer_camera(int layer) { cameras_.erase(layer); }
void Canvas::set_layer_transform(int layer, const Transform2D& transform) { layer_transforms_[layer] = transform; }

// Returns false and leaves `out` untouched when the layer has neither a camera nor a transform.
// With both, the layer transform is multiplied onto the camera's view.
bool Canvas::layer_view(int layer, Vec2 view_size, Transform2D& out) const {
    auto cam = cameras_.find(layer);
    auto xf = layer_transforms_.find(layer);
    if (cam == cameras_.end() && xf == layer_transforms_.end()) return false;
    out = cam != cameras_.end() ? cam->second.view_transform(view_size) : Transform2D();
    if (xf != layer_transforms_.end()) out = xf->second * out;
    return true;
}
void Canvas::set_layer_modulate(int layer, const Color& modulate) { layer_modulates_[layer] = modulate; }
void Canvas::set_effects_layer_limit(int layer) { effects_layer_limit_ = layer; }
void Canvas::set_ambient_light(const Color& color) { ambient_ = color; }

void Canvas::add_light(int layer, const PointLight2D& light) { lights_.push_back({layer, light}); }

void Canvas::add_occluder(int layer, std::span<const Vec2> polygon, const Transform2D& transform) {
    // Two points are enough, since a single segment can block light. The points are transformed
    // now, while the layer's view is applied later in finish().
    if (polygon.size() < 2) return;
    LayerOccluder o{layer, {}};
    o.occluder.polygon.reserve(polygon.size());
    for (const Vec2& p : polygon) o.occluder.polygon.push_back(transform.xform(p));
    occluders_.push_back(std::move(o));
}

// Must be paired with end_shape(). The shape's first vertex is noted even when an existing command
// is extended, so that end_shape() transforms only the new vertices and not those of earlier
// shapes in the command.
void Canvas::begin_shape(TextureId texture) {
    if (recording_) {
        shape_first_vertex_ = std::uint32_t(out_->vertices.size());
        auto& pieces = recording_->pieces_;
        if (!state_changed_ && !pieces.empty() && pieces.back().texture == texture) return;
        DrawRecording::Piece p;
        p.texture = texture;
        p.material = material_;
        // The parameters are copied into the piece because params_ is an index into data_.params,
        // which begin_frame() empties, while a recording can be replayed in a later frame.
        if (params_ >= 0) p.params = data_.params[size_t(params_)];
        p.blend = blend_;
        p.first_vertex = std::uint32_t(out_->vertices.size());
        p.first_index = std::uint32_t(out_->indices.size());
        pieces.push_back(std::move(p));
        state_changed_ = false;
        return;
    }
    if (finished_) {
        // The finished frame gave its vertices away; keep its state but start over.
        log_warning("Canvas: drawing after finish() without begin_frame(); starting a new frame");
        // The copy is needed because begin_frame() resets item_. Going through set_item() also
        // registers the item's clip again, as the clip list was emptied too.
        ItemState keep = item_;
        begin_frame(design_size_);
        set_item(keep);
    }
    shape_first_vertex_ = std::uint32_t(arena_.vertices.size());
    if (!state_changed_ && !commands_.empty() && commands_.back().texture == texture) return;
    Command c{};
    c.layer = item_.layer;
    c.z = item_.z;
    c.tree_order = item_.tree_order;
    // The sequence number preserves call order when layer, z and tree order are equal.
    c.seq = seq_++;
    c.target = item_.target;
    c.texture = texture;
    c.material = material_;
    c.params = params_;
    c.clip = clip_;
    c.blend = blend_;
    c.first_vertex = std::uint32_t(arena_.vertices.size());
    c.first_index = std::uint32_t(arena_.indices.size());
    commands_.push_back(c);
    state_changed_ = false;
}

void Canvas::end_shape() {
    const Transform2D xf = current_transform();
    // Recordings are stored without the item's tint, which is applied when they are replayed.
    // Tinting here as well would apply it twice.
    const Color m = recording_ ? Color(1, 1, 1, 1) : item_.modulate;
    const bool tint = !(m == Color(1, 1, 1, 1));
    const bool move = !(xf.x == Vec2(1, 0) && xf.y == Vec2(0, 1) && xf.origin == Vec2());
    for (size_t i = shape_first_vertex_; i < out_->vertices.size(); ++i) {
        Vertex& v = out_->vertices[i];
        if (move) v.position = xf.xform(v.position);
        if (tint) v.color = v.color * m;
    }
    if (recording_) {
        DrawRecording::Piece& p = recording_->pieces_.back();
        // Counts are measured from the start of the piece, not of the shape, so a piece extended
        // by several shapes covers all of them.
        p.vertex_count = std::uint32_t(out_->vertices.size()) - p.first_vertex;
        p.index_count = std::uint32_t(out_->indices.size()) - p.first_index;
        return;
    }
    Command& c = commands_.back();
    c.vertex_count = std::uint32_t(arena_.vertices.size()) - c.first_vertex;
    c.index_count = std::uint32_t(arena_.indices.size()) - c.first_index;
}

void Canvas::begin_recording(DrawRecording& recording) {
    if (recording_) {
        log_warning("Canvas: recordings do not nest; begin_recording ignored");
        return;
    }
    recording.clear();
    // The recording starts from neutral state and its own coordinates, and end_recording() puts
    // the caller's state back. The canvas keeps a pointer to the recording until then, so it must
    // stay alive and in place.
    saved_ = {transforms_, material_, params_, blend_};
    transforms_.clear();
    material_ = NO_MATERIAL;
    params_ = -1;
    blend_ = BlendMode::MIX;
    recording_ = &recording;
    out_ = &recording.mesh_;
    state_changed_ = true;
}

void Canvas::end_recording() {
    if (!recording_) {
        log_warning("Canvas: end_recording without begin_recording");
        return;
    }
    recording_ = nullptr;
    out_ = &arena_;
    transforms_ = std::move(saved_.transforms);
    material_ = saved_.material;
    params_ = saved_.params;
    blend_ = saved_.blend;
    // A material set before the recording may not have reached a command yet, and shapes drawn
    // while recording clear the flag. Raising it again makes the next shape open a command with
    // the restored state.
    state_changed_ = true;
}

void Canvas::draw_recording(const DrawRecording& recording) {
    // Replaying into itself would grow the very vectors being read, and their iterators could
    // become invalid halfway.
    if (&recording == recording_) {
        log_warning("Canvas: a recording cannot replay into itself");
        return;
    }
    const MaterialId material = material_;
    const int params = params_;
    const BlendMode blend = blend_;
    const MeshBuilder& src = recording.mesh_;
    for (const DrawRecording::Piece& p : recording.pieces_) {
        // Pieces with no indices, or whose ranges run past the recorded mesh, are skipped before
        // anything is copied.
        if (p.index_count == 0 || p.first_vertex + p.vertex_count > src.vertices.size() ||
            p.first_index + p.index_count > src.indices.size())
            continue;
        // Registers the piece's own parameters with the current frame, since a piece holds values
        // and not an index. It also forces a new command for each piece.
        set_material(p.material, p.params);
        blend_ = p.blend;
        state_changed_ = true;
        begin_shape(p.texture);
        const std::uint32_t base = std::uint32_t(out_->vertices.size());
        out_->vertices.insert(out_->vertices.end(), src.vertices.begin() + p.first_vertex,
                              src.vertices.begin() + p.first_vertex + p.vertex_count);
        // Indices are moved from the recorded mesh to their new place. With a piece starting at
        // vertex 4 and a base of 10, index 6 becomes 10 + (6 - 4) = 12.
        for (std::uint32_t i = p.first_index; i < p.first_index + p.index_count; ++i)
            out_->indices.push_back(base + (src.indices[i] - p.first_vertex));
        // The current transform, and outside a recording the item's tint, are applied to the copy
        // only, so one recording can be drawn at many places.
        end_shape();
    }
    material_ = material;
    params_ = params;
    blend_ = blend;
    state_changed_ = true;
}

Transform2D Canvas::current_transform() const {
    if (!transforms_.empty()) return transforms_.back();
    // While recording, an empty stack means identity; the item's transform is left out because
    // replay will apply it.
    return recording_ ? Transform2D() : item_.transform;
}

// --- shapes ---------------------------------------------------------------------

void Canvas::draw_polygon(std::span<const Vec2> points, const Color& color) {
    // One colour is the last colour repeated for every point.
    draw_polygon_colors(points, std::span<const Color>(&color, 1));
}

void Canvas::draw_polygon_colors(std::span<const Vec2> points, std::span<const Color> colors) {
    if (points.size() < 3) return;
    scratch_indices_.clear();
    // Triangulation runs before begin_shape() and yields indices counted from the polygon's first
    // point.
    Triangulator::triangulate(points, scratch_indices_);
    begin_shape(textures_.white().texture);
    // Read the base only after begin_shape(), which may start a new frame and empty the mesh.
    // Indices count from the start of the whole mesh, not from the command.
    const std::uint32_t base = std::uint32_t(out_->vertices.size());
    // Every vertex samples the same spot of the white texture, so the vertex colour shows
    // unchanged and plain shapes can share commands.
    const Vec2 uv = textures_.white().uv.position;
    // Missing colours repeat the last one: three points with colours c0 and c1 get c0, c1, c1.
    // With no colours at all, each point gets the default Color.
    for (size_t i = 0; i < points.size(); ++i)
        out_->vertices.push_back({points[i], uv, colors.empty() ? Color() : colors[std::min(i, colors.size() - 1)]});
    for (std::uint32_t i : scratch_indices_) out_->indices.push_back(base + i);
    end_shape();
}

void Canvas::draw_polygon_with_holes(std::span<const Vec2> outer, std::span<const std::vector<Vec2>> holes,
                                     const Color& color) {
    if (outer.size() < 3) return;
    scratch_indices_.clear();
    Triangulator::triangulate_with_holes(outer, holes, scratch_indices_);
    begin_shape(textures_.white().texture);
    const std::uint32_t base = std::uint32_t(out_->vertices.size());
    const Vec2 uv = textures_.white().uv.position;
    // The triangulator's indices are read in this order, outer points first and then each hole in
    // turn. With 4 outer points, the first hole begins at index 4, so the order must not change.
    for (const Vec2& p : outer) out_->vertices.push_back({p, uv, color});
    for (const auto& hole : holes)
        for (const Vec2& p : hole) out_->vertices.push_back({p, uv, color});
    for (std::uint32_t i : scratch_indices_) out_->indices.push_back(base + i);
    end_shape();
}

void Canvas::draw_polyline(std::span<const Vec2> points, const Color& color, const LineStyle& style) {
    if (points.size() < 2) return;
    begin_shape(textures_.white().texture);
    Stroker::stroke(points, style, color, textures_.white().uv.position, *out_);
    end_shape();
}

void Canvas::draw_line(Vec2 from, Vec2 to, const Color& color, float width) {
    const Vec2 pts[2] = {from, to};
    LineStyle style;
    style.width = width;
    draw_polyline(pts, color, style);
}

void Canvas::draw_circle(Vec2 center, float radius, const Color& color, int segments) {
    if (radius <= 0.0f) return;
    const int n = segments > 2 ? segments : Stroker::round_segments(radius, 2.0f * std::numbers::pi_v<float>);
    begin_shape(textures_.white().texture);
    const Vec2 uv = textures_.white().uv.position;
    std::uint32_t c = out_->add(center, uv, color);
    for (int i = 0; i < n; ++i)
        out_->add(center + Vec2::from_angle(2.0f * std::numbers::pi_v<float> * float(i) / float(n)) * radius, uv, color);
    // A fan around the centre. With n = 4 the rim is c + 1 to c + 4, and the modulo makes the last
    // triangle c, c + 4, c + 1, closing the circle without a duplicate vertex.
    for (int i = 0; i < n; ++i) out_->triangle(c, c + 1 + std::uint32_t(i), c + 1 + std::uint32_t((i + 1) % n));
    end_shape();
}

void Canvas::draw_circle_outline(Vec2 center, float radius, const Color& color, float width, int segments) {
    if (radius <= 0.0f) return;
    const float two_pi = 2.0f * std::numbers::pi_v<float>;
    const int n = segments > 2 ? segments : Stroker::round_segments(radius, two_pi);
    scratch_points_.clear();
    // The starting point is not repeated at the end, because the closed style joins the last point
    // to the first.
    for (int i = 0; i < n; ++i) scratch_points_.push_back(center + Vec2::from_angle(two_pi * float(i) / float(n)) * radius);
    LineStyle style;
    style.width = width;
    style.closed = true;
    style.joint = LineJoint::BEVEL;
    draw_polyline(scratch_points_, color, style);
}

void Canvas::draw_arc(Vec2 center, float radius, float start_angle, float end_angle, const Color& color,
                      const LineStyle& style, int segments) {
    if (radius <= 0.0f) return;
    const float sweep = end_angle - start_angle;
    const int n = segments > 1 ? segments : Stroker::round_segments(radius, sweep);
    scratch_points_.clear();
    // Both ends are included, so n segments give n + 1 points.
    for (int i = 0; i <= n; ++i)
        scratch_points_.push_back(center + Vec2::from_angle(start_angle + sweep * float(i) / float(n)) * radius);
    // On a full turn the end point coincides with the start, and keeping it would give the closed
    // line a zero-length segment.
    if (style.closed && scratch_points_.size() > 2) scratch_points_.pop_back();
    draw_polyline(scratch_points_, color, style);
}

void Canvas::draw_rect(const Rect2& rect, const Color& color, bool filled, float width) {
    const Vec2 p0 = rect.position, p1{rect.end().x, rect.position.y}, p2 = rect.end(), p3{rect.position.x, rect.end().y};
    if (filled) {
        begin_shape(textures_.white().texture);
        const Vec2 uv = textures_.white().uv.position;
        std::uint32_t a = out_->add(p0, uv, color), b = out_->add(p1, uv, color);
        std::uint32_t c = out_->add(p2, uv, color), d = out_->add(p3, uv, color);
        out_->quad(a, b, c, d);
        end_shape();
        return;
    }
    const Vec2 pts[4] = {p0, p1, p2, p3};
    LineStyle style;
    style.width = width;
    style.closed = true;
    draw_polyline(pts, color, style);
}

void Canvas::draw_rounded_rect(const Rect2& rect, float radius, const Color& color, bool filled, float width,
                               int corner_segments) {
    // The radius is limited to half the shorter side so that neighbouring corners don't overlap: a
    // 100 x 40 rectangle asked for 30 gets 20.
    const float r = std::clamp(radius, 0.0f, std::min(rect.size.x, rect.size.y) * 0.5f);
    if (r <= 0.0f) {
        draw_rect(rect, color, filled, width);
        return;
    }
    const float half_pi = std::numbers::pi_v<float> * 0.5f;
    const int segs = corner_segments > 0 ? corner_segments : Stroker::round_segments(r, half_pi);
    // The centres run top right, bottom right, bottom left, top left, matching the quarter turns
    // below that start at -90, 0, 90 and 180 degrees with y pointing down. Joining one corner's
    // last point to the next corner's first makes the straight sides.
    const Vec2 centers[4] = {rect.position + Vec2{rect.size.x - r, r}, rect.end() - Vec2{r, r},
                             rect.position + Vec2{r, rect.size.y - r}, rect.position + Vec2{r, r}};
    scratch_points_.clear();
    for (int c = 0; c < 4; ++c) {
        float a0 = -half_pi + half_pi * float(c);
        for (int i = 0; i <= segs; ++i)
            scratch_points_.push_back(centers[c] + Vec2::from_angle(a0 + half_pi * float(i) / float(segs)) * r);
    }
    if (filled) {
        // Passing scratch_points_ on works because the polygon code writes to scratch_indices_ and
        // leaves the points alone.
        draw_polygon(scratch_points_, color);
        return;
    }
    LineStyle style;
    style.width = width;
    style.closed = true;
    style.joint = LineJoint::BEVEL;
    draw_polyline(scratch_points_, color, style);
}

void Canvas::draw_mesh(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices, TextureId texture) {
    if (vertices.empty() || indices.size() < 3) return;
    // A trailing incomplete triangle is ignored, so 8 indices are used as 6. The rest are checked
    // before begin_shape(), so a rejected mesh leaves no partial shape behind.
    const size_t whole = indices.size() - indices.size() % 3;
    for (size_t i = 0; i < whole; ++i)
        if (indices[i] >= vertices.size()) {
            log_warning("Canvas: mesh index out of range; mesh dropped");
            return;
        }
    begin_shape(texture == NO_TEXTURE ? textures_.white().texture : texture);
    const std::uint32_t base = std::uint32_t(out_->vertices.size());
    const Vec2 white_uv = textures_.white().uv.position;
    // Vertices are taken by value because an untextured mesh has its coordinates replaced with the
    // white spot, without touching the caller's data.
    for (Vertex v : vertices) {
        if (texture == NO_TEXTURE) v.uv = white_uv;
        out_->vertices.push_back(v);
    }
    for (size_t i = 0; i < whole; ++i) out_->indices.push_back(base + indices[i]);
    end_shape();
}

// --- textures and text ----------------------------------------------------------

void Canvas::draw_texture_rect(const TextureRegion& region, const Rect2& rect, const Color& modulate) {
    if (!region.valid()) return;
    begin_shape(region.texture);
    const Rect2& uv = region.uv;
    std::uint32_t a = out_->add(rect.position, uv.position, modulate);
    std::uint32_t b = out_->add({rect.end().x, rect.position.y}, {uv.end().x, uv.position.y}, modulate);
    std::uint32_t c = out_->add(rect.end(), uv.end(), modulate);
    std::uint32_t d = out_->add({rect.position.x, rect.end().y}, {uv.position.x, uv.end().y}, modulate);
    out_->quad(a, b, c, d);
    end_shape();
}

void Canvas::draw_sprites(const TextureRegion& region, std::span<const SpriteInstance> instances) {
    if (!region.valid() || instances.empty()) return;
    begin_shape(region.texture);
    // Corners are offset by half the region's size, so each instance's transform places the
    // sprite's centre. A 32 x 16 region spans -16 to 16 and -8 to 8 before the transform.
    const Vec2 h = region.size * 0.5f;
    const Rect2& uv = region.uv;
    // All instances go into one shape, hence one command with one sort position, and they are
    // painted in span order.
    for (const SpriteInstance& s : instances) {
        std::uint32_t a = out_->add(s.transform.xform({-h.x, -h.y}), uv.position, s.color);
        std::uint32_t b = out_->add(s.transform.xform({h.x, -h.y}), {uv.end().x, uv.position.y}, s.color);
        std::uint32_t c = out_->add(s.transform.xform({h.x, h.y}), uv.end(), s.color);
        std::uint32_t d = out_->add(s.transform.xform({-h.x, h.y}), {uv.position.x, uv.end().y}, s.color);
        out_->quad(a, b, c, d);
    }
    end_shape();
}

void Canvas::draw_text(const TextLayout& layout, Vec2 position, const Color& modulate) {
    for (const TextQuad& q : layout.quads()) {
        Rect2 r = q.rect;
        r.position += position;
        // Each glyph quad is a shape of its own, but neighbours with the same texture extend one
        // command.
        draw_texture_rect(q.region, r, q.color * modulate);
    }
}

Vec2 Canvas::draw_markup(std::string_view markup, Vec2 position, const TextStyle& style, float max_width,
                         const Color& modulate) {
    // Without a text system nothing is drawn and the returned size is the default Vec2.
    if (!text_) return {};
    const TextLayout& layout = text_->layout(markup, style, max_width);
    draw_text(layout, position, modulate);
    return layout.size();
}

// --- finishing --------------------------------------------------------------------

const DrawData& Canvas::finish() {
    // A second call returns the same result. Running the steps again would be wrong, because the
    // vertices have been moved into data_ and already carry their layer's view.
    if (finished_) return data_;
    finished_ = true;
    // Cameras move the vertices of their layer into target coordinates.
    int cached_layer = 0;
    TextureId cached_target = SCREEN_TARGET;
    bool cached_camera = false;
    Transform2D view;
    bool have_cached = false;
    auto target_size = [&](TextureId target) {
        if (target == SCREEN_TARGET) return design_size_;
        const TextureStore::Texture* t = textures_.get(target);
        return t ? Vec2{float(t->width), float(t->height)} : design_size_;
    };
    for (const Command& c : commands_) {
        // The view is looked up again only when layer or target changes from one command to the
        // next. have_cached forces the first lookup, as the initial values could match a real
        // command.
        if (!have_cached || c.layer != cached_layer || c.target != cached_target) {
            // Layer views apply to the screen only; drawing into an off-screen target stays in
            // that target's own coordinates.
            cached_camera = c.target == SCREEN_TARGET && layer_view(c.layer, design_size_, view);
            cached_layer = c.layer;
            cached_target = c.target;
            have_cached = true;
        }
        if (!cached_camera) continue;
        for (std::uint32_t i = c.first_vertex; i < c.first_vertex + c.vertex_count; ++i)
            arena_.vertices[i].position = view.xform(arena_.vertices[i].position);
    }

    // Off-screen targets draw first, in order of first use; the screen last.
    if (!layer_modulates_.empty())
        for (const Command& c : commands_) {
            // Layer tints follow the same rule as views and leave off-screen targets alone.
            if (c.target != SCREEN_TARGET) continue;
            auto it = layer_modulates_.find(c.layer);
            if (it == layer_modulates_.end()) continue;
            for (std::uint32_t i = c.first_vertex; i < c.first_vertex + c.vertex_count; ++i)
                arena_.vertices[i].color = arena_.vertices[i].color * it->second;
        }

    // The first off-screen target used gets rank 0, the next rank 1. The right side of the
    // assignment is evaluated before the map grows, so the size does not yet count the new entry.
    std::map<TextureId, std::uint32_t> target_rank;
    for (const Command& c : commands_)
        if (c.target != SCREEN_TARGET && !target_rank.count(c.target))
            target_rank[c.target] = std::uint32_t(target_rank.size());
    // The largest rank puts the screen after every off-screen target, so their pictures are
    // complete when the screen samples them.
    target_rank[SCREEN_TARGET] = 0xFFFFFFFFu;

    // Sort keys are gathered once so the comparison touches one array.
    std::vector<SortKey>& keys = sort_keys_;
    keys.resize(commands_.size());
    TextureId last_target = SCREEN_TARGET;
    std::uint64_t last_rank = target_rank[SCREEN_TARGET];
    // Shifts signed values so that they sort correctly as unsigned: -1 becomes 32767 and 0 becomes
    // 32768. Values beyond the 16-bit range are clamped and tie with the limit.
    auto bias16 = [](int v) { return std::uint64_t(std::clamp(v, -32768, 32767) + 32768); };
    for (std::uint32_t i = 0; i < commands_.size(); ++i) {
        const Command& c = commands_[i];
        if (c.target != last_target) {
            last_target = c.target;
            last_rank = target_rank[c.target];
        }
        // The high word orders by target, then layer, then z; the low word by tree order, then
        // call order. Rank 0, layer 1, z 0 gives 0x80018000. Sequence numbers differ within a
        // frame, so no two keys tie and an unstable sort is enough.
        keys[i] = {(last_rank << 32) | (bias16(c.layer) << 16) | bias16(c.z),
                   (std::uint64_t(c.tree_order) << 32) | c.seq, i};
    }
    std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
        return a.high != b.high ? a.high < b.high : a.low < b.low;
    });
    order_.resize(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) order_[i] = keys[i].index;

    // Only indices are rewritten in paint order. Vertices keep their places, so the index values
    // stay valid as they are.
    data_.indices.clear();
    data_.indices.reserve(arena_.indices.size());
    data_.passes.clear();
    auto open_pass = [&](TextureId target) {
        DrawPass p;
        p.target = target;
        p.size = target_size(target);
        // Without a colour of its own, the screen clears to opaque black and other targets to
        // transparent black.
        auto cc = clear_colors_.find(target);
        p.clear_color = cc != clear_colors_.end() ? cc->second
                                                  : (target == SCREEN_TARGET ? Color(0, 0, 0, 1) : Color(0, 0, 0, 0));
        p.ambient = ambient_;
        data_.passes.push_back(std::move(p));
    };
    auto same_params = [&](int a, int b) {
        if (a == b) return true;
        // Having no parameters matches only having none. Two real indexes are compared by value,
        // since equal sets can be stored more than once.
        if (a < 0 || b < 0) return false;
        return data_.params[size_t(a)] == data_.params[size_t(b)];
    };
    auto same_clip = [&](int a, int b) {
        if (a == b) return true;
        if (a < 0 || b < 0) return false;
        return data_.clips[size_t(a)] == data_.clips[size_t(b)];
    };
    // Layers ascend within a pass, so the effects part is a prefix of its batches.
    bool effects_open = true;
    auto close_pass = [&]() {
        // If no command reached the effects limit, the whole pass belongs to the effects part. It
        // acts on the last pass, so it has to run before open_pass() adds another.
        if (!data_.passes.empty() && effects_open) data_.passes.back().effects_end = data_.passes.back().batches.size();
    };
    for (std::uint32_t ci : order_) {
        const Command& c = commands_[ci];
        // Commands without triangles are dropped here, before they can open a pass or split a
        // batch.
        if (c.index_count == 0) continue;
        if (data_.passes.empty() || data_.passes.back().target != c.target) {
            close_pass();
            open_pass(c.target);
            effects_open = true;
        }
        DrawPass& pass = data_.passes.back();
        bool boundary = false;
        // The first command at or above the limit fixes where the effects part ends. It also
        // forces a new batch, because a merged one would lie on both sides of the boundary.
        if (effects_open && c.layer >= effects_layer_limit_) {
            pass.effects_end = pass.batches.size();
            effects_open = false;
            boundary = true;
        }
        DrawBatch* b = pass.batches.empty() ? nullptr : &pass.batches.back();
        // Only the previous batch is considered; joining an earlier one would paint this command
        // beneath what lies between them.
        const bool merge = b && !boundary && b->texture == c.texture && b->material == c.material &&
                           same_params(b->params, c.params) && same_clip(b->clip, c.clip) && b->blend == c.blend;
        if (!merge) {
            DrawBatch nb;
            nb.first_index = std::uint32_t(data_.indices.size());
            nb.texture = c.texture;
            nb.material = c.material;
            nb.params = c.params;
            nb.clip = c.clip;
            nb.blend = c.blend;
            nb.first_layer = c.layer;
            pass.batches.push_back(nb);
            b = &pass.batches.back();
        }
        data_.indices.insert(data_.indices.end(), arena_.indices.begin() + c.first_index,
                             arena_.indices.begin() + c.first_index + c.index_count);
        b->index_count += c.index_count;
        ++b->command_count;
    }
    // The loop closes a pass only when the next one opens, so the last is closed here.
    close_pass();
    // Targets asked for but not drawn into still clear, first of all.
    for (TextureId t : used_targets_) {
        auto has_pass = [t](const DrawPass& p) { return p.target == t; };
        if (std::any_of(data_.passes.begin(), data_.passes.end(), has_pass)) continue;
        open_pass(t);
        // open_pass() appends, so the new pass is rotated to the front. Several such targets
        // therefore end up in reverse order of the list, all ahead of the drawn passes.
        std::rotate(data_.passes.begin(), data_.passes.end() - 1, data_.passes.end());
    }
    // Guarantees a screen pass at the end even for an empty frame; the lights and occluders below
    // are attached to it.
    if (data_.passes.empty() || data_.passes.back().target != SCREEN_TARGET) {
        open_pass(SCREEN_TARGET);
        data_.passes.back().effects_end = 0;
    }

    // Lights and occluders belong to the screen.
    DrawPass& screen = data_.passes.back();
    for (const LayerLight& l : lights_) {
        PointLight2D light = l.light;
        Transform2D v;
        if (layer_view(l.layer, design_size_, v)) {
            light.position = v.xform(light.position);
            // The square root of the area scale gives one factor for the radius: a zoom of 2 on
            // both axes has determinant 4 and doubles it, and so does 4 by 1. The absolute value
            // covers mirrored views.
            light.radius *= std::sqrt(std::fabs(v.determinant()));
        }
        screen.lights.push_back(light);
    }
    for (const LayerOccluder& o : occluders_) {
        LightOccluder2D occ = o.occluder;
        Transform2D v;
        if (layer_view(o.layer, design_size_, v)) {
            for (Vec2& p : occ.polygon) p = v.xform(p);
        }
        screen.occluders.push_back(std::move(occ));
    }

    data_.command_count = std::uint32_t(commands_.size());
    // Swapping hands the vertices over without a copy. The commands no longer match arena_ after
    // this, which is why begin_shape() starts a fresh frame once finished_ is set.
    data_.vertices.swap(arena_.vertices);
    arena_.vertices.clear();
    return data_;
}

} // namespace engine
