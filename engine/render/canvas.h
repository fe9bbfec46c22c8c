#pragma once
// Renderer-independent drawing. Every item of the node tree (or any caller)
// first sets its ItemState (canvas layer, z, tree order, final transform and
// modulate), then draws. finish() sorts everything by layer, then z, then tree
// order (then call order) and merges neighbours with the same render state into
// as few batches as possible. The result is handed to a RenderBackend.
//
// A node tree feeds it like this, each frame, walking visible items depth first
// (i = walk position):
//   if item needs a redraw: begin_recording(its DrawRecording); item._draw(canvas); end_recording()
//   set_item({layer, absolute z, i, global transform, inherited modulate * self modulate})
//   draw_recording(its DrawRecording)
// Lights and occluders are frame state: add them every frame (not in recordings).
//
// Sections: frame and item state; cameras, lights and effects; shapes; textures
// and text; recordings; finishing.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>
#include "engine/math/rect2.h"
#include "engine/math/transform2d.h"
#include "engine/render/camera_2d.h"
#include "engine/render/draw_data.h"
#include "engine/render/draw_recording.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/stroker.h"
#include "engine/render/texture_store.h"
#include "engine/text/text_layout.h"

namespace engine {

class TextSystem;

/// Where and how an item's commands go.
struct ItemState {
    int layer = 0;                  ///< canvas layer: drawn in ascending order, each with its camera (-32768..32767)
    int z = 0;                      ///< absolute z index within the layer (-32768..32767)
    std::uint32_t tree_order = 0;   ///< position of the item in a depth-first walk of the tree
    Transform2D transform;          ///< item to layer coordinates
    Color modulate;                 ///< final (inherited) modulate, opacity in alpha
    TextureId target = SCREEN_TARGET;
    std::optional<Rect2> clip;      ///< scissor rectangle in target coordinates (after the camera)
};

/// One copy of a sprite for draw_sprites.
struct SpriteInstance {
    Transform2D transform; ///< centre of the sprite, rotation and scale
    Color color;
};

class Canvas {
public:
    /// `text` may be null: text calls then draw nothing.
    explicit Canvas(TextureStore& textures, TextSystem* text = nullptr);

    // --- frame and item state -------------------------------------------------
    /// Starts a frame for a screen of `design_size` pixels: clears commands, lights and occluders
    /// (cameras, clear colours, ambient light and the effects limit are kept).
    void begin_frame(Vec2 design_size);
    /// Sets the state of the commands that follow; resets the local transform stack and material.
    void set_item(const ItemState& state);
    const ItemState& item() const { return item_; }
    /// Multiplies a local transform onto the item's (like a draw-time offset, rotation or scale).
    void push_transform(const Transform2D& local);
    void pop_transform();
    /// Shader material for the following commands of this item (NO_MATERIAL for the default).
    void set_material(MaterialId material, const MaterialParams& params = {});
    void set_blend(BlendMode blend);
    /// Clear colour of a target (the screen by default).
    void set_clear_color(const Color& color, TextureId target = SCREEN_TARGET);
    /// Draws (clears) off-screen `target` this frame even when nothing is drawn into it,
    /// so its picture never shows an older frame. Drawing into a target does this too.
    void use_target(TextureId target);

    // --- cameras, lights and effects -------------------------------------------
    // Layer cameras, transforms and modulates belong to the screen: items drawn into an
    // off-screen target give their transforms in that target's pixels.
    /// Camera of one canvas layer; layers without camera or transform draw in screen coordinates.
    void set_layer_camera(int layer, const Camera2D& camera);
    void clear_layer_camera(int layer);
    /// Fixed transform of a layer (offset and scale of an interface layer), applied after its camera.
    void set_layer_transform(int layer, const Transform2D& transform);
    /// Colour multiplied into everything on `layer` (a canvas tint; above 1 brightens).
    void set_layer_modulate(int layer, const Color& modulate);
    /// Layers from `layer` up are drawn after lights and bloom (interface); default: none.
    void set_effects_layer_limit(int layer);
    /// Adds a light in the coordinates of `layer` (its camera applies).
    void add_light(int layer, const PointLight2D& light);
    /// Adds an occluder polygon, placed by `transform` in the coordinates of `layer`.
    void add_occluder(int layer, std::span<const Vec2> polygon, const Transform2D& transform = {});
    /// Light where no light reaches, while any light is on.
    void set_ambient_light(const Color& color);

