/*
 * Builds the off-screen view and the picture that displays it, and keeps occluders lined up with
 * the nodes they stand for. setup makes the children if needed, places them and announces the
 * canvas to those waiting in shadow_canvas_ready. When the view gets a new texture, a signal
 * passes it on to the shadow picture. Followed occluders copy their node's transform on each
 * physics step.
 */
#include "effects/shadow_canvas.h"

#include "effects/gradient_shadow_texture.h"
#include "engine/scene/camera.h"
#include "effects/offscreen_view.h"
#include "utilities/shapes.h"

ENGINE_REGISTER_CLASS(ShadowCanvas)

ShadowCanvas::StaticSignals ShadowCanvas::static_signals;
engine::Handle<ShadowCanvas> ShadowCanvas::active_shadow_canvas;

ShadowCanvas::ShadowCanvas() : Node2D("ShadowCanvas") {}

ShadowCanvas::~ShadowCanvas() {
    // Only the canvas still registered clears the handle, so deleting an older one leaves its
    // successor active.
    if (active_shadow_canvas.refers_to(this)) active_shadow_canvas.reset();
}

void ShadowCanvas::build_scene() {
    // The view doubles as the built marker, since both setup and create_occluder call this and
    // either may come first.
    if (viewport_.is_valid()) return;
    viewport_ = make_child<OffscreenView>("ShadowViewport");
    viewport_->offscreen_texture_changed.connect(this, &ShadowCanvas::on_view_texture_changed);
    occluders_ = viewport_->make_child<engine::Node2D>("Occluders");
    texture_ = make_child<GradientShadowTexture>();
    dummy_ = make_child<engine::LightOccluder>("DummyOccluder");
    dummy_->polygon = Shapes::rectangle(GradientShadowTexture::DUMMY_OCCLUDER_SIZE,
                                        GradientShadowTexture::DUMMY_OCCLUDER_SIZE);
}

void ShadowCanvas::setup(engine::Vec2 pos, engine::Vec2 size) {
    build_scene();
    viewport_->set_size(size);
    // The view covers the world from `pos`, where the shadow picture is placed.
    viewport_->offset = -pos;
    texture_size = size;
    texture_position = pos;
    texture_->texture_size = size;
    texture_->size = size;
    texture_->set_position(pos);
    texture_->setup();
    dummy_->set_position(pos + size);
    // Set before the signal goes out, so that listeners already find this canvas, fully placed, as
    // the active one.
    active_shadow_canvas = engine::Handle<ShadowCanvas>(this);
    static_signals.ready.emit(this);
}

engine::TextureId ShadowCanvas::get_viewport_texture() const {
    OffscreenView* v = viewport_.get();
    return v ? v->get_texture() : engine::NO_TEXTURE;
}

void ShadowCanvas::on_view_texture_changed(engine::TextureId texture) {
    if (GradientShadowTexture* t = texture_.get()) {
        t->texture = texture;
        t->queue_redraw();
    }
}

engine::LightOccluder* ShadowCanvas::create_occluder(const std::vector<engine::Vec2>& polygon,
                                             engine::Node2D* transform_node) {
    build_scene();
    auto* occluder = occluders_->make_child<engine::LightOccluder>("Occluder");
    occluder->polygon = polygon;
    // Without a node the occluder keeps its default transform and is not followed.
    if (transform_node) {
        // Copied right away so that the occluder is in place before the first physics step.
        const engine::Transform2D t = transform_node->get_global_transform();
        occluder->set_position(t.origin);
        occluder->set_rotation(t.get_rotation());
        occluder->set_scale(t.get_scale());
        followers_.push_back({engine::Handle<engine::LightOccluder>(occluder), engine::Handle<engine::Node2D>(transform_node)});
        set_physics_process(true);
    }
    return occluder;
}

void ShadowCanvas::_physics_process(double) {
    // The predicate does the update as well: it moves each live pair and drops a pair once either
    // side is gone.
    std::erase_if(followers_, [](const Follower& f) {
        engine::LightOccluder* o = f.occluder.get();
        engine::Node2D* n = f.node.get();
        if (!o || !n) {
            // An occluder whose node went casts no shadow any more.
            if (o) o->queue_free();
            return true;
        }
        const engine::Transform2D t = n->get_global_transform();
        o->set_position(t.origin);
        o->set_rotation(t.get_rotation());
        o->set_scale(t.get_scale());
        return false;
    });
    // Stops the per-step work until create_occluder adds a follower and turns it on again.
    if (followers_.empty()) set_physics_process(false);
}

void ShadowCanvas::destroy() {
    // Cleared now because queue_free deletes later; until then, shadow_canvas_ready would hand out
    // a canvas on its way out.
    if (active_shadow_canvas.refers_to(this)) active_shadow_canvas.reset();
    queue_free();
}

engine::Task<engine::Handle<ShadowCanvas>> ShadowCanvas::shadow_canvas_ready() {
    if (active_shadow_canvas.is_valid()) co_return active_shadow_canvas;
    ShadowCanvas* c = co_await static_signals.ready;
    co_return engine::Handle<ShadowCanvas>(c);
}
