/*
 * Finds the active camera in a node tree and converts points between world and screen. Both
 * conversions go through get_view_transform, so they stay each other's inverse when zoom, offset
 * or shake changes.
 */
#include "engine/scene/camera.h"

#include "engine/render/camera_2d.h"

namespace engine {

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(Camera)

void Camera::bind_properties(ClassBuilder<Camera>& b) {
    b.property("offset", &Camera::offset).property("zoom", &Camera::zoom);
    b.property("shake_offset", &Camera::shake_offset).property("current", &Camera::current);
}

// Searches depth first, each child before its own subtree, so the first match in tree order wins.
// The node passed as root is not tested itself.
Camera* Camera::find_current(const Node* root) {
    if (!root) return nullptr;
    for (const auto& c : root->children()) {
        if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->current && cam->is_inside_tree()) return cam;
        if (Camera* found = find_current(c.get())) return found;
    }
    return nullptr;
}

Transform2D Camera::get_view_transform(Vec2 view_size) const {
    Camera2D view;
    view.position = get_global_position();
    view.offset = offset;
    view.zoom = zoom;
    view.shake_offset = shake_offset;
    return view.view_transform(view_size);
}

// Needs a zoom that is nonzero on both axes; a view flattened to a line has no inverse.
Vec2 Camera::screen_to_world(Vec2 screen_point, Vec2 view_size) const {
    return get_view_transform(view_size).affine_inverse().xform(screen_point);
}

Vec2 Camera::world_to_screen(Vec2 world_point, Vec2 view_size) const {
    return get_view_transform(view_size).xform(world_point);
}

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(PointLight)

void PointLight::bind_properties(ClassBuilder<PointLight>& b) {
    b.property("radius", &PointLight::radius).property("color", &PointLight::color);
    b.property("energy", &PointLight::energy).property("shadows", &PointLight::shadows);
}

ENGINE_REGISTER_CLASS(LightOccluder)

} // namespace engine