    // --- shapes (coordinates are the item's own) --------------------------------
    /// Filled simple polygon, convex or concave, either winding.
    void draw_polygon(std::span<const Vec2> points, const Color& color);
    /// Filled polygon with per-point colours (gradients).
    void draw_polygon_colors(std::span<const Vec2> points, std::span<const Color> colors);
    /// Filled polygon minus holes.
    void draw_polygon_with_holes(std::span<const Vec2> outer, std::span<const std::vector<Vec2>> holes,
                                 const Color& color);
    /// Wide polyline with joins and caps.
    void draw_polyline(std::span<const Vec2> points, const Color& color, const LineStyle& style = {});
    /// One segment of `width` pixels.
    void draw_line(Vec2 from, Vec2 to, const Color& color, float width = 2.0f);
    /// Filled circle; `segments` 0 picks a count from the radius.
    void draw_circle(Vec2 center, float radius, const Color& color, int segments = 0);
    /// Circle outline of `width`.
    void draw_circle_outline(Vec2 center, float radius, const Color& color, float width, int segments = 0);
    /// Arc outline from `start_angle` to `end_angle` (radians, clockwise on screen).
    void draw_arc(Vec2 center, float radius, float start_angle, float end_angle, const Color& color,
                  const LineStyle& style = {}, int segments = 0);
    /// Axis-aligned rectangle, filled or outlined with `width`.
    void draw_rect(const Rect2& rect, const Color& color, bool filled = true, float width = 2.0f);
    /// Rectangle with round corners, filled or outlined.
    void draw_rounded_rect(const Rect2& rect, float radius, const Color& color, bool filled = true,
                           float width = 2.0f, int corner_segments = 0);
    /// Triangles with their own vertices (positions in item coordinates).
    void draw_mesh(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices,
                   TextureId texture = NO_TEXTURE);

    // --- textures and text --------------------------------------------------------
    /// A region stretched over `rect`, multiplied by `modulate`.
    void draw_texture_rect(const TextureRegion& region, const Rect2& rect, const Color& modulate = {});
    /// Many copies of one region (sprite centred on each instance's origin), one command.
    void draw_sprites(const TextureRegion& region, std::span<const SpriteInstance> instances);
    /// Laid-out text with its top-left at `position`.
    void draw_text(const TextLayout& layout, Vec2 position, const Color& modulate = {});
    /// Markup laid out (and cached) through the text system; returns its size.
    Vec2 draw_markup(std::string_view markup, Vec2 position, const TextStyle& style, float max_width = 0.0f,
                     const Color& modulate = {});

    // --- recordings -----------------------------------------------------------------------
    /// Sends the following draw calls into `recording`, in item coordinates (no item
    /// transform, no modulate), until end_recording(). Recordings do not nest.
    void begin_recording(DrawRecording& recording);
    void end_recording();
    /// Replays a recording with the current item's state (transform, modulate, layer, z...).
    void draw_recording(const DrawRecording& recording);

    // --- finishing ----------------------------------------------------------------------
    /// Sorts and merges the frame; the result stays valid until the next begin_frame
    /// (calling it again returns the same frame).
    const DrawData& finish();
    /// Commands recorded so far this frame (before merging).
    size_t command_count() const { return commands_.size(); }
    TextureStore& textures() { return textures_; }
    TextSystem* text() { return text_; }

private:
    struct Command {
        int layer;
        int z;
        std::uint32_t tree_order;
        std::uint32_t seq;
        TextureId target;
        TextureId texture;
        MaterialId material;
        int params;
        int clip;
        BlendMode blend;
        std::uint32_t first_vertex, vertex_count, first_index, index_count;
    };

    /// Opens (or continues) the command that the next vertices belong to.
    void begin_shape(TextureId texture);
    /// Transforms and tints the vertices added since begin_shape and closes the shape.
    void end_shape();
    Transform2D current_transform() const;

    TextureStore& textures_;
    TextSystem* text_;
    Vec2 design_size_{1280, 720};
    ItemState item_;
    std::vector<Transform2D> transforms_;
    MaterialId material_ = NO_MATERIAL;
    int params_ = -1;
    BlendMode blend_ = BlendMode::MIX;
    int clip_ = -1;
    bool state_changed_ = true;
    bool finished_ = false;
    std::uint32_t seq_ = 0;

    MeshBuilder arena_;
    MeshBuilder* out_ = &arena_; // arena_, or the mesh of the recording being made
    DrawRecording* recording_ = nullptr;
    struct SavedState { std::vector<Transform2D> transforms; MaterialId material; int params; BlendMode blend; };
    SavedState saved_;
    std::uint32_t shape_first_vertex_ = 0;
    std::vector<Command> commands_;
    bool layer_view(int layer, Vec2 view_size, Transform2D& out) const;
    std::map<int, Camera2D> cameras_;
    std::map<int, Transform2D> layer_transforms_;
    std::map<int, Color> layer_modulates_;
    std::map<TextureId, Color> clear_colors_;
    std::vector<TextureId> used_targets_;
    int effects_layer_limit_ = 1 << 30;
    struct LayerLight { int layer; PointLight2D light; };
    struct LayerOccluder { int layer; LightOccluder2D occluder; };
    std::vector<LayerLight> lights_;
    std::vector<LayerOccluder> occluders_;
    Color ambient_{1, 1, 1, 1};

    DrawData data_;
    std::vector<std::uint32_t> order_;
    struct SortKey {
        std::uint64_t high; // target rank, layer, z
        std::uint64_t low;  // tree order, call order
        std::uint32_t index;
    };
    std::vector<SortKey> sort_keys_;
    std::vector<std::uint32_t> scratch_indices_;
    std::vector<Vec2> scratch_points_;
};

} // namespace engine
